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
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/SceneSteps.h"

using test::findLabel;
using test::findSprite;
using test::hasClicked;
using test::step;
using test::tap;
using test::tapNode;
using test::TOUCH_ID;
using test::worldCentre;

// A plain screen for the boxes to sit on. It counts the touches that reach it past them.
class HostScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<HostScreen>(nullptr, false); }

    int touchesReached = 0;
};

// The app's first state on its shipped assets, user defaults in a new writable folder (so the
// sound switch starts unset), no banner, and a Java side that answers everything with nothing.
class PopupFixture : public testing::Test {
protected:
    void SetUp() override { resetState(); }
    void TearDown() override { resetState(); }

    void resetState() const {
        environment.reset();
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

    static int countNodes(engine::Node* root, const std::function<bool(engine::Node*)>& accept) {
        int count = accept(root) ? 1 : 0;
        for (engine::Node* child : root->getChildren()) {
            count += countNodes(child, accept);
        }
        return count;
    }

    test::AppTestEnvironment environment;
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
    std::filesystem::path folder = environment.getRoot();
};
