#include <benchmark/benchmark.h>

#include <string>

#include "core/DeviceCheckObject.h"
#include "core/HistoryObject.h"
#include "results/HistoryFile.h"

// Restores a record of `count` checks from a stored result of as many entries, each naming a
// check of its own. The time per entry stays flat as the count grows when each entry is placed
// by a look-up; a walk over the whole list for each entry makes it grow with the count.

namespace {

void restoreRecord(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    HistoryObject* record = HistoryObject::create("20260703140509_1_9_0.json");
    historyfile::StoredResult stored;
    stored.resultString = R"({"results":[)";
    for (int index = 0; index < count; ++index) {
        const std::string key = "check" + std::to_string(index);
        DeviceCheckObject* check = DeviceCheckObject::create(DEVICE_CHECK_GPS);
        check->key = key;
        record->deviceChecks.pushBack(check);
        check->release();
        stored.resultString += (index == 0 ? "" : ",");
        stored.resultString += R"({"status":"1","headerKey":")" + key + R"("})";
    }
    stored.resultString += "]}";
    for (auto _ : state) {
        historyfile::restoreRecord(*record, stored);
    }
    state.SetItemsProcessed(state.iterations() * count);
    record->release();
}

}  // namespace

BENCHMARK(restoreRecord)->Arg(1000)->Arg(4000)->Arg(16000);

BENCHMARK_MAIN();
