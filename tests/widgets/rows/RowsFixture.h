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
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/CheckObjects.h"
#include "tests/support/SceneSteps.h"

using test::adopt;
using test::findLabel;
using test::findSprite;
using test::step;
using test::tap;
using test::tapNode;
using test::worldCentre;

// A running scene in the app's first state on a 640 x 1136 display, with the shipped assets and
// English texts, settings in a folder of the test's own, and a Java side that answers nothing.
class RowsFixture : public testing::Test {
protected:
    void SetUp() override {
        LanguageManager::preload();

        scene = engine::Scene::create();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        step(0);
    }
    void TearDown() override { environment.reset(); }

    // The asset path of the sprite's image: its full path without the assets folder.
    static std::string imageOf(const engine::Sprite* sprite) {
        const std::string prefix = std::string(SELFTEST_ASSETS_DIR) + "/";
        const std::string& path = sprite->getTexturePath();
        return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
    }

    test::AppTestEnvironment environment{engine::Size{640, 1136}};
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
    std::filesystem::path folder = environment.getRoot();
    engine::Scene* scene = nullptr;
};
