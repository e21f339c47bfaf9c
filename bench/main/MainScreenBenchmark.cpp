/*
 * Times two things on a simulated phone: a launch up to the dashboard, and one dashboard frame
 * while an automatic test runs. Both build an App, whose constructor prepares the phone, settings
 * and screens once, and then call launch, which can be repeated. The settings and the director are
 * singletons, so what one benchmark changes there is still in place for the next.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/AppScreens.h"
#include "core/AppEntry.h"
#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "main/MainViewController.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "tests/support/AppTestEnvironment.h"

namespace {

constexpr engine::Size PHONE_SIZE{1080, 1920};
constexpr int PHONE_DPI = 480;
constexpr float FRAME = 1.0f / 60;

// The app on a simulated phone whose shared folder holds a station's request of twelve checks,
// opening straight onto the main screen.
class App {
public:
    App() {
        std::filesystem::create_directories(environment.getRoot() / "shared");
        // The temporary stream is closed at the end of this statement, so the whole list is on
        // disk before the phone is created.
        std::ofstream(environment.getRoot() / "shared" / "testList.txt")
            << "proximity;volumeup;volumedown;motion;accelerometer;compass;barometer;light;"
               "placedown;home;power;charge;\n";
        profile.sharedFolder = (environment.getRoot() / "shared").string();
        phone = std::make_unique<device::SimulatedDevice>(profile);
        environment.useJavaSide(*phone);
        SettingManager* settings = SettingManager::getInstance();
        // With the splash off, launch can expect the main screen after a single step.
        settings->isSplashEnabled = false;
        settings->isExternalModeEnabled = true;
        registerAppScreens();
    }

    // From the init entry to the dashboard shown.
    MainViewController* launch() {
        // The reset comes first because launch runs again in every timed iteration; its cost is
        // part of the start-up figure.
        environment.reset();
        engine::Director::getInstance()->setVisibleRect({}, PHONE_SIZE);
        engine::Device::setDPI(PHONE_DPI);
        initApplication(nullptr);
        engine::Application::getInstance()->applicationDidFinishLaunching();
        // A step of zero seconds runs one frame without advancing engine time, before the current
        // screen is asked for.
        engine::Director::getInstance()->step(0);
        // The cast gives null when the current screen is of another class.
        return dynamic_cast<MainViewController*>(BaseViewController::getCurrentScreen());
    }

private:
    device::DeviceProfile profile;
    test::AppTestEnvironment environment;
    std::unique_ptr<device::SimulatedDevice> phone;
};

void BM_StartUpToTheDashboard(benchmark::State& state) {
    App app;
    for (auto _ : state) {
        MainViewController* main = app.launch();
        if (!main || !main->isDeviceChecksLoaded) {
            state.SkipWithError("the dashboard did not show");
            break;
        }
    }
}
BENCHMARK(BM_StartUpToTheDashboard)->Unit(benchmark::kMillisecond);

// A frame of the dashboard while a test runs its checks inline: the tiles dimmed, the running
// tile's spinner and the button's wiggle.
void BM_DashboardFrameDuringARun(benchmark::State& state) {
    // Built outside the timed loop, so writing the list and registering the screens are not
    // measured.
    App app;
    SettingManager::getInstance()->isGuidedMode = false;
    MainViewController* main = app.launch();
    main->startAutoTest(true);
    engine::Director* director = engine::Director::getInstance();
    // Sixty frames of 1/60 s let one second of engine time pass, which keeps the start of the run
    // out of the measurement.
    for (int frame = 0; frame < 60; ++frame) {
        director->step(FRAME);
    }
    if (!DataManager::getInstance()->isAutoTestRunning || !main->currentCheck) {
        // No return is needed: after SkipWithError the timed loop makes no iterations, and the
        // setting below is still put back.
        state.SkipWithError("no inline check runs");
    }
    for (auto _ : state) {
        director->step(FRAME);
    }
    // Guided mode lives in the shared settings and would otherwise stay off for later benchmarks
    // in this process.
    SettingManager::getInstance()->isGuidedMode = true;
}
BENCHMARK(BM_DashboardFrameDuringARun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
