#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

// A running scene on a fresh engine that reads the app's shipped assets, with a catcher
// behind everything that counts the touches no widget swallowed.
class WidgetFixture : public testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::FileUtils::getInstance()->setAssetsPath(SELFTEST_ASSETS_DIR);
        scene = engine::Scene::create();
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        director->step(0);

        engine::Node* catcher = engine::Node::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        scene->addChild(catcher, CATCHER_Z_ORDER);
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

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

    static void step(float seconds) { engine::Director::getInstance()->step(seconds); }

    // The first sprite under `root` whose image path contains `name`.
    static engine::Sprite* findSprite(engine::Node* root, const std::string& name) {
        return static_cast<engine::Sprite*>(root->findNode([&](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->getTexturePath().find(name) != std::string::npos;
        }));
    }

    static constexpr int CATCHER_Z_ORDER = -10;
    static constexpr int TOUCH_ID = 1;

    engine::Scene* scene = nullptr;
    int touchesBelow = 0;
};
