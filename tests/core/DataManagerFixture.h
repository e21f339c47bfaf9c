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

using CheckList = engine::RefVector<DeviceCheckObject>;

// Appends a new check of that kind; the list holds the only reference.
inline DeviceCheckObject* addCheck(CheckList& checks, ENUM_DEVICE_CHECK_INDEX type) {
    DeviceCheckObject* check = DeviceCheckObject::create(type);
    checks.pushBack(check);
    check->release();
    return check;
}

// A new holder of the test's audio passes, owned by the handle.
inline engine::RefPtr<DeviceCheckObject> makeAudioResults() {
    DeviceCheckObject* holder = DeviceCheckObject::create(DEVICE_CHECK_AUDIO_RESULTS);
    engine::RefPtr<DeviceCheckObject> owner(holder);
    holder->release();
    return owner;
}

// A fresh director and data manager, the options at their build defaults and a recording Java
// side that answers every query with false until a test says otherwise.
class DataManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        dataManager->resetForTesting();
        settings->isGuidedMode = true;
        settings->isSequenceMode = false;
        previousJavaSide = java::getJavaSide();
        java::setJavaSide(&javaSide);
    }
    void TearDown() override {
        director->reset();
        dataManager->resetForTesting();
        java::setJavaSide(previousJavaSide);
        settings->isGuidedMode = true;
        settings->isSequenceMode = false;
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
    }

    // Answers the Java side's capability query of that name.
    void answer(const char* query, bool value) { javaSide.setAnswer(query, "()Z", value); }

    int countCalls(const char* method) const {
        int count = 0;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            count += call.method == method ? 1 : 0;
        }
        return count;
    }

    engine::Director* director = engine::Director::getInstance();
    DataManager* dataManager = DataManager::getInstance();
    SettingManager* settings = SettingManager::getInstance();
    java::RecordingJavaSide javaSide;
    java::JavaSide* previousJavaSide = nullptr;
};
