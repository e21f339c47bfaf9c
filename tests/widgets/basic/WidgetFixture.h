/*
 * Gives the widget tests a scene that is already running before a widget is added. Derived
 * fixtures call this SetUp first and then add their widgets to the scene. A touch that a widget
 * lets through reaches the catcher and raises touchesBelow, which tests set back to 0 when they
 * count more than once.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/SceneSteps.h"

using test::findSprite;
using test::step;
using test::tap;
using test::touch;
using test::TOUCH_ID;

// A running scene in the app's first state on its shipped assets, with a catcher behind
// everything that counts the touches no widget swallowed.
class WidgetFixture : public testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        ASSERT_NE(scene, nullptr);
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(scene);
        // A step of no time lets the director take up the scene without moving any timer on.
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

    static constexpr int CATCHER_Z_ORDER = -10;

    // As a member it is built before SetUp runs and destroyed after TearDown.
    test::AppTestEnvironment environment;
    engine::Scene* scene = nullptr;
    int touchesBelow = 0;
};
