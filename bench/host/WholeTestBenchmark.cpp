// A hundred whole automatic tests of the assets' list in one process, as a station would run
// them on one phone: the app launched once, headless, on the engine's stepped clock, with the
// host's simulated phone and user. After each test the user leaves the result screen, refreshes
// the dashboard and starts again. Prints the CPU time of a test, the peak memory, and the
// memory and the stand-ins' call records after the tenth, fiftieth and hundredth test: anything
// the app keeps from test to test shows as growth between them. Goals: under 0.2 s of CPU a
// test, and no growth from the tenth test on. Run it from a default build:
// build/default/bench/host/whole_test_benchmark

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AppScreens.h"
#include "core/AppEntry.h"
#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "host/commands/DeviceWiring.h"
#include "host/commands/SimulatedUser.h"
#include "main/MainViewController.h"
#include "platform/ads/AdPlugin.h"
#include "platform/audio/AudioEngine.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "results/ResultViewController.h"
#include "tests/support/AppTestEnvironment.h"

namespace {

constexpr int TESTS = 100;
// After these tests the memory is measured; the goal is no growth from the tenth on.
constexpr int MEASURED_TESTS[] = {10, 50, TESTS};
constexpr double CPU_SECONDS_GOAL = 0.2;
constexpr engine::Size DISPLAY_SIZE{1080, 1920};
constexpr int DISPLAY_DPI = 480;
// Engine time a test may take, and the time the result screen shows before the user leaves it.
constexpr double TEST_LIMIT_SECONDS = 1800;
constexpr double RESULT_SECONDS = 5;

double getCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long getPeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long getResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

// What the process holds, and the stand-ins' records of calls, which must stay bounded.
struct Memory {
    long residentKilobytes = 0;
    size_t heapBytes = 0;
    size_t javaCalls = 0;
    size_t audioCalls = 0;
    size_t adCalls = 0;
};

struct Verdicts {
    int passed = 0;
    int other = 0;
};

// The app on the host's default phone, its folders in a temporary folder of its own.
class Station {
public:
    Station() : environment(DISPLAY_SIZE) {
        std::optional<device::DeviceProfile> profile =
            device::loadDeviceProfile(SELFTEST_HOST_DEFAULT_PROFILE);
        if (!profile) {
            std::fprintf(stderr, "cannot read the profile %s\n", SELFTEST_HOST_DEFAULT_PROFILE);
            std::exit(1);
        }
        for (const char* folder : {"shared", "history", "other"}) {
            std::filesystem::create_directories(environment.getRoot() / folder);
        }
        profile->sharedFolder = (environment.getRoot() / "shared").string();
        profile->historyFolder = (environment.getRoot() / "history").string();
        profile->otherFolder = (environment.getRoot() / "other").string();
        phone.emplace(*profile);
        environment.useJavaSide(*phone);
        engine::Director* director = engine::Director::getInstance();
        director->setWindowSize(DISPLAY_SIZE);
        engine::Device::setDPI(DISPLAY_DPI);
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
        host::connectDeviceToCore(*phone);
        registerAppScreens();
        initApplication(nullptr);
        engine::Application* application = engine::Application::getInstance();
        application->initGLContextAttrs();
        application->applicationDidFinishLaunching();
    }

    // One whole test, from the dashboard (or the splash) to the result screen and back.
    // Returns false when it did not end within the engine time allowed.
    bool runTest() {
        engine::Director* director = engine::Director::getInstance();
        const DataManager* data = DataManager::getInstance();
        host::SimulatedUser user(*phone);
        bool hasStarted = false;
        std::optional<double> end;
        const double limit = director->getTotalTime() + TEST_LIMIT_SECONDS;
        while (director->getTotalTime() < limit &&
               (!end || director->getTotalTime() < *end + RESULT_SECONDS)) {
            director->step(director->getAnimationInterval());
            host::reportHeardTone(*phone);
            BaseViewController* screen = BaseViewController::getCurrentScreen();
            user.act(screen, director->getTotalTime());
            hasStarted = hasStarted || data->isAutoTestRunning;
            if (hasStarted && !data->isAutoTestRunning && !end) {
                end = director->getTotalTime();
                lastVerdicts = countVerdicts();
            }
        }
        if (!end) {
            return false;
        }
        // The user leaves the result screen and refreshes the dashboard for the next test.
        if (auto* result =
                dynamic_cast<ResultViewController*>(BaseViewController::getCurrentScreen())) {
            result->tapBack();
            director->step(director->getAnimationInterval());
        }
        if (auto* main =
                dynamic_cast<MainViewController*>(BaseViewController::getCurrentScreen())) {
            main->tapTopRefresh();
            return true;
        }
        return false;
    }

    Memory measure() const {
        return {getResidentKilobytes(), mallinfo2().uordblks, phone->getCalls().size(),
                audio::AudioEngine::calls().size(), ads::AdPlugin::calls().size()};
    }

    Verdicts getLastVerdicts() const { return lastVerdicts; }

private:
    static Verdicts countVerdicts() {
        Verdicts verdicts;
        for (const DeviceCheckObject* check : DataManager::getInstance()->getDeviceChecks()) {
            ++(check->state == DEVICE_CHECK_STATE_PASSED ? verdicts.passed : verdicts.other);
        }
        return verdicts;
    }

    test::AppTestEnvironment environment;
    std::optional<device::SimulatedDevice> phone;
    Verdicts lastVerdicts;
};

void printMemory(std::FILE* report, int test, const Memory& memory) {
    std::fprintf(
        report,
        "after test %3d: resident %6ld kB, C heap in use %8zu bytes; calls kept: Java %zu, "
        "audio %zu, ads %zu\n",
        test, memory.residentKilobytes, memory.heapBytes, memory.javaCalls, memory.audioCalls,
        memory.adCalls);
}

void printGrowth(std::FILE* report, int from, const Memory& early, const Memory& late) {
    const long heapGrowth = static_cast<long>(late.heapBytes) - static_cast<long>(early.heapBytes);
    std::fprintf(report,
                 "growth from test %d to test %d: resident %ld kB, C heap %ld bytes (%ld a test)\n",
                 from, TESTS, late.residentKilobytes - early.residentKilobytes, heapGrowth,
                 heapGrowth / (TESTS - from));
}

}  // namespace

int main() {
    // The app's own lines would bury the report.
    std::FILE* report = fdopen(dup(fileno(stdout)), "w");
    if (!report || !std::freopen("/dev/null", "w", stdout)) {
        return 1;
    }
    Station station;
    std::vector<double> cpuSeconds;
    std::map<int, Memory> measured;
    // The records forget their older half once full, so the heap rises and falls from test to
    // test; bounded, the highest of the later half is no higher than that of the earlier one.
    size_t earlierHighestHeap = 0;
    size_t laterHighestHeap = 0;
    Verdicts firstVerdicts;
    for (int test = 1; test <= TESTS; ++test) {
        const double start = getCpuSeconds();
        if (!station.runTest()) {
            std::fprintf(stderr, "test %d did not end\n", test);
            return 1;
        }
        cpuSeconds.push_back(getCpuSeconds() - start);
        if (test == 1) {
            firstVerdicts = station.getLastVerdicts();
        }
        const Memory memory = station.measure();
        if (test >= MEASURED_TESTS[0]) {
            size_t& highest =
                test <= (MEASURED_TESTS[0] + TESTS) / 2 ? earlierHighestHeap : laterHighestHeap;
            highest = std::max(highest, memory.heapBytes);
        }
        if (std::find(std::begin(MEASURED_TESTS), std::end(MEASURED_TESTS), test) !=
            std::end(MEASURED_TESTS)) {
            measured[test] = memory;
        }
    }
    const Verdicts lastVerdicts = station.getLastVerdicts();

    double total = 0;
    for (double seconds : cpuSeconds) {
        total += seconds;
    }
    std::fprintf(report, "%d whole tests of the assets' list in one process\n", TESTS);
    std::fprintf(report, "checks passed: first test %d of %d, last test %d of %d\n",
                 firstVerdicts.passed, firstVerdicts.passed + firstVerdicts.other,
                 lastVerdicts.passed, lastVerdicts.passed + lastVerdicts.other);
    std::fprintf(report,
                 "CPU a test: first (with the launch) %.3f s, mean %.3f s, slowest %.3f s (goal "
                 "under %.1f s)\n",
                 cpuSeconds.front(), total / TESTS,
                 *std::max_element(cpuSeconds.begin(), cpuSeconds.end()), CPU_SECONDS_GOAL);
    std::fprintf(report, "peak resident memory: %ld kB\n", getPeakResidentKilobytes());
    for (const auto& [test, memory] : measured) {
        printMemory(report, test, memory);
    }
    for (const auto& [test, memory] : measured) {
        if (test != TESTS) {
            printGrowth(report, test, memory, measured[TESTS]);
        }
    }
    std::fprintf(report,
                 "highest C heap in use after tests %d to %d: %zu bytes; after tests %d to %d: %zu "
                 "bytes\n",
                 MEASURED_TESTS[0], (MEASURED_TESTS[0] + TESTS) / 2, earlierHighestHeap,
                 (MEASURED_TESTS[0] + TESTS) / 2 + 1, TESTS, laterHighestHeap);
    std::fclose(report);
    return 0;
}
