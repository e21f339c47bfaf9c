#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"

// One check screen in the middle of a guided automatic test, on a fresh stepped engine: a
// 640 x 1136 display without a banner strip, the shipped assets and English texts, settings in
// a folder of the test's own, the data manager, audio and ads in their first state, and a
// Java side that records every call. The test's list is the start check, the check under test
// and a next check whose stand-in screen shows when the screen under test hands over.
class CheckScreenFixture : public testing::Test {
protected:
    void SetUp() override {
        startFresh();
        engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        // Tests of one name in other suites run beside this one, each in a process of its own.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(testing::TempDir()) /
                 ("check-screen-" + std::string(test->test_suite_name()) + "-" + test->name() +
                  "-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::UserDefault::getInstance()->reload();
        settings->isGuidedMode = true;
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(&javaSide);
        engine::Application::setCurrentLanguageCode("en");
        LanguageManager::resetForTesting();
        LanguageManager::preload();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        LanguageManager::resetForTesting();
        DataManager::getInstance()->resetForTesting();
        settings->isGuidedMode = true;
        settings->isPortIndexShown = false;
        ads::AdPlugin::reset();
        audio::AudioEngine::reset();
        java::setJavaSide(previousJavaSide);
        engine::UserDefault::getInstance()->reload();
        std::filesystem::remove_all(folder);
    }

    // The engine, the data manager, audio and ads as a new process has them.
    static void startFresh() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setVisibleRect({}, engine::Size(640, 1136));
        engine::Device::setDPI(320);
        ads::AdPlugin::reset();
        audio::AudioEngine::reset();
        NativeUtils::bannerHeight = 0;
        NativeUtils::isShowRequested = {};
        NativeUtils::isCachePending = {};
        DataManager::getInstance()->resetForTesting();
    }

    using SceneFactory = engine::Scene* (*)(DeviceCheckObject*);

    // Starts fresh, makes the test's list around a new check of `type` with `seconds`, runs a
    // bare main scene, pushes the check's screen from `factory` over it and lets it enter. Null
    // when the screen cannot be made.
    template <typename Screen>
    Screen* startScreen(ENUM_DEVICE_CHECK_INDEX type, int seconds, SceneFactory factory) {
        startFresh();
        DataManager* dataManager = DataManager::getInstance();
        engine::RefVector<DeviceCheckObject> checks;
        for (const ENUM_DEVICE_CHECK_INDEX kind :
             {DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, type, NEXT_KIND}) {
            DeviceCheckObject* made = DeviceCheckObject::create(kind);
            made->seconds = seconds;
            made->answerSeconds = seconds;
            checks.pushBack(made);
            made->release();
        }
        check = checks[1];
        next = checks[2];
        dataManager->setDeviceChecks(checks);
        dataManager->isAutoTestRunning = true;
        dataManager->nextCheckIndex = 2;
        dataManager->registerDeviceCheckScene(NEXT_KIND, &createNextScreen);
        engine::Director* director = engine::Director::getInstance();
        mainScene = engine::Scene::create();
        director->runWithScene(mainScene);
        step(0);
        engine::Scene* scene = factory(check);
        if (!scene) {
            return nullptr;
        }
        checkScene = scene;
        director->pushScene(scene);
        step(0);
        return dynamic_cast<Screen*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
    }

    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }

    // Steps whole frames for that many seconds of the engine's clock.
    static void stepFor(double seconds) {
        engine::Director* director = engine::Director::getInstance();
        const double end = director->getTotalTime() + seconds;
        while (director->getTotalTime() + FRAME / 2 < end) {
            director->step(FRAME);
        }
    }

    // The next check's stand-in screen runs: the screen under test handed over in a guided
    // test.
    bool isNextScreenShown() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && running != checkScene && running != mainScene;
    }

    // The on-off arguments of every call of the Java detector switch `method`, in order.
    std::vector<bool> switchCalls(const std::string& method) const {
        std::vector<bool> calls;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == method && !call.arguments.empty() &&
                std::holds_alternative<bool>(call.arguments.front())) {
                calls.push_back(std::get<bool>(call.arguments.front()));
            }
        }
        return calls;
    }

    // A finger put down and lifted on the centre of a node.
    static void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 point =
            node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, point);
        dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, point);
    }

    // The first label under `root` that shows `text` and is on stage, or null.
    static engine::Label* findShownLabel(engine::Node* root, const std::string& text) {
        return static_cast<engine::Label*>(root->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text && label->isVisibleOnStage();
        }));
    }

    // The first sprite under `root` whose image is the asset, or null.
    static engine::Sprite* findSprite(engine::Node* root, const std::string& image) {
        const std::string path = std::string(SELFTEST_ASSETS_DIR) + "/" + image;
        return static_cast<engine::Sprite*>(root->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->getTexturePath() == path;
        }));
    }

    static bool isAsset(const std::string& path) {
        return std::filesystem::is_regular_file(std::filesystem::path(SELFTEST_ASSETS_DIR) / path);
    }

    static constexpr ENUM_DEVICE_CHECK_INDEX NEXT_KIND = DEVICE_CHECK_COMPASS;
    static constexpr float FRAME = 1.0f / 60;
    static constexpr int TOUCH_ID = 1;

    SettingManager* settings = SettingManager::getInstance();
    DeviceCheckObject* check = nullptr;
    DeviceCheckObject* next = nullptr;
    engine::Scene* mainScene = nullptr;
    engine::Scene* checkScene = nullptr;
    std::filesystem::path folder;
    java::RecordingJavaSide javaSide;
    java::JavaSide* previousJavaSide = nullptr;

private:
    static engine::Scene* createNextScreen(DeviceCheckObject* /*shown*/) {
        engine::Scene* scene = engine::Scene::create();
        if (scene) {
            scene->addChild(engine::Node::create(), 0, BaseViewController::SCREEN_TAG);
        }
        return scene;
    }
};
