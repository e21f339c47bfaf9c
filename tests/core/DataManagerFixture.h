#pragma once

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/CheckObjects.h"

using CheckList = engine::RefVector<DeviceCheckObject>;

using test::addCheck;

// A new holder of the test's audio passes, owned by the handle.
inline engine::RefPtr<DeviceCheckObject> makeAudioResults() {
    return test::adopt(DeviceCheckObject::create(DEVICE_CHECK_AUDIO_RESULTS));
}

// The app's first state with the options at their build defaults and a recording Java side
// that answers every query with false until a test says otherwise.
class DataManagerFixture : public ::testing::Test {
protected:
    void SetUp() override { restoreOptions(); }
    void TearDown() override {
        environment.reset();
        restoreOptions();
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
    }

    void restoreOptions() {
        settings->isGuidedMode = true;
        settings->isSequenceMode = false;
    }

    // Answers the Java side's capability query of that name.
    void answer(const char* query, bool value) { javaSide.setAnswer(query, "()Z", value); }

    int countCalls(const char* method) const { return test::countCalls(javaSide, method); }

    engine::Director* director = engine::Director::getInstance();
    DataManager* dataManager = DataManager::getInstance();
    SettingManager* settings = SettingManager::getInstance();
    test::AppTestEnvironment environment;
    java::RecordingJavaSide& javaSide = environment.getJavaSide();
};
