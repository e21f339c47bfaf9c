#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"

// One screen on a fresh stepped engine: a 640 x 1136 display at 320 dots per inch without a
// banner strip, the shipped assets and English texts, settings in a folder of the test's own,
// the data manager in its first state and a Java side that answers only what a test scripts.
class ScreenFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setVisibleRect({}, DISPLAY_SIZE);
        engine::Device::setDPI(DISPLAY_DPI);
        ads::AdPlugin::reset();
        NativeUtils::bannerHeight = 0;
        engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        // Named after the suite and the test, since ctest runs tests side by side.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(testing::TempDir()) /
                 (std::string(test->test_suite_name()) + "-" + test->name());
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::UserDefault::getInstance()->reload();
        DataManager::getInstance()->resetForTesting();
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(&javaSide);
        engine::Application::setCurrentLanguageCode("en");
        engine::Application::clearOpenedURLs();
        LanguageManager::resetForTesting();
        LanguageManager::preload();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        LanguageManager::resetForTesting();
        DataManager::getInstance()->resetForTesting();
        ads::AdPlugin::reset();
        engine::Application::clearOpenedURLs();
        java::setJavaSide(previousJavaSide);
        engine::UserDefault::getInstance()->reload();
        std::filesystem::remove_all(folder);
    }

    // Runs the scene as the only one and lets its screen enter.
    static void runScene(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        step(0);
    }

    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }

    // Steps whole frames until the engine's clock reaches the time, in seconds since reset.
    static void stepUntil(double time) {
        engine::Director* director = engine::Director::getInstance();
        while (director->getTotalTime() + FRAME / 2 < time) {
            director->step(FRAME);
        }
    }

    // A finger put down and lifted at one world point.
    static void tap(engine::Vec2 point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, point);
        dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, point);
    }

    // The world point of a node's content centre.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }

    // The first label under `root` that shows `text`, or null.
    static engine::Label* findLabel(engine::Node* root, const std::string& text) {
        return static_cast<engine::Label*>(root->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }));
    }

    // The first sprite under `root` whose image is the asset, from whichever assets folder, or
    // null.
    static engine::Sprite* findSprite(engine::Node* root, const std::string& image) {
        const std::string path = "/" + image;
        return static_cast<engine::Sprite*>(root->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->getTexturePath().ends_with(path);
        }));
    }

    int countJavaCalls(const std::string& method) const {
        int count = 0;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            count += call.method == method ? 1 : 0;
        }
        return count;
    }

    static constexpr engine::Size DISPLAY_SIZE{640, 1136};
    static constexpr int DISPLAY_DPI = 320;
    static constexpr float FRAME = 1.0f / 60;
    static constexpr int TOUCH_ID = 1;

    std::filesystem::path folder;
    java::RecordingJavaSide javaSide;
    java::JavaSide* previousJavaSide = nullptr;
};
