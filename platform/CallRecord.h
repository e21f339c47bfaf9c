#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// The stand-ins record the calls they get, for tests and the host, and keep the latest ones
// only, so that a long run (the host's, or a hundred tests in one process) holds a bounded
// record: once a record holds CALL_RECORD_LIMIT calls, it forgets its older half. A test
// reads far fewer calls than that between clears; a whole automatic test makes a few hundred.
inline constexpr size_t CALL_RECORD_LIMIT = 1000;

template <typename Call>
void addToCallRecord(std::vector<Call>& record, Call call) {
    if (record.size() >= CALL_RECORD_LIMIT) {
        record.erase(record.begin(), record.begin() + CALL_RECORD_LIMIT / 2);
    }
    record.push_back(std::move(call));
}

}  // namespace platform
