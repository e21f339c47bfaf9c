#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/LanguageManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"

// Takes over the one reference that a model object's `create` hands to its caller.
template <typename T>
engine::RefPtr<T> adopt(T* object) {
    engine::RefPtr<T> held(object);
    if (object) {
        object->release();
    }
    return held;
}

// A running scene on a fresh engine with the shipped assets and English texts, settings in a
// folder of the test's own, and a Java side that answers nothing.
class RowsFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setVisibleRect({}, {640, 1136});
        engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        folder =
            std::filesystem::path(testing::TempDir()) /
            ("rows-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::UserDefault::getInstance()->reload();
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(&javaSide);
        engine::Application::setCurrentLanguageCode("en");
        LanguageManager::resetForTesting();
        LanguageManager::preload();

        scene = engine::Scene::create();
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        step(0);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        LanguageManager::resetForTesting();
        java::setJavaSide(previousJavaSide);
        std::filesystem::remove_all(folder);
        engine::UserDefault::getInstance()->reload();
    }

    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }

    // A finger put down and lifted at one world point.
    static void tap(engine::Vec2 point) {
        engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, point);
        dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, point);
    }

    // The world point of a node's anchor, which is the centre of sprites and labels.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        return node->convertToWorldSpace(node->getAnchorPointInPoints());
    }

    // The asset path of the sprite's image: its full path without the assets folder.
    static std::string imageOf(const engine::Sprite* sprite) {
        const std::string prefix = std::string(SELFTEST_ASSETS_DIR) + "/";
        const std::string& path = sprite->getTexturePath();
        return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
    }

    // The first sprite under `root` whose image path contains `name`, or null.
    static engine::Sprite* findSprite(engine::Node* root, const std::string& name) {
        return static_cast<engine::Sprite*>(root->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && node != root &&
                   sprite->getTexturePath().find(name) != std::string::npos;
        }));
    }

    // The first label under `root` that shows `text`, or null.
    static engine::Label* findLabel(engine::Node* root, const std::string& text) {
        return static_cast<engine::Label*>(root->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }));
    }

    static constexpr int TOUCH_ID = 1;

    std::filesystem::path folder;
    java::RecordingJavaSide javaSide;
    java::JavaSide* previousJavaSide = nullptr;
    engine::Scene* scene = nullptr;
};
