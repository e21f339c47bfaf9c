#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "tests/results/ResultHandOverFixture.h"
#include "tests/results/ResultTestSupport.h"
#include "tests/support/CheckObjects.h"
#include "tests/support/SceneSteps.h"
#include "widgets/ZyPopup.h"

using CheckList = engine::RefVector<DeviceCheckObject>;
using test::answer;
using test::failure;
// Every test that reads a time sets its own zone.
using test::setTimeZone;

// A plain screen for the message boxes to sit on.
class HostScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<HostScreen>(nullptr, false); }
};

// The hand-over's start with one screen running.
class SubmissionFixture : public ResultHandOverFixture {
protected:
    void SetUp() override {
        ResultHandOverFixture::SetUp();
        engine::Director::getInstance()->runWithScene(HostScreen::createScene());
        step();
    }

    // One frame: queued answers arrive.
    static void step() { engine::Director::getInstance()->step(0); }

    void writeShared(const std::string& name, const std::string& text) {
        std::ofstream(root / "shared" / name, std::ios::binary) << text;
    }

    static DeviceCheckObject* addCheck(
        CheckList& checks, ENUM_DEVICE_CHECK_INDEX type, const std::string& key,
        ENUM_DEVICE_CHECK_STATE state = DEVICE_CHECK_STATE_UNTESTED) {
        DeviceCheckObject* check = test::addCheck(checks, type);
        check->key = key;
        check->title = key;
        check->state = state;
        return check;
    }

    // Whether the message box shows, with a label of exactly that text.
    static bool isBoxShowing(const std::string& title, const std::string& message) {
        ZyPopup* box = ZyPopup::getInstance();
        return box->isShowing && hasLabel(box, title) && hasLabel(box, message);
    }
    static bool hasLabel(engine::Node* root, const std::string& text) {
        return test::findLabel(root, text) != nullptr;
    }
};
