#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppScreens.h"
#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "main/MainViewController.h"
#include "native/JniEntryPoints.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SceneSteps.h"

// The app launched on a simulated phone with every screen that exists, straight onto the main
// screen (no splash), without ads, and with the request that a test writes into the phone's
// shared folder (external mode) or the assets' own list. The options that a test changes are
// put back afterwards.
class MainScreenFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        saved = {settings->requestMode,       settings->isSequenceMode,
                 settings->isGuidedMode,      settings->isSettingViewEnabled,
                 settings->isMiddleBarLayout, settings->isResultHistoryEnabled,
                 settings->isPortIndexShown,  settings->portIndexText};
        setScreenSize(PHONE_SIZE);
        settings->isSplashEnabled = false;
        settings->isAdsShown = false;
        settings->isExternalModeEnabled = true;
        registerAppScreens();
    }

    void TearDown() override {
        AppFixture::TearDown();
        restoreOptions();
    }

    static void setScreenSize(engine::Size size) {
        engine::Director::getInstance()->setVisibleRect({}, size);
        engine::Device::setDPI(SCREEN_DPI);
    }

    // A file in the phone's shared folder.
    void writeShared(const std::string& name, const std::string& text) const {
        std::ofstream(environment.getRoot() / "shared" / name, std::ios::binary) << text;
    }
    bool isInShared(const std::string& name) const {
        return std::filesystem::exists(environment.getRoot() / "shared" / name);
    }
    std::string readShared(const std::string& name) const {
        std::ifstream file(environment.getRoot() / "shared" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Launches the app and lets the main screen's first entry run.
    MainViewController* launch() {
        getDelegate()->applicationDidFinishLaunching();
        test::step(0);
        return getMainScreen();
    }

    // The current screen when it is a main screen.
    static MainViewController* getMainScreen() {
        return dynamic_cast<MainViewController*>(BaseViewController::getCurrentScreen());
    }

    static std::string getScreenCheckKey() {
        BaseViewController* screen = BaseViewController::getCurrentScreen();
        return screen && screen->check ? screen->check->key : "";
    }

    // The keys of the dashboard's checks.
    static std::vector<std::string> keysOf(const engine::RefVector<DeviceCheckObject>& checks) {
        std::vector<std::string> keys;
        for (const DeviceCheckObject* check : checks) {
            keys.push_back(check->key);
        }
        return keys;
    }

    // The entries of the log that name the method, as "java method(arguments)".
    std::vector<std::string> takeCalls(const std::string& method) {
        std::vector<std::string> found;
        for (std::string& entry : log->take()) {
            if (entry.starts_with("java " + method + "(")) {
                found.push_back(std::move(entry));
            }
        }
        return found;
    }

    // A tap at the centre of the node's content.
    static void tapCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        test::tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    static constexpr engine::Size PHONE_SIZE{1080, 1920};
    static constexpr int SCREEN_DPI = 480;

private:
    void restoreOptions() const {
        settings->requestMode = saved.requestMode;
        settings->isSequenceMode = saved.isSequenceMode;
        settings->isGuidedMode = saved.isGuidedMode;
        settings->isSettingViewEnabled = saved.isSettingViewEnabled;
        settings->isMiddleBarLayout = saved.isMiddleBarLayout;
        settings->isResultHistoryEnabled = saved.isResultHistoryEnabled;
        settings->isPortIndexShown = saved.isPortIndexShown;
        settings->portIndexText = saved.portIndexText;
    }

    // The options that the app fixture leaves to its tests.
    struct SavedOptions {
        int requestMode = 0;
        bool isSequenceMode = false;
        bool isGuidedMode = false;
        bool isSettingViewEnabled = false;
        bool isMiddleBarLayout = false;
        bool isResultHistoryEnabled = false;
        bool isPortIndexShown = false;
        std::string portIndexText;
    };
    SavedOptions saved;
};
