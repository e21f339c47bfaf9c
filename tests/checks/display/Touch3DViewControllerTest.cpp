/*
 * Feeds pressure to the 3D touch check by both routes it accepts, the force carried by ordinary
 * touches and the reading the platform reports through the application delegate, and checks the
 * percentage, the icon's size and the verdict. Pressure counts only in the pressure phase, which
 * either opens at once or follows the Start button of the instruction phase. The calls that switch
 * the platform's detector on and off are recorded on the fake Java side, and many cases compare
 * that whole record, so a missing or repeated switch shows up. The verdict falls at once; the
 * hand-over follows a frame later.
 */
#include "checks/display/Touch3DViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

// The Java method whose recorded arguments switchCalls returns in order: true for on, false for
// off.
constexpr const char* DETECTOR = "set3DTouchDetector";
constexpr const char* ICON_IMAGE = "images/icos/ico_3d_touch_in_progress.png";
// Away from every button of the screen.
const engine::Vec2 PRESS_POINT{320, 700};

// The screen as a check opened under the auto flags: the pressure phase at once.
constexpr DataManager::DeviceCheckSceneFactory createPressurePhase =
    &Touch3DViewController::createScene;
// The screen as a check opened without any auto flag: the instruction phase first.
constexpr DataManager::DeviceCheckSceneFactory createInstructionPhase =
    &withoutAutoFlags<&Touch3DViewController::createScene>;

// A request that starts by itself, which this screen does not follow.
engine::Scene* createAutoStartOnly(DeviceCheckObject* shown) {
    DataManager::getInstance()->isAutoStart = true;
    return createInstructionPhase(shown);
}

// The finger is always number 1, so successive calls describe one finger going down, moving and
// lifting. The force means something only in relation to maxForce.
void press(engine::TouchPhase phase, float force, float maxForce,
           engine::Vec2 point = PRESS_POINT) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouch(phase, 1, point, force,
                                                                       maxForce);
}

class Touch3DViewControllerTest : public CheckScreenFixture {
protected:
    // The pressure phase has a limit of its own.
    Touch3DViewController* start(SceneFactory factory = createPressurePhase, int seconds = 20,
                                 int pressureSeconds = 20) {
        // Has to come before the screen opens: the pressure phase switches the detector on while
        // opening, and clearing afterwards would lose that call. Clearing also keeps an earlier
        // screen's calls out of the record when a case starts several.
        javaSide.clearCalls();
        shown = startScreen<Touch3DViewController>(DEVICE_CHECK_TOUCH_3D, seconds, factory,
                                                   [pressureSeconds](DeviceCheckObject& prepared) {
                                                       prepared.touch3DSeconds = pressureSeconds;
                                                   });
        return shown;
    }
    // Looks the sprite up anew on each call, so it follows shown when a case opens another screen.
    float iconScale() const { return findSprite(shown, ICON_IMAGE)->getScale(); }

    // The platform's events and the touches' pressure both come through the app's delegate.
    ApplicationDelegate app;
    // Set by start and not retained, so it is valid only while the screen is still held by its
    // scene.
    Touch3DViewController* shown = nullptr;
};

TEST_F(Touch3DViewControllerTest, TouchForceBeyondItsStartIsThePressure) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    EXPECT_TRUE(isLabelShown("0%"));

    press(engine::TouchPhase::BEGAN, 0.2f, 1);
    // The starting force is taken off both the force and the maximum: (0.6 - 0.2) / (1 - 0.2) =
    // 0.5. Without that the label would read 60%.
    press(engine::TouchPhase::MOVED, 0.6f, 1);
    EXPECT_TRUE(isLabelShown("50%"));
    // The icon grows by half of the share: 1 + 0.5 / 2 = 1.25.
    EXPECT_FLOAT_EQ(iconScale(), 1.25f);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);

    press(engine::TouchPhase::MOVED, 1, 1);
    EXPECT_TRUE(isLabelShown("100%"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // The detector goes off together with the verdict, before any frame is stepped.
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(Touch3DViewControllerTest, PlatformPressureSetsTheShareAndFullPressurePasses) {
    struct Case {
        float pressure;
        const char* shown;
        float scale;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    // The scale is 1 + pressure / 2 and has no upper bound, while the label stops at 100: a
    // pressure of 1.5 gives 1.75 and "100%". The verdict compares the pressure itself and not the
    // rounded label, so 0.999 shows 100% and still runs. A pressure of 0.125 is exact in a float,
    // so 12.5 is a true tie and tests the rounding away from zero.
    const Case cases[] = {
        {0.5f, "50%", 1.25f, DEVICE_CHECK_STATE_RUNNING, "half"},
        {0.125f, "13%", 1.0625f, DEVICE_CHECK_STATE_RUNNING, "a half per cent rounds up"},
        {-0.125f, "-13%", 0.9375f, DEVICE_CHECK_STATE_RUNNING,
         "lighter than at the start: below zero, rounded away from it"},
        {0.999f, "100%", 1.4995f, DEVICE_CHECK_STATE_RUNNING, "shown as full, yet short of it"},
        {1, "100%", 1.5f, DEVICE_CHECK_STATE_PASSED, "full"},
        {1.5f, "100%", 1.75f, DEVICE_CHECK_STATE_PASSED, "beyond full: at most 100 per cent"},
        {-1e30f, "-2147483648%", -5e29f, DEVICE_CHECK_STATE_RUNNING,
         "a wild value stays in the int range"},
        {NAN, "0%", 1, DEVICE_CHECK_STATE_RUNNING, "not a number: ignored"},
        {INFINITY, "0%", 1, DEVICE_CHECK_STATE_RUNNING, "infinite: ignored"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        // A new screen for each row, since a passing row ends its check and a shown percentage
        // would remain for the rows that expect to be ignored.
        ASSERT_NE(start(), nullptr);

        app.did3DTouch(current.pressure);

        EXPECT_TRUE(isLabelShown(current.shown));
        EXPECT_FLOAT_EQ(iconScale(), current.scale);
        EXPECT_EQ(check->state, current.expected);
    }
}

TEST_F(Touch3DViewControllerTest, TouchesThatGiveNoPressure) {
    struct Case {
        float startForce;
        float force;
        float maxForce;
        const char* reason;
    };
    // The share divides by the maximum minus the starting force. In the first and last rows that
    // is 0; in the second it is -0.1, which would turn (0.9 - 0.5) / -0.1 into -400%. The display
    // must stay as it was in all of them.
    const Case cases[] = {
        {0.5f, 0.9f, 0.5f, "the maximum is the starting force"},
        {0.5f, 0.9f, 0.4f, "the maximum is below the starting force"},
        {0, 0, 1, "no force"},
        {0, 0.5f, 0, "no maximum force"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(), nullptr);
        press(engine::TouchPhase::BEGAN, current.startForce, current.maxForce);
        press(engine::TouchPhase::MOVED, current.force, current.maxForce);
        EXPECT_TRUE(isLabelShown("0%"));
        EXPECT_FLOAT_EQ(iconScale(), 1);
    }
}

TEST_F(Touch3DViewControllerTest, LiftingAPressingFingerResetsTheDisplay) {
    ASSERT_NE(start(), nullptr);
    press(engine::TouchPhase::BEGAN, 0.2f, 1);
    press(engine::TouchPhase::MOVED, 0.6f, 1);
    ASSERT_TRUE(isLabelShown("50%"));

    // The lift still reports the force of 0.6, so the return to 0% comes from the finger lifting
    // and not from a lower reading.
    press(engine::TouchPhase::ENDED, 0.6f, 1);

    EXPECT_TRUE(isLabelShown("0%"));
    EXPECT_FLOAT_EQ(iconScale(), 1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
}

TEST_F(Touch3DViewControllerTest, InstructionPhaseIgnoresPressureUntilStarted) {
    ASSERT_NE(start(createInstructionPhase), nullptr);
    EXPECT_TRUE(isLabelShown("Press on the screen until it shows 100%."));
    // An empty record means that the detector was not even switched off: it stays untouched until
    // the phase that needs it.
    EXPECT_TRUE(switchCalls(DETECTOR).empty());

    // Full pressure by both routes, which would pass at once in the other phase. The three points
    // differ, so a touchLocation of (120, 620) can only come from the lift: the screen tracks the
    // finger even while it ignores the force.
    press(engine::TouchPhase::BEGAN, 0.2f, 1, {100, 600});
    press(engine::TouchPhase::MOVED, 1, 1, {110, 610});
    app.did3DTouch(1);
    press(engine::TouchPhase::ENDED, 1, 1, {120, 620});
    EXPECT_EQ(shown->touchLocation, engine::Vec2(120, 620));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    ASSERT_TRUE(tapButton("Start"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // Nothing of the pressure given earlier is carried into the new phase.
    EXPECT_TRUE(isLabelShown("0%"));
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    // The same call that did nothing before Start now passes the check.
    app.did3DTouch(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(Touch3DViewControllerTest, EachPhaseFailsWhenItsTimeRunsOut) {
    struct Case {
        SceneFactory factory;
        int seconds;
        int pressureLimit;
        // The complete record since start. Failing in the instruction phase still sends the off
        // switch, though the detector was never on, hence a lone false there.
        std::vector<bool> detector;
        const char* reason;
    };
    // The limit not under test is 60 s, so it cannot end the check within the 3.5 s stepped. A
    // limit of 2 gives its verdict on the third tick, between 2.5 s and 3.5 s.
    const Case cases[] = {
        {createInstructionPhase, 2, 60, {false}, "the instruction phase's countdown"},
        {&createAutoStartOnly, 2, 60, {false}, "a request that starts by itself waits too"},
        {createPressurePhase, 60, 2, {true, false}, "the pressure phase's own limit"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(current.factory, current.seconds, current.pressureLimit), nullptr);
        stepFor(2.5);
        // Only "not failed" is asked because the phases wait in different states, untested before
        // Start and running after it.
        EXPECT_NE(check->state, DEVICE_CHECK_STATE_FAILED);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(switchCalls(DETECTOR), current.detector);
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(Touch3DViewControllerTest, SkipButtonsOfBothPhasesSkip) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        // The pressure phase draws the same skip image in both modes, so one lookup serves the
        // whole loop.
        engine::Node* skip = buttonDrawn(shown, GUIDED_SKIP_IMAGE);
        ASSERT_NE(skip, nullptr);
        tapNode(skip);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
    // The instruction phase has a skip button of its own, found by its text instead of its image.
    ASSERT_NE(start(createInstructionPhase), nullptr);
    ASSERT_TRUE(tapButton("Skip"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
}

TEST_F(Touch3DViewControllerTest, PauseStopsTheInstructionCountdown) {
    ASSERT_NE(start(createInstructionPhase, 3), nullptr);
    ASSERT_TRUE(tapButton("Pause 3"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Far longer than the 4 s after which a countdown from 3 would have failed.
    stepFor(10);
    ASSERT_TRUE(tapButton("Pause 3"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    // The countdown goes on with all 3 seconds left, so it fails on the fourth tick after
    // resuming: not yet at 3.5 s, but by 4.5 s.
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(Touch3DViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    ASSERT_NE(start(), nullptr);
    app.did3DTouch(1);
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);

    // Made before the next frame, while the screen has not been handed over yet.
    shown->skipChecking();
    shown->failChecking();
    shown->pauseChecking();
    app.did3DTouch(1);
    // Runs past the 21st tick, where the pressure phase's default limit of 20 would have failed an
    // unfinished check. The detector record must not gain a second off switch either.
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(Touch3DViewControllerTest, GuidedIconPulsesUntilAFingerGoesDown) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        engine::Sprite* icon = findSprite(shown, ICON_IMAGE);
        ASSERT_NE(icon, nullptr);
        // Mid-way through the first throb.
        stepFor(0.4);
        // Compares two truths so that one line covers both modes: shrunk below 0.95 when guided,
        // not shrunk otherwise.
        EXPECT_EQ(icon->getScale() < 0.95f, isGuidedMode);

        // Force and maximum are 0, which gives no pressure, so a change in the icon's size or
        // actions can only come from the finger going down or up.
        press(engine::TouchPhase::BEGAN, 0, 0);
        EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
        press(engine::TouchPhase::ENDED, 0, 0);
        EXPECT_EQ(icon->getNumberOfRunningActions() > 0, isGuidedMode);
        // The pulse starts over from the icon's own size, not from where the throb was cut.
        EXPECT_FLOAT_EQ(icon->getScale(), 1);
    }
}

TEST_F(Touch3DViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // Here the screen is reached by its check type and not through a factory passed in, so the
    // case depends on the registration.
    Touch3DViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_TOUCH_3D);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<Touch3DViewController>(scene.get()), nullptr);
}

TEST_F(Touch3DViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // Kept by hand: an image newly used by the screen is covered only once it is named here.
    for (const char* image : {ICON_IMAGE, GUIDED_SKIP_IMAGE, "images/icos/ico_3d_touch.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
