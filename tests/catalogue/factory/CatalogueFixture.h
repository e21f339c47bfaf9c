#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "catalogue/RequestEntry.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/RefVector.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/AppTestEnvironment.h"

using CheckList = engine::RefVector<DeviceCheckObject>;
using Texts = std::vector<std::string>;

// The JNI signatures of the calls that the catalogue's tests answer.
inline constexpr const char* QUERY = "()Z";
inline constexpr const char* LIST_REQUEST = "()V";
inline constexpr const char* TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
inline constexpr const char* NOTHING_TO_TEXT = "()Ljava/lang/String;";

// A JSON request entry: its key, parts, seconds and title.
inline RequestEntry jsonEntry(std::string key, Texts parts = {}, int seconds = 60,
                              std::string title = "") {
    RequestEntry entry;
    entry.key = std::move(key);
    entry.title = title.empty() ? entry.key : std::move(title);
    entry.seconds = seconds;
    entry.parts = std::move(parts);
    return entry;
}

// The app's first state with the options at their build defaults, a recording Java side whose
// answers each test scripts, and an empty shared folder of its own that the Java side names.
class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        restoreSettings();
        std::filesystem::create_directories(sharedFolder);
        javaSide.setHandler("getSharingFilePath", TEXT_TO_TEXT,
                            [this](std::span<const java::JavaArgument> arguments) {
                                return java::JavaResult(
                                    (sharedFolder / std::get<std::string>(arguments[0])).string());
                            });
    }

    void TearDown() override {
        restoreSettings();
        environment.reset();
    }

    void restoreSettings() {
        settings->isGuidedMode = true;
        settings->isExternalModeEnabled = false;
        settings->isAdsShown = true;
    }

    // Runs the entries through the dispatch as one read.
    CheckList dispatch(std::initializer_list<RequestEntry> entries) {
        CheckList checks;
        DeviceCheckObject* sharedCameraCheck = nullptr;
        for (const RequestEntry& entry : entries) {
            DataManager::addDeviceChecksOfEntry(entry, checks, sharedCameraCheck);
        }
        return checks;
    }

    // Runs the ";"-ended entries of a text request through the dispatch as one read.
    CheckList dispatchText(const std::string& text) {
        CheckList checks;
        DeviceCheckObject* sharedCameraCheck = nullptr;
        std::size_t begin = 0;
        for (std::size_t end = text.find(';'); end != std::string::npos;
             end = text.find(';', begin)) {
            DataManager::addDeviceChecksOfEntry(
                RequestEntry::fromText(std::string_view(text).substr(begin, end - begin)), checks,
                sharedCameraCheck);
            begin = end + 1;
        }
        return checks;
    }

    // Makes the Java side answer the list request `method` with `list` inside the call.
    void answerList(const char* method, Texts list,
                    void (*deliver)(const std::vector<std::string>&)) {
        javaSide.setHandler(method, LIST_REQUEST,
                            [list, deliver](std::span<const java::JavaArgument>) {
                                deliver(list);
                                return java::JavaResult{};
                            });
    }
    void answerCameras(Texts list) {
        answerList("getCameras", std::move(list), &NativeUtils::didFinishGetCameras);
    }
    void answerMicrophones(Texts list) {
        answerList("getMicrophones", std::move(list), &NativeUtils::didFinishGetMicrophones);
    }

    // A file of the shared folder; `name` may name a subfolder or the folder above.
    void addSharedFile(const std::string& name) {
        const std::filesystem::path path = sharedFolder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "tone";
    }
    std::string sharedPath(const std::string& name) const { return (sharedFolder / name).string(); }

    static Texts keysOf(const CheckList& checks) {
        Texts keys;
        for (const DeviceCheckObject* check : checks) {
            keys.push_back(check->key);
        }
        return keys;
    }

    int countCalls(const std::string& method) const { return test::countCalls(javaSide, method); }

    engine::Director* director = engine::Director::getInstance();
    DataManager* dataManager = DataManager::getInstance();
    SettingManager* settings = SettingManager::getInstance();
    test::AppTestEnvironment environment;
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
    std::filesystem::path root = environment.getRoot();
    std::filesystem::path sharedFolder = root / "shared";
};
