/*
 * Runs the proximity and place-down screens through the same scenarios, since both react to the
 * same sensor event and switch the same detector. A test starts a screen with a countdown, sends
 * an event, taps a button or lets time pass, then compares the check's state with the recorded
 * detector calls. Those calls pile up on the Java side, so they are cleared before each start
 * whose calls are counted. The later tests cover the guided animation, the registration of both
 * screens and the presence of their images.
 */
#include "checks/sensors/ProximityViewController.h"

#include <gtest/gtest.h>

#include <vector>

#include "checks/sensors/PlacedownViewController.h"
#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DETECTOR = "setProximityDetector";
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_proximity_hand.png";
constexpr const char* PHONE_IMAGE = "images/imgs/img_hint_iphone5.png";

// Both screens that any proximity event passes.
struct Screen {
    ENUM_DEVICE_CHECK_INDEX type;
    // Both createScene functions share this signature, which is what lets one test body build
    // either screen.
    engine::Scene* (*factory)(DeviceCheckObject*);
    const char* name;
};
const Screen SCREENS[] = {
    {DEVICE_CHECK_PROXIMITY, &ProximityViewController::createScene, "proximity"},
    {DEVICE_CHECK_PLACEDOWN, &PlacedownViewController::createScene, "place-down"},
};

class ProximityViewControllerTest : public CheckScreenFixture {
protected:
    // Returns the common base class, which is enough for pausing, skipping and sending the sensor
    // event to either screen.
    CheckViewController* start(const Screen& screen, int seconds) {
        return startScreen<CheckViewController>(screen.type, seconds, screen.factory);
    }
};

TEST_F(ProximityViewControllerTest, AnyProximityEventPassesTheCheck) {
    for (const Screen& screen : SCREENS) {
        // The value of the event does not matter: an uncovered sensor passes the check just as a
        // covered one does.
        for (const bool covered : {true, false}) {
            SCOPED_TRACE(testing::Message() << screen.name << ", covered " << covered);
            // Without this the second round would still hold the first round's on and off, and the
            // comparison with a single true would fail.
            javaSide.clearCalls();
            CheckViewController* shown = start(screen, 20);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
            stepFor(3);

            // Through the application delegate, which hands it to the current screen.
            ApplicationDelegate app;
            app.didProximitySensor(covered);

            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
            // The detector is already off when the event call returns, before another frame is
            // run.
            EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
            // The verdict is immediate, but the next screen is looked for after one more frame.
            step(FRAME);
            EXPECT_TRUE(isNextScreenShown());
        }
    }
}

TEST_F(ProximityViewControllerTest, EventAfterThePassOrWhilePausedGivesOneVerdict) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        javaSide.clearCalls();
        CheckViewController* shown = start(screen, 20);
        ASSERT_NE(shown, nullptr);
        shown->pauseChecking();
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);

        // The first event passes the check although it is paused. The second event and the skip
        // then find a finished check and must change neither the state nor the detector.
        shown->didProximitySensor(true);
        shown->didProximitySensor(false);
        shown->skipChecking();
        // 25 s is longer than the 20 s countdown, so a timer left running after the pass would
        // show up as a failure.
        stepFor(25);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
    }
}

TEST_F(ProximityViewControllerTest, NoEventFailsAtTheCountdownsEndAndSwitchesTheDetectorOff) {
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        javaSide.clearCalls();
        ASSERT_NE(start(screen, 2), nullptr);
        // A countdown of 2 is still open at 2.5 s and has failed by 3.5 s: the ticks go 2, 1, 0,
        // and the one after zero fails the check. Until then the state stays untested.
        stepFor(2.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(ProximityViewControllerTest, SkipButtonOfEitherLayoutSkips) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        CheckViewController* shown = start(SCREENS[0], 20);
        ASSERT_NE(shown, nullptr);
        // The skip button differs between the layouts, so the helper has to be told which one was
        // built.
        engine::Node* skip = skipButton(shown, isGuidedMode);
        ASSERT_NE(skip, nullptr);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(ProximityViewControllerTest, GuidedLayoutShowsThePhoneAndAHandMovingToItsTop) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        CheckViewController* shown = start(SCREENS[0], 20);
        ASSERT_NE(shown, nullptr);
        // Lets the animation begin while staying short of the first one-second tick, so the
        // countdown label still reads 20.
        stepFor(0.2);

        engine::Sprite* phone = findSprite(shown, PHONE_IMAGE);
        engine::Sprite* hand = findSprite(shown, HAND_IMAGE);
        // Outside the guided layout a picture may be either absent or hidden; both count as not
        // shown.
        EXPECT_EQ(phone != nullptr && phone->isVisibleOnStage(), isGuidedMode);
        EXPECT_EQ(hand != nullptr && hand->isVisibleOnStage(), isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Cover the top of the screen with your hand.") != nullptr,
                  !isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Time left: 20") != nullptr, isGuidedMode);
        // The hand may be null in this layout, so its position must not be asked for.
        if (!isGuidedMode) {
            continue;
        }
        // The hand ends its glide at (425, 527) of the frame, which fills this display.
        stepFor(1);
        const engine::Vec2 end = worldCentre(hand);
        EXPECT_NEAR(end.x, 425, 0.5f);
        EXPECT_NEAR(end.y, 527, 0.5f);
    }
}

TEST_F(ProximityViewControllerTest, RegisteredScreensAreWhatTheFlowOpens) {
    // Both screens are registered before the flow is asked for either. Checking each scene against
    // both classes below also catches two registrations that were swapped.
    ProximityViewController::registerScreen();
    PlacedownViewController::registerScreen();
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        // The reference keeps the scene alive while its screen is searched for.
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(screen.type);
        ASSERT_NE(scene.get(), nullptr);
        const bool isProximity = screenOf<ProximityViewController>(scene.get()) != nullptr;
        const bool isPlacedown = screenOf<PlacedownViewController>(scene.get()) != nullptr;
        EXPECT_EQ(isProximity, screen.type == DEVICE_CHECK_PROXIMITY);
        EXPECT_EQ(isPlacedown, screen.type == DEVICE_CHECK_PLACEDOWN);
    }
}

TEST_F(ProximityViewControllerTest, EveryImageOfTheScreensIsShipped) {
    // The names are repeated here by hand, so a picture replaced in either screen has to be
    // replaced in this list too.
    for (const char* image : {HAND_IMAGE, PHONE_IMAGE, "images/imgs/img_hint_placedown_right.png",
                              "images/imgs/img_hint_placedown_left.png",
                              "images/icos/ico_proximity.png", "images/icos/ico_placedown.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
