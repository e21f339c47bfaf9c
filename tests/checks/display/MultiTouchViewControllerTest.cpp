/*
 * Plays the two-finger touch check as a user would and reads the outcome back from the check's
 * state, its sprites and its labels. A case first opens a screen with start, then sends touches
 * through the engine's dispatcher or calls the screen directly, and moves time on with step and
 * stepFor. A verdict is written to the check's state during the touch itself, while the hand-over
 * to the next screen needs a further frame, so many cases look at the state first and step
 * afterwards. The instruction phase and the touch phase have separate time limits, and cases set
 * them apart to tell which one ended the check.
 */
#include "checks/display/MultiTouchViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

// These constants also serve as identities: the marker cases compare the pointers, not the text,
// so tables must use the constants and not a second copy of the path.
constexpr const char* FIRST_MARKER = "images/icos/ico_multi_touch_point_1.png";
constexpr const char* SECOND_MARKER = "images/icos/ico_multi_touch_point_2.png";
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_multi_touch_hand.png";
// The markers' first places on this 640 x 1136 display, where the frame fills the screen.
const engine::Vec2 FIRST_HOME{261, 642};
const engine::Vec2 SECOND_HOME{371, 873};

// The screen as a check opened under the auto flags: the touch phase at once.
constexpr DataManager::DeviceCheckSceneFactory createTouchPhase =
    &MultiTouchViewController::createScene;
// The screen as a check opened without any auto flag: the instruction phase first.
constexpr DataManager::DeviceCheckSceneFactory createInstructionPhase =
    &withoutAutoFlags<&MultiTouchViewController::createScene>;

// The finger number ties a later MOVED or ENDED to its BEGAN. Going through the dispatcher lets
// buttons and the screen compete for the touch as they do in the app.
void inject(engine::TouchPhase phase, int finger, engine::Vec2 point) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouch(phase, finger, point);
}

class MultiTouchViewControllerTest : public CheckScreenFixture {
protected:
    // The touch phase has a limit of its own.
    MultiTouchViewController* start(SceneFactory factory = createTouchPhase, int seconds = 20,
                                    int touchSeconds = 20) {
        // The touch limit has no parameter in startScreen, so it is written into the check object
        // by the callback. The lambda copies touchSeconds, so it does not depend on this call's
        // arguments.
        shown = startScreen<MultiTouchViewController>(DEVICE_CHECK_MULTITOUCH, seconds, factory,
                                                      [touchSeconds](DeviceCheckObject& prepared) {
                                                          prepared.multiTouchSeconds = touchSeconds;
                                                      });
        return shown;
    }
    // Reads the place from the screen opened last, so start must have succeeded before. The result
    // can be compared directly with touch points because the frame fills the display.
    engine::Vec2 markerAt(const char* image) const {
        return findSprite(shown, image)->getPosition();
    }

    // Null until start has run, and replaced by each further start. It holds no reference, so the
    // screen must not be used through it once a hand-over has let the screen go.
    MultiTouchViewController* shown = nullptr;
};

TEST_F(MultiTouchViewControllerTest, TwoFingersTogetherPassAndOneFingerAloneDoesNot) {
    // One event with two fingers, which the engine's single-finger injection cannot make.
    const auto twoInOneEvent = [](MultiTouchViewController* screen, engine::TouchPhase phase) {
        // The RefPtr takes a reference of its own, so the releases below give up only the one that
        // came with new. Both touches then live until the end of the lambda, longer than the event
        // that is handed over.
        engine::RefPtr<engine::Touch> first(new engine::Touch(1, {100, 300}, 0, 0));
        engine::RefPtr<engine::Touch> second(new engine::Touch(2, {500, 900}, 0, 0));
        first->release();
        second->release();
        engine::Event event(phase);
        const std::vector<engine::Touch*> touches{first.get(), second.get()};
        // BEGAN goes to the begin handler and every other phase to the end handler, so a MOVED
        // passed here would be treated as a lift.
        if (phase == engine::TouchPhase::BEGAN) {
            screen->onTouchesBegan(touches, &event);
        } else {
            screen->onTouchesEnded(touches, &event);
        }
    };
    struct Case {
        // The screen is passed in for the cases that call its handlers directly; those that inject
        // touches reach it through the dispatcher and ignore the argument.
        std::function<void(MultiTouchViewController*)> fingers;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {[](MultiTouchViewController*) {
             inject(engine::TouchPhase::BEGAN, 1, {100, 300});
             inject(engine::TouchPhase::BEGAN, 2, {500, 900});
         },
         DEVICE_CHECK_STATE_PASSED, "a second finger while the first is held"},
        {[&](MultiTouchViewController* screen) {
             twoInOneEvent(screen, engine::TouchPhase::BEGAN);
         },
         DEVICE_CHECK_STATE_PASSED, "two fingers going down in one event"},
        {[&](MultiTouchViewController* screen) {
             // The new screen has seen neither finger go down, so two touches within one lifting
             // event are enough for a pass by themselves.
             twoInOneEvent(screen, engine::TouchPhase::ENDED);
         },
         DEVICE_CHECK_STATE_PASSED, "two fingers lifting in one event"},
        {[](MultiTouchViewController*) {
             // Each lift frees the marker before the next tap, so two BEGAN events in a row do not
             // add up to two fingers held.
             for (int tap = 0; tap < 2; ++tap) {
                 inject(engine::TouchPhase::BEGAN, 1, {100, 300});
                 inject(engine::TouchPhase::ENDED, 1, {100, 300});
             }
         },
         DEVICE_CHECK_STATE_RUNNING, "one finger tapping twice takes the first marker twice"},
        {[](MultiTouchViewController*) {
             inject(engine::TouchPhase::BEGAN, 1, {100, 300});
             inject(engine::TouchPhase::MOVED, 1, {200, 400});
         },
         DEVICE_CHECK_STATE_RUNNING, "one finger held and moving"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(), nullptr);
        // Without this, a screen that opened with its verdict already given would satisfy the
        // passing cases whatever the fingers did.
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);

        current.fingers(shown);

        // Read before any frame is stepped, which pins the verdict to the touch call. The
        // hand-over is checked one frame later, and for the running cases it must not have
        // happened.
        EXPECT_EQ(check->state, current.expected);
        step(FRAME);
        EXPECT_EQ(hasHandedOver(), current.expected == DEVICE_CHECK_STATE_PASSED);
    }
}

TEST_F(MultiTouchViewControllerTest, MarkersFollowTheFingerThatHoldsThem) {
    ASSERT_NE(start(), nullptr);
    inject(engine::TouchPhase::BEGAN, 1, {100, 300});
    // The finger lands far from the marker's home at (261, 642), yet the marker jumps to it: a
    // first finger need not hit the marker to take it.
    EXPECT_EQ(markerAt(FIRST_MARKER), engine::Vec2(100, 300));
    EXPECT_FLOAT_EQ(findSprite(shown, FIRST_MARKER)->getScale(), 1.5f);
    EXPECT_EQ(markerAt(SECOND_MARKER), SECOND_HOME);

    // The lift is 10 units further on each axis than the last move, so ending at (160, 360) shows
    // that the lift places the marker too, not only the move.
    inject(engine::TouchPhase::MOVED, 1, {150, 350});
    inject(engine::TouchPhase::ENDED, 1, {160, 360});

    // A released marker stays where its finger lifted, at its normal scale.
    EXPECT_EQ(markerAt(FIRST_MARKER), engine::Vec2(160, 360));
    EXPECT_FLOAT_EQ(findSprite(shown, FIRST_MARKER)->getScale(), 1);
    EXPECT_EQ(markerAt(SECOND_MARKER), SECOND_HOME);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
}

TEST_F(MultiTouchViewControllerTest, WithBothHeldAMovingFingerMovesItsOwnOrTheNearerMarker) {
    struct Case {
        engine::Vec2 to;
        const char* moved;
        const char* reason;
    };
    // The first marker is held at (100, 300), the second at (500, 900), both 180 units wide.
    const Case cases[] = {
        {{120, 320}, FIRST_MARKER, "on the first marker only"},
        {{480, 880}, SECOND_MARKER, "on the second marker only"},
        {{300, 599.5f}, FIRST_MARKER, "on neither, just nearer the first"},
        {{300, 600.5f}, SECOND_MARKER, "on neither, just nearer the second"},
        {{300, 600}, SECOND_MARKER, "on neither, as near to both: the second"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(), nullptr);
        inject(engine::TouchPhase::BEGAN, 1, {100, 300});
        // This second finger already passes the check, but no frame is stepped before the move, so
        // the screen is still there and its markers still follow.
        inject(engine::TouchPhase::BEGAN, 2, {500, 900});

        // Whichever finger moves, the rule looks at the point only.
        inject(engine::TouchPhase::MOVED, 2, current.to);

        // A comparison of pointers, which holds because the table uses the same two constants.
        const char* other = current.moved == FIRST_MARKER ? SECOND_MARKER : FIRST_MARKER;
        const engine::Vec2 otherPlace =
            other == FIRST_MARKER ? engine::Vec2(100, 300) : engine::Vec2(500, 900);
        EXPECT_EQ(markerAt(current.moved), current.to);
        EXPECT_EQ(markerAt(other), otherPlace);
    }
}

TEST_F(MultiTouchViewControllerTest, TouchPhaseFailsWhenItsOwnLimitRunsOut) {
    struct Case {
        int limit;
        // Half a second before the deciding tick, so that small errors in the stepped time cannot
        // tip the result. With a limit of 3 the ticks at 1, 2 and 3 s use the time up and the one
        // at 4 s fails: still running at 3.5 s, failed at 4.5 s.
        double untilStillRunning;
        const char* reason;
    };
    const Case cases[] = {
        {3, 3.5, "three seconds: the verdict on the fourth tick"},
        {0, 0.5, "no time at all: the verdict on the first tick"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        // The check's own seconds are longer, so only the touch phase's limit can end it.
        ASSERT_NE(start(createTouchPhase, 60, current.limit), nullptr);
        stepFor(current.untilStillRunning);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(MultiTouchViewControllerTest, TimeLeftCountsTheTouchPhaseDown) {
    // The check's own 60 seconds differ from the limit of 5, so the label can only show 5 if it
    // reads the touch phase's limit.
    ASSERT_NE(start(createTouchPhase, 60, 5), nullptr);
    EXPECT_NE(findShownLabel(shown, "Time left: 5"), nullptr);
    stepFor(2);
    // The ticks at 1 s and 2 s have both counted: 5 - 2 = 3.
    EXPECT_NE(findShownLabel(shown, "Time left: 3"), nullptr);
}

TEST_F(MultiTouchViewControllerTest, InstructionPhaseCountsDownAndFailsAtZero) {
    ASSERT_NE(start(createInstructionPhase, 2), nullptr);
    EXPECT_NE(findShownLabel(shown, "Touch any two points on the screen at the same time."),
              nullptr);
    // Fingers before the touch phase change nothing.
    inject(engine::TouchPhase::BEGAN, 1, {100, 300});
    // The same pair of touches passes the check in the touch phase; here the state has to stay
    // untested.
    inject(engine::TouchPhase::BEGAN, 2, {500, 900});
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    // A countdown from 2 fails on its third tick, at 3 s, which lies between the two looks at 2.5
    // s and 3.5 s.
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(MultiTouchViewControllerTest, InstructionButtonsSkipPauseAndStart) {
    ASSERT_NE(start(createInstructionPhase, 20), nullptr);
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    stepFor(3);
    // The button's text carries the seconds left, so finding "Pause 20" again after 3 s proves
    // that the countdown stood still.
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);

    ASSERT_TRUE(tapButton("Start"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // Start shows the markers at once, and the tap that pressed it has not taken the first one
    // away from its home.
    EXPECT_EQ(markerAt(FIRST_MARKER), FIRST_HOME);
    // The instruction phase's countdown no longer runs: only the touch phase's limit counts.
    stepFor(19.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);

    // A new screen is needed because the first one has left the instruction phase.
    ASSERT_NE(start(createInstructionPhase, 20), nullptr);
    ASSERT_TRUE(tapButton("Skip"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
}

TEST_F(MultiTouchViewControllerTest, GuidedSkipButtonSkipsInEitherMode) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        // Set before start, so that the screen opens in the mode under test.
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        // The button is looked up by the guided image in both modes, since the touch phase draws
        // it either way.
        engine::Node* skip = buttonDrawn(shown, GUIDED_SKIP_IMAGE);
        ASSERT_NE(skip, nullptr);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        // The tap went to the button, not to a marker.
        EXPECT_EQ(markerAt(FIRST_MARKER), FIRST_HOME);
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(MultiTouchViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    ASSERT_NE(start(), nullptr);
    inject(engine::TouchPhase::BEGAN, 1, {100, 300});
    inject(engine::TouchPhase::BEGAN, 2, {500, 900});
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);

    // Called directly, as no button could deliver them all after the pass. They come before the
    // next frame, while the screen is still in place.
    shown->skipChecking();
    shown->failChecking();
    shown->pauseChecking();
    inject(engine::TouchPhase::ENDED, 1, {100, 300});
    inject(engine::TouchPhase::ENDED, 2, {500, 900});
    // Beyond 21 s, the tick on which the default limit of 20 would fail a check still running. The
    // scene count below would show a second hand-over that left the state alone.
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(MultiTouchViewControllerTest, GuidedHandHidesWhileAFingerIsDownAndReturnsAfter) {
    // Relies on the fixture starting in guided mode, as the hand is shown only there.
    ASSERT_NE(start(), nullptr);
    stepFor(0.2);
    engine::Sprite* hand = findSprite(shown, HAND_IMAGE);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisibleOnStage());
    inject(engine::TouchPhase::BEGAN, 1, {100, 300});
    EXPECT_FALSE(hand->isVisibleOnStage());
    inject(engine::TouchPhase::ENDED, 1, {100, 300});
    stepFor(0.2);
    EXPECT_TRUE(hand->isVisibleOnStage());
    // The hand arrives 0.65 s after it set out; the markers grow 0.3 s later.
    stepFor(0.5);
    // The finger had left this marker at (100, 300), so finding it at home shows that the hand's
    // new round puts the markers back. Counted from the lift, 0.2 + 0.5 = 0.7 s have passed, just
    // after the arrival at 0.65 s.
    EXPECT_EQ(markerAt(FIRST_MARKER), FIRST_HOME);
    stepFor(0.33);
    // Now 1.03 s after the lift, 0.08 s into the growth that began at 0.65 + 0.3 = 0.95 s. The
    // second marker was never touched, so only the hand can have enlarged it.
    EXPECT_GT(findSprite(shown, SECOND_MARKER)->getScale(), 1);
    stepFor(0.5);
    EXPECT_FLOAT_EQ(findSprite(shown, SECOND_MARKER)->getScale(), 1);
}

TEST_F(MultiTouchViewControllerTest, NoHandOutsideGuidedMode) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(), nullptr);
    stepFor(0.5);
    engine::Sprite* hand = findSprite(shown, HAND_IMAGE);
    // Either way of leaving the hand out is accepted: no sprite made at all, or one made but kept
    // hidden.
    EXPECT_TRUE(hand == nullptr || !hand->isVisibleOnStage());
}

TEST_F(MultiTouchViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // The other cases hand the factory to start themselves, so this one alone shows that
    // registration ties the screen to its check type.
    MultiTouchViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_MULTITOUCH);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<MultiTouchViewController>(scene.get()), nullptr);
}

TEST_F(MultiTouchViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // The list is written by hand and not taken from the screen, so an image added to the screen
    // has to be added here to be covered.
    for (const char* image :
         {FIRST_MARKER, SECOND_MARKER, HAND_IMAGE, "images/icos/ico_multi_touch_in_progress.png",
          GUIDED_SKIP_IMAGE, "images/icos/ico_multi_touch.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
