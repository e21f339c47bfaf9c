#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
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
#include "widgets/ZyPopup.h"

using CheckList = engine::RefVector<DeviceCheckObject>;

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
        root = std::filesystem::path(testing::TempDir()) /
               ("results-submission-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "shared");
        std::filesystem::create_directories(root / "writable");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        previousAssetsPath = files->getAssetsPath();
        previousWritablePath = files->getWritablePath();
        files->setAssetsPath(SELFTEST_ASSETS_DIR);
        // The tap sound's switch is stored as a user default.
        files->setWritablePath((root / "writable").string() + "/");
        engine::UserDefault::getInstance()->reload();
        resetState();

        device::DeviceProfile profile;
        profile.sharedFolder = (root / "shared").string();
        phone = std::make_unique<device::SimulatedDevice>(profile);
        phone->onSharingFileWritten([](bool ok, std::string message) {
            NativeUtils::didFinishWriteTextToSharing(ok, message);
        });
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(phone.get());
        previousClient = http::getHttpClient();
        http::setHttpClient(&client);

        engine::Director::getInstance()->runWithScene(HostScreen::createScene());
        step();
    }

    void TearDown() override {
        resetState();
        http::setHttpClient(previousClient);
        java::setJavaSide(previousJavaSide);
        engine::FileUtils::getInstance()->setAssetsPath(previousAssetsPath);
        engine::FileUtils::getInstance()->setWritablePath(previousWritablePath);
        engine::UserDefault::getInstance()->reload();
        std::filesystem::remove_all(root);
    }

    static void resetState() {
        APIManager::getInstance()->stopRequest();
        engine::Director::getInstance()->reset();
        DataManager::getInstance()->resetForTesting();
        LanguageManager::resetForTesting();
        SettingManager::getInstance()->requestMode = 2;
        _callbackWriteResult = nullptr;
        _callbackSubmitResult = nullptr;
        _apiSubmitResult.clear();
    }

    // One frame: queued answers arrive.
    static void step() { engine::Director::getInstance()->step(0); }

    // Local time for the rest of the process; every test that reads a time sets its own.
    static void setTimeZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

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
        DeviceCheckObject* check = DeviceCheckObject::create(type);
        check->key = key;
        check->title = key;
        check->state = state;
        checks.pushBack(check);
        check->release();
        return check;
    }

    static http::HttpResponse answer(int status, std::string body) {
        http::HttpResponse response;
        response.hasSucceeded = true;
        response.statusCode = status;
        response.body = std::move(body);
        return response;
    }
    static http::HttpResponse failure() {
        http::HttpResponse response;
        response.errorText = "Could not connect";
        return response;
    }

    // Whether the message box shows, with a label of exactly that text.
    static bool isBoxShowing(const std::string& title, const std::string& message) {
        ZyPopup* box = ZyPopup::getInstance();
        return box->isShowing && hasLabel(box, title) && hasLabel(box, message);
    }
    static bool hasLabel(engine::Node* root, const std::string& text) {
        return root->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }) != nullptr;
    }

    std::filesystem::path root;
    std::unique_ptr<device::SimulatedDevice> phone;
    http::ScriptedHttpClient client{[](std::function<void()> task) {
        engine::Director::getInstance()->performOnMainThread(std::move(task));
    }};

private:
    java::JavaSide* previousJavaSide = nullptr;
    http::HttpClient* previousClient = nullptr;
    std::string previousAssetsPath;
    std::string previousWritablePath;
};
