/*
 * Checks the state a new device check starts in and how its state decides whether it counts as
 * finished or over. The first test handles the raw pointer from create itself and releases it by
 * hand, because it asserts the reference count. The second keeps one object alive through
 * makeCheck and changes its state row by row.
 */
#include "core/DeviceCheckObject.h"

#include <gtest/gtest.h>

#include "platform/engine/RefPtr.h"

namespace {

// Takes over the reference that create hands to its caller.
engine::RefPtr<DeviceCheckObject> makeCheck(ENUM_DEVICE_CHECK_INDEX type) {
    DeviceCheckObject* check = DeviceCheckObject::create(type);
    // owner has to take its own reference before the release below. The count goes from 1 to 2 and
    // back to 1; releasing first would drop it to 0 and leave owner with a deleted object.
    engine::RefPtr<DeviceCheckObject> owner(check);
    check->release();
    return owner;
}

TEST(DeviceCheckObjectTest, StartsUntestedAndEmptyWhateverItsKind) {
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_NONE, DEVICE_CHECK_GPS, DEVICE_CHECK_LCD, DEVICE_CHECK_CAMERA,
          DEVICE_CHECK_AUDIO_RESULTS, DEVICE_CHECK_COMPLETE}) {
        SCOPED_TRACE(type);
        DeviceCheckObject* check = DeviceCheckObject::create(type);
        // A null result ends the test here, before the lines below read through the pointer.
        ASSERT_NE(check, nullptr);
        // The caller owns the only reference; nothing waits for the end of the frame.
        EXPECT_EQ(check->getReferenceCount(), 1u);
        EXPECT_FALSE(engine::AutoreleasePool::getInstance().contains(check));
        EXPECT_EQ(check->type, type);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(check->key, "");
        EXPECT_EQ(check->title, "");
        EXPECT_EQ(check->resultText, "");
        EXPECT_FALSE(check->isNotSupported);
        EXPECT_FALSE(check->isLocationReceived);
        EXPECT_FALSE(check->isCallAdvance);
        EXPECT_FALSE(check->isLoopbackPassed);
        EXPECT_EQ(check->seconds, 0);
        EXPECT_EQ(check->pickerSeconds, 0);
        EXPECT_EQ(check->initialHeading, 0.0f);
        for (const engine::Color3B& color : check->lcdColors) {
            EXPECT_EQ(color, engine::Color3B::BLACK);
        }
        EXPECT_EQ(check->digitizerCellColor, engine::Color3B::BLACK);
        EXPECT_TRUE(check->cameraOptions.empty());
        EXPECT_TRUE(check->optionAnswers.empty());
        check->release();
    }
}

TEST(DeviceCheckObjectTest, OnlySkippedFailedAndPassedAreFinished) {
    // The two answers differ for one state: a check that is not supported is over but not
    // finished. Paused, running and waiting checks are neither, so they still count as open.
    struct Case {
        ENUM_DEVICE_CHECK_STATE state;
        bool finished;
        bool over;
    };
    const Case cases[] = {
        {DEVICE_CHECK_STATE_UNTESTED, false, false},
        {DEVICE_CHECK_STATE_SKIPPED, true, true},
        {DEVICE_CHECK_STATE_FAILED, true, true},
        {DEVICE_CHECK_STATE_PASSED, true, true},
        {DEVICE_CHECK_STATE_NOT_SUPPORTED, false, true},
        {DEVICE_CHECK_STATE_PAUSED, false, false},
        {DEVICE_CHECK_STATE_RESUMED, false, false},
        {DEVICE_CHECK_STATE_RUNNING, false, false},
        {DEVICE_CHECK_STATE_WAITING, false, false},
        {DEVICE_CHECK_STATE_RESTARTED, false, false},
    };
    engine::RefPtr<DeviceCheckObject> check = makeCheck(DEVICE_CHECK_GPS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        check->state = c.state;
        EXPECT_EQ(check->isFinished(), c.finished);
        EXPECT_EQ(check->isOver(), c.over);
    }
}

}  // namespace
