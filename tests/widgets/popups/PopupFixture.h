#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/engine/ui/Button.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"

// A plain screen for the boxes to sit on. It counts the touches that reach it past them.
class HostScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<HostScreen>(nullptr, false); }

    int touchesReached = 0;
};

// A fresh engine on the shipped assets, the data manager, translations and audio stand-in
// reset, user defaults in a new writable folder (so the sound switch starts unset), no banner,
// and a Java side that answers everything with nothing.
class PopupFixture : public testing::Test {
protected:
    void SetUp() override {
        resetState();
        engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        folder = std::filesystem::path(testing::TempDir()) /
                 ("popups-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::UserDefault::getInstance()->reload();
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(&javaSide);
    }
    void TearDown() override {
        resetState();
        java::setJavaSide(previousJavaSide);
        engine::UserDefault::getInstance()->reload();
        std::filesystem::remove_all(folder);
    }

    static void resetState() {
        engine::Director::getInstance()->reset();
        DataManager::getInstance()->resetForTesting();
        LanguageManager::resetForTesting();
        audio::AudioEngine::reset();
        NativeUtils::bannerHeight = 0;
        SettingManager::getInstance()->isAdsEnabled = true;
        SettingManager::getInstance()->isAdsShown = true;
    }

    // A new screen on top of the stack (the only one when the stack is empty), entered.
    static HostScreen* pushScreen() {
        engine::Scene* scene = HostScreen::createScene();
        if (!scene) {
            return nullptr;
        }
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->pushScene(scene);
        } else {
            director->runWithScene(scene);
        }
        step(0);
        auto* screen =
            static_cast<HostScreen*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [screen](engine::Touch*, engine::Event*) {
            ++screen->touchesReached;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
        return screen;
    }

    static void popScreen() {
        engine::Director::getInstance()->popScene();
        step(0);
    }

    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }

    static void tap(engine::Vec2 point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, point);
        dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, point);
    }

    // The world point of a node's anchor: a button's and a label's centre.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2());
    }

    // The button under `root` drawn with the image whose path ends in `image`.
    static engine::ui::Button* findButton(engine::Node* root, const std::string& image) {
        return static_cast<engine::ui::Button*>(root->findNode([&](engine::Node* node) {
            auto* button = dynamic_cast<engine::ui::Button*>(node);
            return button && button->findNode([&](engine::Node* part) {
                auto* sprite = dynamic_cast<engine::Sprite*>(part);
                return sprite && sprite->getTexturePath().ends_with(image);
            });
        }));
    }

    // The sprite under `root` drawn with the image whose path ends in `image`.
    static engine::Sprite* findSprite(engine::Node* root, const std::string& image) {
        return static_cast<engine::Sprite*>(root->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->getTexturePath().ends_with(image);
        }));
    }

    // The label under `root` that shows exactly `text`.
    static engine::Label* findLabel(engine::Node* root, const std::string& text) {
        return static_cast<engine::Label*>(root->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }));
    }

    static int countNodes(engine::Node* root, const std::function<bool(engine::Node*)>& accept) {
        int count = accept(root) ? 1 : 0;
        for (engine::Node* child : root->getChildren()) {
            count += countNodes(child, accept);
        }
        return count;
    }

    // Whether the tap sound's gate ran: a switch that was never set is stored as on by it.
    static bool hasClicked() {
        return engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY) != 0;
    }

    static constexpr int TOUCH_ID = 1;
    static constexpr const char* SOUND_STATUS_KEY = "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX";

    std::filesystem::path folder;
    java::RecordingJavaSide javaSide;
    java::JavaSide* previousJavaSide = nullptr;
};
