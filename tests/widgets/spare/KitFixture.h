#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// True once a click has gone through the sound switch, which stores the switch on first use.
inline bool hasClicked() {
    return engine::UserDefault::getInstance()->getIntegerForKey(
               "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX", 0) != 0;
}

// A plain screen, as every screen is made: in its own scene with the screen tag.
class KitScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<KitScreen>(nullptr, false); }
};

// A fresh engine on the shipped assets with a 640 x 1136 display and no banner, the data
// manager and the ad plugin reset, a first launch's settings in a folder of the test's own,
// the audio engine and a recording Java side.
class KitFixture : public testing::Test {
protected:
    void SetUp() override {
        startEngine();
        folder = std::filesystem::path(testing::TempDir()) /
                 ("widget-kit-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::UserDefault::getInstance()->reload();
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(&javaSide);
    }
    void TearDown() override {
        startEngine();
        java::setJavaSide(previousJavaSide);
        engine::UserDefault::getInstance()->reload();
        std::filesystem::remove_all(folder);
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

    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }
    // Frames of 1/100 s, so that times land on whole frames.
    static void runFor(float seconds) {
        const int frames = static_cast<int>(seconds * FRAMES_PER_SECOND + 0.5f);
        for (int frame = 0; frame < frames; ++frame) {
            step(1.0f / FRAMES_PER_SECOND);
        }
    }
    static double now() { return engine::Director::getInstance()->getTotalTime(); }

    // A finger put down at `down` and lifted at `up`, in world points.
    static void touch(engine::Vec2 down, engine::Vec2 up) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, down);
        if (up != down) {
            dispatcher->injectTouch(engine::TouchPhase::MOVED, TOUCH_ID, up);
        }
        dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, up);
    }
    static void tap(engine::Vec2 point) { touch(point, point); }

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

    // The first node of that type under `root`, depth first, `root` included.
    template <typename T>
    static T* findIn(engine::Node* root) {
        return static_cast<T*>(
            root->findNode([](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; }));
    }

    // The first sprite under `root` whose image path contains `name`.
    static engine::Sprite* findSprite(engine::Node* root, const std::string& name) {
        return static_cast<engine::Sprite*>(root->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->getTexturePath().find(name) != std::string::npos;
        }));
    }

    static constexpr int TOUCH_ID = 1;
    static constexpr int CATCHER_Z_ORDER = -10;
    static constexpr int FRAMES_PER_SECOND = 100;

    std::filesystem::path folder;
    int touchesBelow = 0;
    java::RecordingJavaSide javaSide;
    java::JavaSide* previousJavaSide = nullptr;

private:
    static void startEngine() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setVisibleRect(engine::Vec2(), {640, 1136});
        DataManager::getInstance()->resetForTesting();
        ads::AdPlugin::reset();
        audio::AudioEngine::reset();
        NativeUtils::bannerHeight = 0;
        NativeUtils::isShowRequested = {};
        NativeUtils::isCachePending = {};
        SettingManager* settings = SettingManager::getInstance();
        settings->isAdsEnabled = true;
        settings->isAdsShown = true;
        settings->isPortIndexShown = false;
    }
};
