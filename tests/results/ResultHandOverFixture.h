#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Director.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ScriptedHttpClient.h"
#include "results/APIManager.h"
#include "results/ResultGlobals.h"
#include "tests/support/AppTestEnvironment.h"

// Where the tests of handing a result over start: a simulated phone whose shared folder is the
// test's own and whose file writes answer through the bridge, a scripted HTTP client answering
// through the engine's queue, and the engine, the managers and the result globals as at a first
// launch, with JSON requests and no sequence.
class ResultHandOverFixture : public ::testing::Test {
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
    }

    void TearDown() override {
        resetState();
        http::setHttpClient(previousClient);
    }

    void resetState() const {
        APIManager::getInstance()->stopRequest();
        environment.reset();
        SettingManager::getInstance()->requestMode = JSON_REQUEST_MODE;
        SettingManager::getInstance()->isSequenceMode = false;
        _callbackWriteResult = nullptr;
        _callbackSubmitResult = nullptr;
        _apiSubmitResult.clear();
    }

    // A file of the shared folder; "<missing>" when there is none.
    std::string readShared(const std::string& name) const {
        std::ifstream file(root / "shared" / name, std::ios::binary);
        return file ? std::string(std::istreambuf_iterator<char>(file), {}) : "<missing>";
    }

    static constexpr int TEXT_REQUEST_MODE = 1;
    static constexpr int JSON_REQUEST_MODE = 2;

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
