#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "tests/support/AppTestEnvironment.h"

using CheckList = engine::RefVector<DeviceCheckObject>;

// What a check list shows of each check: enough to tell its entry, kind and time limit.
struct CheckRow {
    std::string key;
    ENUM_DEVICE_CHECK_INDEX type = DEVICE_CHECK_NONE;
    std::string title;
    int seconds = 0;
    bool operator==(const CheckRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CheckRow& row) {
    return out << "{\"" << row.key << "\", " << static_cast<int>(row.type) << ", \"" << row.title
               << "\", " << row.seconds << "}";
}

inline std::vector<CheckRow> rowsOf(const CheckList& checks) {
    std::vector<CheckRow> rows;
    for (const DeviceCheckObject* check : checks) {
        rows.push_back({check->key, check->type, check->title, check->seconds});
    }
    return rows;
}

// The first and last rows of every list that holds a check.
inline const CheckRow START_ROW = {"GPS_BLUETOOTH_TOUCH_ID", DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID,
                                   "GPS_BLUETOOTH_TOUCH_ID", 0};
inline const CheckRow COMPLETE_ROW = {"COMPLETE", DEVICE_CHECK_COMPLETE, "COMPLETE", 0};

// A simulated phone with two cameras and two microphones whose lists arrive inside their
// request, a station folder and an assets folder of the test's own, and the app's first state
// with the build's options.
class IntakeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"shared", "assets/files"}) {
            std::filesystem::create_directories(root / folder);
        }
        files->setAssetsPath((root / "assets").string());
        resetSettings();

        device::DeviceProfile profile;
        profile.sharedFolder = (root / "shared").string();
        profile.cameras = {
            R"({"deviceType":"AVCaptureDeviceTypeBuiltInWideAngleCamera","position":"1",)"
            R"("uniqueID":"0","index":"1"})",
            R"({"deviceType":"AVCaptureDeviceTypeBuiltInWideAngleCamera","position":"2",)"
            R"("uniqueID":"1"})",
        };
        profile.microphones = {
            R"({"orientation":"Bottom","dataSourceID":"7","index":"1"})",
            R"({"orientation":"front","dataSourceID":"9"})",
        };
        phone = std::make_unique<device::SimulatedDevice>(profile);
        phone->onCamerasRequested(
            [](std::vector<std::string> list) { NativeUtils::didFinishGetCameras(list); });
        phone->onMicrophonesRequested(
            [](std::vector<std::string> list) { NativeUtils::didFinishGetMicrophones(list); });
        environment.useJavaSide(*phone);
    }

    void TearDown() override {
        environment.reset();
        resetSettings();
    }

    void writeShared(const std::string& name, const std::string& text) {
        std::ofstream(root / "shared" / name, std::ios::binary) << text;
    }
    void writeAsset(const std::string& name, const std::string& text) {
        std::ofstream(root / "assets" / "files" / name, std::ios::binary) << text;
    }
    std::string sharedPath(const std::string& name) const {
        return (root / "shared" / name).string();
    }

    // No current code and none stored, as at a first launch.
    void resetLanguage() {
        LanguageManager::resetForTesting();
        std::filesystem::remove(root / "writable" / engine::UserDefault::FILE_NAME);
        engine::UserDefault::getInstance()->reload();
    }

    std::unique_ptr<device::SimulatedDevice> phone;
    // After the phone, so that its last resets still reach it.
    test::AppTestEnvironment environment;
    std::filesystem::path root = environment.getRoot();
    DataManager* dataManager = DataManager::getInstance();
    SettingManager* settings = SettingManager::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();

private:
    void resetSettings() {
        settings->requestMode = 2;
        settings->isExternalModeEnabled = false;
        settings->isSequenceMode = false;
        settings->isGuidedMode = true;
        settings->isAdsShown = true;
        settings->isSystemLanguageFollowed = false;
        settings->isPortIndexShown = false;
        settings->portIndexText.clear();
    }
};
