#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/SceneSteps.h"

using test::findIn;
using test::findSprite;
using test::hasClicked;
using test::now;
using test::runFor;
using test::step;
using test::tap;
using test::touch;

// A plain screen, as every screen is made: in its own scene with the screen tag.
class KitScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<KitScreen>(nullptr, false); }
};

// The app's first state on a 640 x 1136 display with no banner, the ads on, a first launch's
// settings in a folder of the test's own, and a recording Java side.
class KitFixture : public testing::Test {
protected:
    void SetUp() override { resetAds(); }
    void TearDown() override {
        environment.reset();
        resetAds();
    }

    // A banner strip of that height under every widget made from now on.
    static void showBanner(float height) { NativeUtils::bannerHeight = height; }

    // A new screen as the only scene, entered.
    static BaseViewController* runScreen() {
        engine::Scene* scene = KitScreen::createScene();
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->runWithScene(scene);
        step(0);
        return screenOf(scene);
    }
    // A new screen pushed over the current one, entered.
    static BaseViewController* pushScreen() {
        engine::Scene* scene = KitScreen::createScene();
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(scene);
        step(0);
        return screenOf(scene);
    }
    static BaseViewController* screenOf(engine::Scene* scene) {
        return dynamic_cast<BaseViewController*>(
            scene->getChildByTag(BaseViewController::SCREEN_TAG));
    }

    // Counts in touchesBelow the touches that nothing in front of `parent`'s children took.
    void catchTouchesBelow(engine::Node* parent) {
        engine::Node* catcher = engine::Node::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        parent->addChild(catcher, CATCHER_Z_ORDER);
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(listener, catcher);
    }

    static constexpr int CATCHER_Z_ORDER = -10;

    test::AppTestEnvironment environment{engine::Size{640, 1136}};
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
    std::filesystem::path folder = environment.getRoot();
    int touchesBelow = 0;

private:
    static void resetAds() {
        NativeUtils::bannerHeight = 0;
        NativeUtils::isShowRequested = {};
        NativeUtils::isCachePending = {};
        SettingManager* settings = SettingManager::getInstance();
        settings->isAdsEnabled = true;
        settings->isAdsShown = true;
        settings->isPortIndexShown = false;
    }
};
