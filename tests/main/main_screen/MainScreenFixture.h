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
// shared folder (external mode) or the assets' own list.
class MainScreenFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        setScreenSize(PHONE_SIZE);
        settings->isSplashEnabled = false;
        settings->isAdsShown = false;
        settings->isExternalModeEnabled = true;
        registerAppScreens();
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

    // The main screen over the request, its dashboard shown for longer than the proximity
    // start's arming delay.
    MainViewController* showDashboard(const std::string& request,
                                      const std::string& fileName = "testList.txt") {
        writeShared(fileName, request);
        MainViewController* main = launch();
        test::runFor(1.5f);
        log->take();
        return main;
    }

    // Lets the start's delayed step and one hand-over run.
    static void letTheRunGoOn() { test::runFor(0.5f); }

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

    static constexpr engine::Size PHONE_SIZE{1080, 1920};
    static constexpr int SCREEN_DPI = 480;
};
