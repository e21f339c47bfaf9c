#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UserDefault.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ScriptedHttpClient.h"
#include "platform/java/JavaSide.h"
#include "results/APIManager.h"
#include "results/ResultGlobals.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/CheckObjects.h"
#include "tests/support/SceneSteps.h"
#include "widgets/ZyPopup.h"

using CheckList = engine::RefVector<DeviceCheckObject>;
using test::answer;
using test::failure;
// Every test that reads a time sets its own zone.
using test::setTimeZone;

// A plain screen for the message boxes to sit on.
class HostScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<HostScreen>(nullptr, false); }
};

// A simulated phone whose shared folder is the test's own and whose file writes answer through
// the bridge, a scripted HTTP client answering through the engine's queue, one screen running,
// and the managers and the result globals as at a first launch.
class SubmissionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "shared");
        resetState();

        device::DeviceProfile profile;
        profile.sharedFolder = (root / "shared").string();
        phone = std::make_unique<device::SimulatedDevice>(profile);
        phone->onSharingFileWritten([](bool ok, std::string message) {
            NativeUtils::didFinishWriteTextToSharing(ok, message);
        });
        environment.useJavaSide(*phone);
        previousClient = http::getHttpClient();
        http::setHttpClient(&client);

        engine::Director::getInstance()->runWithScene(HostScreen::createScene());
        step();
    }

    void TearDown() override {
        resetState();
        http::setHttpClient(previousClient);
    }

    void resetState() const {
        APIManager::getInstance()->stopRequest();
        environment.reset();
        SettingManager::getInstance()->requestMode = 2;
        _callbackWriteResult = nullptr;
        _callbackSubmitResult = nullptr;
        _apiSubmitResult.clear();
    }

    // One frame: queued answers arrive.
    static void step() { engine::Director::getInstance()->step(0); }

    void writeShared(const std::string& name, const std::string& text) {
        std::ofstream(root / "shared" / name, std::ios::binary) << text;
    }
    std::string readShared(const std::string& name) const {
        std::ifstream file(root / "shared" / name, std::ios::binary);
        return file ? std::string(std::istreambuf_iterator<char>(file), {}) : "<missing>";
    }

    static DeviceCheckObject* addCheck(
        CheckList& checks, ENUM_DEVICE_CHECK_INDEX type, const std::string& key,
        ENUM_DEVICE_CHECK_STATE state = DEVICE_CHECK_STATE_UNTESTED) {
        DeviceCheckObject* check = test::addCheck(checks, type);
        check->key = key;
        check->title = key;
        check->state = state;
        return check;
    }

    // Whether the message box shows, with a label of exactly that text.
    static bool isBoxShowing(const std::string& title, const std::string& message) {
        ZyPopup* box = ZyPopup::getInstance();
        return box->isShowing && hasLabel(box, title) && hasLabel(box, message);
    }
    static bool hasLabel(engine::Node* root, const std::string& text) {
        return test::findLabel(root, text) != nullptr;
    }

    std::unique_ptr<device::SimulatedDevice> phone;
    http::ScriptedHttpClient client{[](std::function<void()> task) {
        engine::Director::getInstance()->performOnMainThread(std::move(task));
    }};
    // After the phone and the client, so that its last resets still reach them.
    test::AppTestEnvironment environment;
    // The test's own folder; the tap sound's switch is stored as a user default under it.
    std::filesystem::path root = environment.getRoot();

private:
    http::HttpClient* previousClient = nullptr;
};
