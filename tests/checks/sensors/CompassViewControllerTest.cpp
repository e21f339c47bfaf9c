/*
 * Feeds headings to the compass check screen and steps time to see when it passes, fails or
 * ignores them. The first usable heading becomes the reference, and the check passes once a later
 * poll finds the heading outside a band around it. The guided layout adds a spinner, a needle and
 * a short delay before the pass, so tests of the band itself switch guided mode off. One test also
 * goes through ApplicationDelegate, which keeps a reference of its own and can switch the detector
 * off before the screen has seen enough.
 */
#include "checks/sensors/CompassViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyIndicator.h"

namespace {

constexpr const char* DETECTOR = "setCompassDetector";
constexpr const char* COMPASS_IMAGE = "images/imgs/img_hint_compass_bg.png";
constexpr const char* NEEDLE_IMAGE = "images/imgs/img_hint_compass_arrow.png";
// Headings are judged at this interval and not on arrival, so a test has to step at least this
// long before it expects a verdict.
constexpr float POLL = 0.3f;

class CompassViewControllerTest : public CheckScreenFixture {
protected:
    // The tolerance goes into the check object through the setup callback. The call log is not
    // cleared here, so a test that starts several screens and reads the switch calls must clear it
    // itself.
    CompassViewController* start(int seconds, float tolerance = 5) {
        return startScreen<CompassViewController>(
            DEVICE_CHECK_COMPASS, seconds, &CompassViewController::createScene,
            [tolerance](DeviceCheckObject& prepared) { prepared.headingTolerance = tolerance; });
    }
};

TEST_F(CompassViewControllerTest, HeadingOutsideTheBandAroundTheFirstHeadingPasses) {
    struct Case {
        float reference;
        float heading;
        bool passes;
        const char* reason;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // With the tolerance of 5, a reference of 2 gives a band from 357 over 0 to 7, and 358 gives
    // one from 353 over 360 to 3. Both edges belong to the band: 357 does not pass, 356 does. A
    // reference of 5 puts the lower edge exactly at 0, where nothing may wrap.
    const Case cases[] = {
        {2, 8, true, "past the upper edge"},
        {2, 356, true, "below the lower edge, wrapped under 0"},
        {2, 357, false, "on the lower edge, wrapped under 0"},
        {2, 7, false, "on the upper edge"},
        {358, 2, false, "below the upper edge, wrapped over 360"},
        {358, 4, true, "past the upper edge, wrapped over 360"},
        {358, 352, true, "below the lower edge"},
        {358, 353, false, "on the lower edge"},
        {180, 174.9f, true, "just below the band"},
        {180, 185.1f, true, "just above the band"},
        {180, 175, false, "on the lower edge"},
        {180, 185, false, "on the upper edge"},
        {5, 10.5f, true, "edge at 0 does not wrap: above"},
        {5, 0, false, "edge at 0 does not wrap: on it"},
        {180, infinity, false, "a non-finite heading is no heading"},
    };
    settings->isGuidedMode = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.reference << " then " << c.heading << ": " << c.reason);
        CompassViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        shown->didUpdateHeading(c.reference);
        // Several polls run with the reference alone, which shows that the first heading cannot
        // pass the check by itself.
        stepFor(1);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

        shown->didUpdateHeading(c.heading);
        // The extra frame makes sure that a whole poll interval has gone by, wherever the last
        // poll fell.
        stepFor(POLL + FRAME);

        EXPECT_EQ(check->state == DEVICE_CHECK_STATE_PASSED, c.passes);
    }
}

TEST_F(CompassViewControllerTest, PassSwitchesTheDetectorOffAndHandsOver) {
    CompassViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});

    shown->didUpdateHeading(100);
    shown->didUpdateHeading(120);
    // The first poll finds 120 outside the band of 95 to 105, and the second interval covers the
    // delay before the guided pass.
    stepFor(2 * POLL + FRAME);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(CompassViewControllerTest, NonFiniteOrZeroHeadingNeverBecomesTheReference) {
    settings->isGuidedMode = false;
    // If the 0 were taken as the reference, the 100 after it would lie far outside its band and
    // the check would pass within the next second.
    for (const float first : {std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
        SCOPED_TRACE(first);
        CompassViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        shown->didUpdateHeading(first);
        shown->didUpdateHeading(100);
        shown->didUpdateHeading(103);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

        // With 100 as the reference the band ends at 105, so 103 stayed inside and 110 leaves it.
        shown->didUpdateHeading(110);
        stepFor(POLL);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    }
}

TEST_F(CompassViewControllerTest, GuidedPassComesAPollAndADelayAfterTheHeadingLeavesTheBand) {
    CompassViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    shown->didUpdateHeading(100);
    // Just after the first poll; the second sees the heading out of the band.
    stepFor(POLL + 0.01);
    shown->didUpdateHeading(120);
    // The time is now about 0.81 seconds. The poll at 0.6 has seen 120, but the pass is still
    // waiting out its delay.
    stepFor(0.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    // Back inside the band before the pass: the polls in between change nothing.
    shown->didUpdateHeading(100);
    // At about 0.96 seconds the pass has come, although the heading is back at the reference: once
    // set off, it is not called back.
    stepFor(0.15);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(CompassViewControllerTest, GuidedSpinnerShowsUntilTheFirstReferenceThenTheNeedleFollows) {
    CompassViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    engine::Sprite* compass = findSprite(shown, COMPASS_IMAGE);
    engine::Sprite* needle = findSprite(shown, NEEDLE_IMAGE);
    // The spinner in the compass's place, not the banner strip's.
    auto* spinner = dynamic_cast<ZyIndicator*>(shown->findNode([](engine::Node* node) {
        return dynamic_cast<ZyIndicator*>(node) && node->getPosition() == engine::Vec2(320, 482);
    }));
    ASSERT_NE(compass, nullptr);
    ASSERT_NE(needle, nullptr);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisibleOnStage());
    EXPECT_FALSE(compass->isVisibleOnStage());

    // A zero is no reference, so the spinner has to stay and the needle has to remain hidden.
    shown->didUpdateHeading(0);
    stepFor(0.1);
    EXPECT_TRUE(spinner->isVisibleOnStage());
    EXPECT_FALSE(needle->isVisibleOnStage());

    shown->didUpdateHeading(100);
    // 103 lies inside the band of 95 to 105, so the needle can be seen turning while the check
    // stays open. The expected rotation is 100 minus 103.
    shown->didUpdateHeading(103);
    stepFor(1);
    EXPECT_FALSE(spinner->isVisibleOnStage());
    EXPECT_TRUE(compass->isVisibleOnStage());
    EXPECT_TRUE(needle->isVisibleOnStage());
    // The needle turns by reference minus heading.
    EXPECT_NEAR(needle->getRotation(), -3, 0.01f);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
}

TEST_F(CompassViewControllerTest, CountdownEndFailsAndNothingChangesTheVerdictAfter) {
    CompassViewController* shown = start(2);
    ASSERT_NE(shown, nullptr);
    // The countdown of 2 fails on its third tick, at 3 seconds, so this stops half a second short
    // of it.
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));

    // These two headings would pass an open check, as would the direct call after them. The switch
    // list must not grow either, because a finished screen sends no second switch-off.
    shown->didUpdateHeading(100);
    shown->didUpdateHeading(200);
    shown->passChecking();
    shown->skipChecking();
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(CompassViewControllerTest, PausedCountdownStillLetsTheHeadingPass) {
    settings->isGuidedMode = false;
    CompassViewController* shown = start(2);
    ASSERT_NE(shown, nullptr);
    tapNode(buttonLabelled(shown, "Pause 2"));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Without the pause the check would have failed at 3 seconds.
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);

    shown->didUpdateHeading(40);
    // 50 is beyond the upper edge of 45. The pause holds the countdown only, and the polls go on.
    shown->didUpdateHeading(50);
    stepFor(POLL);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(CompassViewControllerTest, SkipButtonOfEitherLayoutSkips) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        // Both layouts run in one test, so without this the second would also see the switch calls
        // of the first.
        javaSide.clearCalls();
        CompassViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        engine::Node* skip = skipButton(shown, isGuidedMode);
        ASSERT_NE(skip, nullptr);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        step(FRAME);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), checkScene);
    }
}

TEST_F(CompassViewControllerTest, HeadingThatOnlyLeavesTheDelegatesBandIsTheLastAndFails) {
    CompassViewController* shown = start(3);
    ASSERT_NE(shown, nullptr);
    // The delegate judges headings against this object, so it must be set before the first event
    // is sent.
    DataManager::getInstance()->compassCheck = check;
    ApplicationDelegate app;

    // The delegate keeps the first heading; the screen's reference is the second.
    app.didUpdateHeading(100);
    app.didUpdateHeading(104);
    // The delegate's band around 100 ends at 105, so 105.5 triggers it and it switches the
    // detector off. The screen's band around 104 runs from 99 to 109, so the same heading does not
    // pass there.
    app.didUpdateHeading(105.5f);
    EXPECT_TRUE(check->isHeadingTriggered);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    // The first false comes from the delegate and the second from the screen when it fails.
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false, false}));
}

TEST_F(CompassViewControllerTest, RegisteredScreenIsWhatTheFlowOpensAndItsImagesShip) {
    CompassViewController::registerScreen();
    // The reference keeps the scene alive while the screen is searched for in it.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_COMPASS);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<CompassViewController>(scene.get()), nullptr);
    for (const char* image : {COMPASS_IMAGE, NEEDLE_IMAGE, "images/icos/ico_compass.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
