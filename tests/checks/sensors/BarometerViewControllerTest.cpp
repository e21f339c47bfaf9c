/*
 * Sends air pressure readings to the barometer check and follows them to a verdict. The screen
 * stores a reading when it arrives but decides only in a poll that runs every 0.3 s, so the cases
 * place readings between polls and look just before and just after one. In guided mode a gauge
 * appears and the pass waits another 0.3 s for its needle; otherwise the poll passes the check
 * directly. If no usable reading comes, the countdown fails it. There is no separate running
 * phase: the state stays untested until a verdict, unless the check is paused.
 */
#include "checks/sensors/BarometerViewController.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DETECTOR = "setBarometerDetector";
constexpr const char* GAUGE_IMAGE = "images/imgs/img_hint_barometer_bg.png";
constexpr const char* NEEDLE_IMAGE = "images/imgs/img_hint_barometer_arrow.png";

class BarometerViewControllerTest : public CheckScreenFixture {
protected:
    // The mode is set before the screen opens, because the gauge is built for the guided layout
    // only. The call record is cleared before as well, so that it begins with the detector being
    // switched on.
    BarometerViewController* start(int seconds, bool isGuidedMode) {
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        return startScreen<BarometerViewController>(DEVICE_CHECK_BAROMETER, seconds,
                                                    &BarometerViewController::createScene);
    }
};

TEST_F(BarometerViewControllerTest, ZeroThenARealReadingShowsTheGaugeAndPassesAfterTheNeedle) {
    BarometerViewController* shown = start(20, true);
    ASSERT_NE(shown, nullptr);
    engine::Sprite* gauge = findSprite(shown, GAUGE_IMAGE);
    engine::Sprite* needle = findSprite(shown, NEEDLE_IMAGE);
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(needle, nullptr);
    EXPECT_FALSE(gauge->isVisibleOnStage());
    EXPECT_NEAR(needle->getRotation(), -90, 0.01f);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});

    // Zero counts as no reading yet: the polls at 0.3, 0.6 and 0.9 s all see it and none of them
    // acts.
    shown->didUpdateBarometer(0);
    stepFor(1);
    EXPECT_FALSE(gauge->isVisibleOnStage());
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    shown->didUpdateBarometer(1013.2f);
    step(FRAME);
    // One frame is enough: the gauge does not wait for the poll that decides the pass.
    EXPECT_TRUE(gauge->isVisibleOnStage());
    EXPECT_TRUE(needle->isVisibleOnStage());
    // The next poll comes at 1.2 s and schedules the pass 0.3 s later.
    stepFor(0.4);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(0.2);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // The needle turns one degree per unit from its rest at -90: 1013.2 - 90 = 923.2, more than
    // two full turns, which the rotation keeps without wrapping.
    EXPECT_NEAR(needle->getRotation(), 1013.2f - 90, 0.5f);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(BarometerViewControllerTest, NotGuidedPassesAtTheFirstPollWithoutDelay) {
    BarometerViewController* shown = start(20, false);
    ASSERT_NE(shown, nullptr);
    // Not merely hidden: outside guided mode the sprite does not exist.
    EXPECT_EQ(findSprite(shown, GAUGE_IMAGE), nullptr);
    // Steps past the poll at 0.3 s with nothing to see. The reading then waits for the poll at 0.6
    // s: still untested at 0.55 s, passed at 0.65 s.
    stepFor(0.35);
    shown->didUpdateBarometer(1013.2f);
    stepFor(0.2);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(0.1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(BarometerViewControllerTest, UnusableReadingsFailAtTheCountdownsEnd) {
    struct Case {
        float reading;
        const char* reason;
    };
    const Case cases[] = {
        {0, "exactly zero"},
        {std::numeric_limits<float>::quiet_NaN(), "not a number"},
        {std::numeric_limits<float>::infinity(), "infinite"},
    };
    for (const Case& c : cases) {
        for (const bool isGuidedMode : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.reason << (isGuidedMode ? ", guided" : ""));
            ASSERT_NE(start(2, isGuidedMode), nullptr);
            // Through the application delegate, which hands it to the current screen.
            ApplicationDelegate app;
            app.didUpdateBarometer(c.reading);
            stepFor(2.5);
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
            // A countdown of 2 fails on its third tick, at 3 s, between the looks at 2.5 s and 3.5
            // s.
            stepFor(1);
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
            EXPECT_EQ(switchCalls(DETECTOR).back(), false);
        }
    }
}

TEST_F(BarometerViewControllerTest, ReadingAfterTheScheduledPassIsIgnored) {
    BarometerViewController* shown = start(20, true);
    ASSERT_NE(shown, nullptr);
    engine::Sprite* needle = findSprite(shown, NEEDLE_IMAGE);
    shown->didUpdateBarometer(100);
    // The poll at 0.3 s has seen the 100 and scheduled the pass for 0.6 s, so the state is still
    // untested here.
    stepFor(0.35);
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    // Had either been taken, the needle would end near -90 or at 200 - 90 = 110 instead of 10.
    shown->didUpdateBarometer(0);
    shown->didUpdateBarometer(200);
    stepFor(0.3);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_NEAR(needle->getRotation(), 100 - 90, 0.5f);
}

TEST_F(BarometerViewControllerTest, PollRunsWhilePausedAndFinishedCheckIgnoresVerdicts) {
    BarometerViewController* shown = start(20, false);
    ASSERT_NE(shown, nullptr);
    // Kept past the hand-over, which lets the screen go.
    const engine::RefPtr<BarometerViewController> kept(shown);
    shown->pauseChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    shown->didUpdateBarometer(990);
    // Pausing does not stop the poll, so the one at 0.3 s passes the check. The frames left up to
    // 0.35 s complete the hand-over, which is why the screen is kept above.
    stepFor(0.35);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    engine::Director* director = engine::Director::getInstance();
    // Taken after the hand-over, so the comparisons below would show a second one caused by the
    // late verdicts or by the 25 s, which outlast the countdown from 20.
    const engine::Scene* handedOver = director->getRunningScene();
    const size_t sceneCount = director->getSceneCount();

    shown->skipChecking();
    shown->failChecking();
    stepFor(25);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(director->getRunningScene(), handedOver);
    EXPECT_EQ(director->getSceneCount(), sceneCount);
}

TEST_F(BarometerViewControllerTest, GuidedPassPendingWhenSkippedGivesOnlyTheSkip) {
    BarometerViewController* shown = start(20, true);
    ASSERT_NE(shown, nullptr);
    shown->didUpdateBarometer(100);
    stepFor(0.35);
    // Falls at 0.35 s, between the poll that scheduled the pass and the pass due at 0.6 s. The
    // second that follows runs past that moment, so a pass not called off would replace the skip
    // or switch the detector off twice.
    tapNode(skipButton(shown, true));
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(BarometerViewControllerTest, SkipButtonOutsideTheGuidedLayoutSkips) {
    BarometerViewController* shown = start(20, false);
    ASSERT_NE(shown, nullptr);
    // The second argument tells which layout's button to look for, so it has to match the mode
    // given to start.
    engine::Node* skip = skipButton(shown, false);
    ASSERT_NE(skip, nullptr);
    tapNode(skip);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(BarometerViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // Opening by check type exercises the registration, which start bypasses by passing
    // createScene itself.
    BarometerViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_BAROMETER);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<BarometerViewController>(scene.get()), nullptr);
}

TEST_F(BarometerViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // Add an image here when the screen gains one, as the list is not derived from the screen.
    for (const char* image : {GAUGE_IMAGE, NEEDLE_IMAGE, "images/icos/ico_barometer.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
