#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "core/BaseViewController.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Types.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/SceneSteps.h"

using test::contentCentre;
using test::findLabel;
using test::findShownLabel;
using test::findSprite;
using test::FRAME;
using test::isAsset;
using test::step;
using test::stepFor;
using test::stepUntil;
using test::tap;
using test::tapNode;
using test::TOUCH_ID;
using test::worldCentre;

// One screen on a fresh stepped engine, where every screen's test starts: the 640 x 1136
// design display at 320 dots per inch without a banner strip, the shipped assets and English
// texts, settings in a folder of the test's own, the data manager, audio and ads in their first
// state, and a Java side that records every call and answers only what a test scripts.
class ScreenFixture : public testing::Test {
protected:
    void SetUp() override { startFresh(); }
    void TearDown() override { engine::Application::clearOpenedURLs(); }

    // The engine, the managers, audio and ads as a new process has them, on the display, with
    // the English texts loaded again.
    void startFresh() const {
        environment.reset();
        engine::Device::setDPI(DISPLAY_DPI);
        NativeUtils::bannerHeight = 0;
        NativeUtils::isShowRequested = {};
        NativeUtils::isCachePending = {};
        engine::Application::clearOpenedURLs();
        LanguageManager::preload();
    }

    // Runs the scene as the only one and lets its screen enter.
    static void runScene(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        step(0);
    }

    // The screen that the scene holds, when it is a `Screen`; else null.
    template <typename Screen>
    static Screen* screenOf(engine::Scene* scene) {
        return dynamic_cast<Screen*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
    }

    // How many calls of that method the app has made to the Java side.
    int countJavaCalls(std::string_view method) const { return test::countCalls(javaSide, method); }

    static constexpr engine::Size DISPLAY_SIZE{640, 1136};
    static constexpr int DISPLAY_DPI = 320;

    test::AppTestEnvironment environment{DISPLAY_SIZE};
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
    // The test's own writable folder, where the app keeps its settings and files; removed
    // with the test.
    const std::filesystem::path folder = environment.getWritableFolder();
};
