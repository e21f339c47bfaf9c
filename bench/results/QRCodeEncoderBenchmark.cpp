/*
 * Compares the speed of two QR encoders on identical input. Each text is registered once for each
 * encoder under the same capture name, and RatioReporter uses that name to pair the times while
 * the usual table is printed. The file has its own main because the ratios can be printed only
 * after all runs have been reported.
 */
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "results/QRCodeEncoder.h"

// Encodes the same texts with our encoder and with libqrencode (level L, 8-bit mode, smallest
// version), then prints our time as a share of libqrencode's for each text.

namespace {

constexpr int LEVEL_L = 0;
// Zero asks libqrencode to choose the smallest version that holds the data; our encoder is passed
// the same value.
constexpr int SMALLEST_VERSION = 0;
constexpr int AUTOMATIC_MASK = -1;
constexpr std::string_view OURS = "ours";
constexpr std::string_view LIBQRENCODE = "libqrencode";

// Appends whole copies of unit, then cuts the surplus: "abc" to length 7 grows to 9 characters and
// ends as "abcabca". The unit must not be empty, or the loop would never finish.
std::string repeatToLength(std::string_view unit, size_t length) {
    std::string text;
    while (text.size() < length) {
        text += unit;
    }
    text.resize(length);
    return text;
}

// Globals in one source file are initialised in order, so the base must stay above the links built
// from it.
const std::string LINK_BASE = "https://results.example.com/plovex/home?deviceid=";
const std::string LINK_64 = LINK_BASE + "3f2a9c1be47d5a";
const std::string LINK_128 =
    LINK_BASE +
    "3f2a9c1be47d5a08e6c4b2a1f9e8d7c6b5a4e3f2a1b0c9d8e7f6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1";
const std::string MIXED_800 = repeatToLength(
    "Result 2026-12-27 14:05: Display PASSED, Speaker PASSED, GPS FAILED (no fix in 60 s), "
    "Battery 87 %, model SM-X200; see https://results.example.com/r?id=48213. ",
    800);
// Close to the limit: the largest symbol, version 40, holds 2,953 bytes at level L in 8-bit mode.
const std::string TEXT_2900 = repeatToLength(
    "The quick brown fox jumps over the lazy dog while twelve engineers test the phone. ", 2900);

// The span only points into text, which must outlive it; the benchmark texts are globals.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void encodeWithOurs(benchmark::State& state, const std::string* text) {
    // One encoder serves all iterations, so its construction is not timed, while copying the
    // modules out is.
    QRCodeEncoder encoder;
    // The matrix that the draw node keeps, filled as the node fills it.
    const auto modules = std::make_unique<QRCodeEncoder::ModuleMatrix>();
    for (auto _ : state) {
        const bool encoded =
            encoder.encode(LEVEL_L, SMALLEST_VERSION, true, AUTOMATIC_MASK, bytesOf(*text));
        encoder.copyModules(*modules);
        benchmark::DoNotOptimize(encoded);
        benchmark::DoNotOptimize(modules->data());
        // Makes the compiler treat the copied modules as observed, so the writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // Shown by both benchmarks, so a reader can see whether the two encoders settled on the same
    // symbol size.
    state.counters["version"] = encoder.getVersion();
}

void encodeWithLibqrencode(benchmark::State& state, const std::string* text) {
    int version = 0;
    for (auto _ : state) {
        QRcode* code = QRcode_encodeData(static_cast<int>(text->size()),
                                         reinterpret_cast<const unsigned char*>(text->data()),
                                         SMALLEST_VERSION, QR_ECLEVEL_L);
        if (code == nullptr) {
            state.SkipWithError("libqrencode failed");
            break;
        }
        benchmark::DoNotOptimize(code->data);
        // Copied out now, because the code is freed in the same iteration and the counter is set
        // after the loop.
        version = code->version;
        QRcode_free(code);
    }
    state.counters["version"] = version;
}

// Both lines of a pair need the same capture name and the same time unit: the name joins them and
// the ratio divides their adjusted times directly.
BENCHMARK_CAPTURE(encodeWithOurs, link64, &LINK_64)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithLibqrencode, link64, &LINK_64)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithOurs, link128, &LINK_128)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithLibqrencode, link128, &LINK_128)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithOurs, mixed800, &MIXED_800)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithLibqrencode, mixed800, &MIXED_800)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithOurs, text2900, &TEXT_2900)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(encodeWithLibqrencode, text2900, &TEXT_2900)->Unit(benchmark::kMicrosecond);

// Keeps the CPU time per iteration of each run (or the median of repetitions) by text and
// encoder, for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            // Of the aggregates only the median is kept; the library adds "_median" to its name,
            // which gives it a row of its own. Repeated single runs share a name, so the last one
            // stays.
            const bool isSpread =
                run.run_type == Run::RT_Aggregate && run.aggregate_name != "median";
            if (slash == std::string::npos || run.iterations == 0 || isSpread) {
                continue;
            }
            // For "encodeWithOurs/link64" the part before the slash contains "Ours", and "link64"
            // becomes the key.
            const std::string encoderName = name.substr(0, slash).find("Ours") != std::string::npos
                                                ? std::string(OURS)
                                                : std::string(LIBQRENCODE);
            times[name.substr(slash + 1)][encoderName] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const {
        std::printf("\nours / libqrencode (CPU time)\n");
        for (const auto& [text, byEncoder] : times) {
            const auto ours = byEncoder.find(std::string(OURS));
            const auto theirs = byEncoder.find(std::string(LIBQRENCODE));
            // A text gets a row only if both encoders ran, which a benchmark filter may prevent.
            // Times of 30 and 40 print 0.750; below 1 means ours was faster.
            if (ours != byEncoder.end() && theirs != byEncoder.end() && theirs->second > 0) {
                std::printf("%-10s %.3f\n", text.c_str(), ours->second / theirs->second);
            }
        }
    }

private:
    // Text first, then encoder. The map sorts by name, so link128 is printed before link64.
    std::map<std::string, std::map<std::string, double>> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
