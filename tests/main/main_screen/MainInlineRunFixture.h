#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LanguageManager.h"
#include "main/MainViewController.h"
#include "platform/engine/ui/Button.h"
#include "tests/main/main_screen/MainScreenFixture.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/ZyPopup.h"

// Outside guided mode the dashboard runs the checks itself; a finished run stays there.
class MainInlineRunFixture : public MainScreenFixture {
protected:
    using Calls = std::vector<std::string>;

    // What the dashboard's prompt offers for the inline check.
    enum class Hint { NONE, FAIL_ONLY, PASS_AND_FAIL };

    static constexpr const char* FAIL_IMAGE = "icos/ico_check_failed.png";
    static constexpr const char* PASS_IMAGE = "icos/ico_check_passed.png";
    static constexpr const char* NOTICE_CANCEL_IMAGE = "ZyPopup/zypopupCancel.png";

    void SetUp() override {
        MainScreenFixture::SetUp();
        settings->isGuidedMode = false;
        settings->isResultHistoryEnabled = false;
    }

    static std::string translate(const char* key) { return LanguageManager::getTranslation(key); }

    static engine::ui::Button* findButton(engine::Node* root, std::string_view image) {
        return static_cast<engine::ui::Button*>(root->findNode([image](engine::Node* node) {
            auto* button = dynamic_cast<engine::ui::Button*>(node);
            return button && button->findNode([image](engine::Node* part) {
                auto* sprite = dynamic_cast<engine::Sprite*>(part);
                return sprite && sprite->getTexturePath().ends_with(image);
            });
        }));
    }

    // A JSON request of checks with their time limits in seconds, and the checks that count as
    // supported whatever the catalogue says.
    static std::string jsonRequest(const std::vector<std::pair<std::string, int>>& checks,
                                   const std::vector<std::string>& supported = {}) {
        std::string text = R"({"requests": [)";
        const char* separator = "";
        for (const auto& [key, seconds] : checks) {
            text += separator;
            text += R"({"headerKey": ")" + key + R"(", "functionDescription": ")" + key +
                    R"(", "timeout": ")" + std::to_string(seconds) + R"("})";
            separator = ", ";
        }
        text += R"(], "supported-features": [)";
        separator = "";
        for (const std::string& key : supported) {
            text += separator + ("\"" + key + "\"");
            separator = ", ";
        }
        return text + "]}";
    }

    // Starts a run of the request and lets it reach its first check; the log then holds what
    // the check's start did.
    MainViewController* startRun(const std::string& request,
                                 const std::string& fileName = "testList.txt") {
        MainViewController* main = showDashboard(request, fileName);
        if (main) {
            startAgain(main);
        }
        return main;
    }

    // A new run of the request file as it is now.
    void startAgain(MainViewController* main) {
        main->startAutoTest(true);
        log->take();
        letTheRunGoOn();
    }

    // The switches the app made on the phone since the last look: detectors, permissions,
    // radios, calls, volume and sounds, in order.
    Calls takeSwitches() {
        Calls found;
        for (std::string& entry : log->take()) {
            for (const char* kind :
                 {"java set", "java enable", "java connectToWifi", "java callTheNumber",
                  "java startSoundOnEarphone", "java stopSoundOnEarphone", "audio play"}) {
                if (entry.starts_with(kind)) {
                    found.push_back(std::move(entry));
                    break;
                }
            }
        }
        return found;
    }

    static void runQueue() { test::step(0); }

    // The prompt's form, and whether it shows the translation of `key`.
    static Hint getHint() {
        AutoTestPopup* popup = AutoTestPopup::getInstance();
        if (!popup->isShowing) {
            return Hint::NONE;
        }
        const engine::ui::Button* pass = findButton(popup, PASS_IMAGE);
        return pass && pass->isVisible() ? Hint::PASS_AND_FAIL : Hint::FAIL_ONLY;
    }
    static bool isHintShown(const char* key) {
        AutoTestPopup* popup = AutoTestPopup::getInstance();
        return popup->isShowing && test::findShownLabel(popup, translate(key));
    }
    // The notice that asks for the headset to come out or go in.
    static bool isNoticeShown(const char* key) {
        ZyPopup* popup = ZyPopup::getInstance();
        return popup->isShowing && test::findShownLabel(popup, translate(key));
    }

    static bool isCountdownScheduled(const MainViewController* main) {
        return main->isScheduled(engine::timerSelector(&MainViewController::updateAutoTestTimer));
    }

    static ENUM_DEVICE_CHECK_STATE stateOf(const MainViewController* main) {
        return main->currentCheck ? main->currentCheck->state : DEVICE_CHECK_STATE_UNTESTED;
    }
};
