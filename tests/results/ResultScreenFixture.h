/*
 * Prepares the app for tests of the result screens and gives them short ways to show a screen,
 * find its code and read the history files it wrote. SetUp fixes the time zone and the run's times
 * and replaces the HTTP client and service address state that TearDown puts back, so both must run
 * around a test. A test builds checks with makeChecks, passes them to showResult and then looks at
 * the returned screen, the scripted client's requests or the history folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseViewController.h"
#include "core/HistoryObject.h"
#include "platform/engine/Scene.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ScriptedHttpClient.h"
#include "results/APIManager.h"
#include "results/QRDrawNode.h"
#include "results/ResultViewController.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SceneSteps.h"
#include "widgets/ZyIndicator.h"

using CheckList = engine::RefVector<DeviceCheckObject>;
using test::answer;
using test::setTimeZone;

// The link the screen shows until the service gives one: the maker's site with this phone's id.
inline constexpr const char* DEFAULT_LINK =
    "https://www.quillfen.example/plovex/home?deviceId=0000000000000000";
inline constexpr const char* SERVICE_ADDRESS = "https://api.quillfen.example/phoneapi/add";

// The app on a simulated phone at UTC+7 whose run ended at 14:05:09 on 3 July 2026 after 95 s,
// a scripted HTTP client answering through the engine's queue, and a recording screen under
// the screen that a test shows.
class ResultScreenFixture : public AppFixture {
protected:
    void SetUp() override {
        // Comes first because the lines below use members that the base fixture provides, such as
        // dataManager and settings.
        AppFixture::SetUp();
        LanguageManager::preload();
        // The value is copied, since the pointer from getenv may not survive the setenv call in
        // setTimeZone. An unset variable leaves previousZone empty, which TearDown tells apart
        // from an empty value.
        if (const char* zone = std::getenv("TZ")) {
            previousZone = zone;
        }
        // POSIX counts offsets westward, so -7 here means seven hours ahead of UTC.
        setTimeZone("<+07>-7");
        std::tm end{};
        end.tm_year = 2026 - 1900;
        // Months count from 0, so 6 is July.
        end.tm_mon = 6;
        end.tm_mday = 3;
        end.tm_hour = 7;
        end.tm_min = 5;
        end.tm_sec = 9;
        // timegm reads the fields as UTC: 07:05:09 there is 14:05:09 at UTC+7. The start, 95
        // seconds earlier, is 14:03:34 local time.
        dataManager->autoTestEndTime = timegm(&end);
        dataManager->autoTestStartTime = dataManager->autoTestEndTime - 95;
        previousClient = http::getHttpClient();
        http::setHttpClient(&client);
        previousServiceAddress = settings->resultServiceAddress;
    }

    void TearDown() override {
        // Requests are stopped while the scripted client is still installed. The previous client
        // must be back before this fixture's own client is destroyed.
        APIManager::getInstance()->stopRequest();
        http::setHttpClient(previousClient);
        settings->resultServiceAddress = previousServiceAddress;
        if (previousZone) {
            setTimeZone(previousZone->c_str());
        } else {
            unsetenv("TZ");
            tzset();
        }
        AppFixture::TearDown();
    }

    // Pushes the screen that `create` makes over the recording screen, which alone stays of
    // earlier screens, and lets it enter. Null when it cannot be made.
    template <typename Screen, typename Factory>
    Screen* showOverRecordingScreen(Factory create) {
        // With no scene yet, the recording screen becomes the root. Later calls pop back to that
        // root, so a test can show several screens in turn without stacking them.
        if (director->getSceneCount() == 0) {
            showRecordingScreen();
        } else {
            director->popToRootScene();
            test::step(0);
        }
        engine::Scene* scene = create();
        if (!scene) {
            return nullptr;
        }
        director->pushScene(scene);
        test::step(0);
        // A scene whose screen is of another type also gives null, so a test should check the
        // result before using it.
        return dynamic_cast<Screen*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
    }

    ResultViewController* showResult(CheckList list, HistoryObject* record = nullptr) {
        return showOverRecordingScreen<ResultViewController>(
            [&] { return ResultViewController::createScene(std::move(list), record); });
    }

    template <typename Screen>
    static Screen* currentScreen() {
        return dynamic_cast<Screen*>(BaseViewController::getCurrentScreen());
    }

    static QRDrawNode* code(engine::Node* screen) { return test::findIn<QRDrawNode>(screen); }
    // The spinner over the code.
    static ZyIndicator* codeSpinner(engine::Node* screen) {
        // The spinner is looked for under the code's parent. The screen must therefore contain a
        // QRDrawNode, because the result of the search is used without a null check.
        return test::findIn<ZyIndicator>(code(screen)->getParent());
    }

    CheckList makeChecks(const std::vector<std::pair<ENUM_DEVICE_CHECK_INDEX, std::string>>& keys) {
        CheckList list;
        for (const auto& [type, key] : keys) {
            // The check is already in the list when its key and title are set; both get the same
            // text, so a test can recognise it by either.
            DeviceCheckObject* check = test::addCheck(list, type);
            check->key = key;
            check->title = key;
        }
        return list;
    }

    std::filesystem::path historyFolder() const { return environment.getRoot() / "history"; }
    // The names come in no particular order, and the iterator throws if the folder does not exist.
    std::vector<std::string> historyFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(historyFolder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    std::string readHistory(const std::string& name) const {
        std::ifstream file(historyFolder() / name, std::ios::binary);
        // The marker text tells a file that cannot be opened from an empty one.
        return file ? std::string(std::istreambuf_iterator<char>(file), {}) : "<missing>";
    }
    int historyWrites() const { return test::countCalls(*phone, "writeTextToHistory"); }

    // Answers go through the director's queue, so a test has to step a frame before the screen
    // sees them.
    http::ScriptedHttpClient client{[](std::function<void()> task) {
        engine::Director::getInstance()->performOnMainThread(std::move(task));
    }};

private:
    http::HttpClient* previousClient = nullptr;
    std::string previousServiceAddress;
    std::optional<std::string> previousZone;
};
