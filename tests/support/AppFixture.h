#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AppEntry.h"
#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/engine/UserDefault.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/CallLog.h"
#include "tests/support/CheckObjects.h"
#include "tests/support/RecordingScreen.h"

// The app as the engine's glue makes it: a simulated phone behind a call log, the repository's
// assets, folders of the test's own, every manager and stand-in in its first state and the
// options at their build defaults, and a delegate made by the init entry. Tests launch it, or
// only show a recording screen. The recording screen's entries join the log as "screen ...".
class AppFixture : public ::testing::Test {
public:
    // The log of the test, for the plain factory functions that tests register.
    static inline CallLog* activeLog = nullptr;

protected:
    // The folders and the saved options come first, then the phone with its log, and the app's
    // init entry last, so that the entry already runs against this Java side.
    void SetUp() override {
        for (const char* folder : {"shared", "history"}) {
            std::filesystem::create_directories(environment.getRoot() / folder);
        }
        // Taken before the init entry and the test can change an option, so TearDown puts back
        // what was found.
        saveOptions();
        resetStandIns();

        device::DeviceProfile profile;
        profile.sharedFolder = (environment.getRoot() / "shared").string();
        profile.historyFolder = (environment.getRoot() / "history").string();
        phone = std::make_unique<device::SimulatedDevice>(profile);
        // The log keeps a reference to the phone and is the side the app sees: a call is noted
        // first and then answered by the phone.
        log = std::make_unique<CallLog>(*phone);
        environment.useJavaSide(*log);
        // Set before the observer, which uses it without a null check.
        activeLog = log.get();
        RecordingScreen::observer = [](const std::string& entry) {
            activeLog->add("screen " + entry);
        };

        initApplication(nullptr);
        // Drops what the init entry caused, so a test's log starts with its own actions.
        log->restart();
    }

    // Undoes SetUp while the phone, the log and the environment still exist; those go afterwards,
    // with the members.
    void TearDown() override {
        // Removed before activeLog becomes null, since a late screen entry would otherwise go
        // through a null pointer.
        RecordingScreen::observer = nullptr;
        ApplicationDelegate::registerFirstScenes(nullptr, nullptr);
        // A static flag, which would otherwise carry over from a test that launched the app to the
        // next one.
        ApplicationDelegate::didFinishEnteringForegroundForTheFirstTimeLaunching = false;
        resetStandIns();
        restoreOptions();
        activeLog = nullptr;
    }

    // Null when the current application is not an ApplicationDelegate.
    static ApplicationDelegate* getDelegate() {
        return dynamic_cast<ApplicationDelegate*>(engine::Application::getInstance());
    }

    // Runs a recording screen as the current screen and forgets what its entry did.
    RecordingScreen* showRecordingScreen() {
        director->runWithScene(RecordingScreen::createScene());
        // One frame with no time passing lets the screen enter; the log restarts after it, so the
        // entry is not counted as the test's doing.
        director->step(0);
        log->restart();
        return RecordingScreen::getCurrent();
    }

    // A new check of that kind, held by the fixture.
    DeviceCheckObject* makeCheck(ENUM_DEVICE_CHECK_INDEX type) {
        // The pointer is good until resetStandIns() clears the list, so a test may use it to its
        // end but must not keep it longer.
        return test::addCheck(checks, type);
    }

    engine::Director* director = engine::Director::getInstance();
    DataManager* dataManager = DataManager::getInstance();
    SettingManager* settings = SettingManager::getInstance();
    // Members are destroyed from the last to the first: the environment goes first and may still
    // call the log, then the log, and the phone it refers to after that.
    std::unique_ptr<device::SimulatedDevice> phone;
    std::unique_ptr<CallLog> log;
    engine::RefVector<DeviceCheckObject> checks;
    // After the phone and the log, so that its last resets still reach them.
    test::AppTestEnvironment environment;

private:
    // The options and the ad state that launching or a test changes.
    struct SavedState {
        // saveOptions() fills these by position, so their order must match its list. Two
        // neighbouring flags swapped in one place would still compile and would restore each
        // other's value.
        bool isSplashEnabled = false;
        bool isDeviceInfoReadEnabled = false;
        bool isSystemLanguageFollowed = false;
        bool isExternalModeEnabled = false;
        bool isAdsEnabled = false;
        bool isAdsShown = false;
        int requestMode = 0;
        bool isSequenceMode = false;
        bool isGuidedMode = false;
        bool isSettingViewEnabled = false;
        bool isMiddleBarLayout = false;
        bool isResultHistoryEnabled = false;
        bool isPortIndexShown = false;
        std::string portIndexText;
        std::string resultServiceAddress;
        std::string topAdName;
        std::string bottomAdName;
        float adScale = 0;
        float bannerHeight = 0;
        std::array<bool, NativeUtils::AD_PLACEMENT_COUNT> isShowRequested{};
        std::array<bool, NativeUtils::AD_PLACEMENT_COUNT> isCachePending{};
    };

    void saveOptions() {
        // A new option needs a field in SavedState, a value at the same place here and a line in
        // restoreOptions(); without the last, a test's change stays for the tests after it.
        saved = {settings->isSplashEnabled,
                 settings->isDeviceInfoReadEnabled,
                 settings->isSystemLanguageFollowed,
                 settings->isExternalModeEnabled,
                 settings->isAdsEnabled,
                 settings->isAdsShown,
                 settings->requestMode,
                 settings->isSequenceMode,
                 settings->isGuidedMode,
                 settings->isSettingViewEnabled,
                 settings->isMiddleBarLayout,
                 settings->isResultHistoryEnabled,
                 settings->isPortIndexShown,
                 settings->portIndexText,
                 settings->resultServiceAddress,
                 NativeUtils::topAdName,
                 NativeUtils::bottomAdName,
                 NativeUtils::adScale,
                 NativeUtils::bannerHeight,
                 NativeUtils::isShowRequested,
                 NativeUtils::isCachePending};
    }

    // Runs after the resets in TearDown, so the saved values have the last word over anything a
    // reset sets.
    void restoreOptions() {
        settings->isSplashEnabled = saved.isSplashEnabled;
        settings->isDeviceInfoReadEnabled = saved.isDeviceInfoReadEnabled;
        settings->isSystemLanguageFollowed = saved.isSystemLanguageFollowed;
        settings->isExternalModeEnabled = saved.isExternalModeEnabled;
        settings->isAdsEnabled = saved.isAdsEnabled;
        settings->isAdsShown = saved.isAdsShown;
        settings->requestMode = saved.requestMode;
        settings->isSequenceMode = saved.isSequenceMode;
        settings->isGuidedMode = saved.isGuidedMode;
        settings->isSettingViewEnabled = saved.isSettingViewEnabled;
        settings->isMiddleBarLayout = saved.isMiddleBarLayout;
        settings->isResultHistoryEnabled = saved.isResultHistoryEnabled;
        settings->isPortIndexShown = saved.isPortIndexShown;
        settings->portIndexText = saved.portIndexText;
        settings->resultServiceAddress = saved.resultServiceAddress;
        NativeUtils::topAdName = saved.topAdName;
        NativeUtils::bottomAdName = saved.bottomAdName;
        NativeUtils::adScale = saved.adScale;
        NativeUtils::bannerHeight = saved.bannerHeight;
        NativeUtils::isShowRequested = saved.isShowRequested;
        NativeUtils::isCachePending = saved.isCachePending;
    }

    // Runs at both ends of a test. In SetUp the environment's own recording side still answers, so
    // these calls are not in the log; in TearDown the log is still installed.
    void resetStandIns() {
        environment.reset();
        checks.clear();
        engine::GLView::setGLContextAttrs({});
        engine::FileUtils::getInstance()->setPopupNotify(true);
        // The delegates and callbacks are static, so one left by a test could be called in the
        // next, after the objects it uses are gone.
        NativeUtils::_delegateImagePicker = nullptr;
        NativeUtils::_delegateBufferCamera = nullptr;
        NativeUtils::_callbackGetMicrophones = nullptr;
        NativeUtils::_callbackGetCameras = nullptr;
        NativeUtils::_callbackGetHistoryFiles = nullptr;
        NativeUtils::_callbackReadTextFromSharing = nullptr;
        NativeUtils::_callbackWriteTextToSharing = nullptr;
    }

    SavedState saved;
};
