#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"

namespace engine {

// A frame at the director's usual rate.
inline constexpr float FRAME = 1.0f / 60;

// A fresh director running one empty scene, which a first frame has entered; the director is
// reset again after the test.
class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene.get());
        director->step(FRAME);
    }
    void TearDown() override {
        scene.reset();
        director->reset();
    }

    Director* director = Director::getInstance();
    RefPtr<Scene> scene;
};

}  // namespace engine
