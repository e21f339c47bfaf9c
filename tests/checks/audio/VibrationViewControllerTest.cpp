/*
 * Runs the vibration check's screen against a Java side that records calls and gives prepared
 * answers. A test opens the screen through the fixture, feeds it accelerometer samples, moves the
 * clock or taps buttons, and then reads the check's state next to the on/off calls that reached
 * the motor and the accelerometer. Two forms are covered: the automatic one, which samples can
 * pass, and the manual one, where the user answers. Layout, manufacturer and mode are set before
 * the screen opens, and call records are cleared first wherever a whole sequence is compared. Some
 * effects, such as the handover and the fallback to the manual form, are queued and need one more
 * frame.
 */
#include "checks/audio/VibrationViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/AccelerometerSamples.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

// The two names are handed to switchCalls, which gives the on/off values in the order they were
// sent. Comparing the whole vector therefore also catches a repeated or reordered call: {true,
// false, false} is not {true, false}.
constexpr const char* ACCELEROMETER = "setAccelerometerDetector";
constexpr const char* MOTOR = "setVibrationDetector";
constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_vibration_in_progress.png";
constexpr const char* SURFACE_IMAGE = "images/imgs/img_hint_vibration_surface.png";
constexpr const char* MESSAGE = "The device will start to vibrate.";
constexpr const char* MANUAL_QUESTION = "Is the device vibrating?";
constexpr const char* AUTOMATIC_QUESTION = "Place the device on a flat and stable surface.";
// The check gets this key as its title, while the layout test looks for the text in CHECK_TITLE on
// the screen.
constexpr const char* CHECK_TITLE_KEY = "vibration";
constexpr const char* CHECK_TITLE = "Vibration";

// GoogleTest builds a new fixture for each test, but the rounds of a loop inside one test share
// it. That is why loops that compare complete call lists clear the recorded calls before they
// start the screen again.
class VibrationViewControllerTest : public CheckScreenFixture {
protected:
    // A check of `seconds` in the automatic form, or in the manual form as the request's mode
    // sets it.
    VibrationViewController* start(int seconds, bool isManual = false) {
        // Callers assert that the result is not null before going on, as the steps that follow
        // need a running screen.
        return startScreen<VibrationViewController>(DEVICE_CHECK_VIBRATION, seconds,
                                                    &VibrationViewController::createScene,
                                                    [isManual](DeviceCheckObject& shown) {
                                                        shown.isManual = isManual;
                                                        shown.title = CHECK_TITLE_KEY;
                                                    });
    }
    // Leaves the screen before its start: the check stays untested and, in the plain layout, a
    // Start button waits to be tapped. The wrapper takes createScene as a template argument, so it
    // can be passed where the plain function goes.
    VibrationViewController* startWithoutAutoFlags(int seconds) {
        return startScreen<VibrationViewController>(
            DEVICE_CHECK_VIBRATION, seconds,
            &withoutAutoFlags<&VibrationViewController::createScene>,
            [](DeviceCheckObject& shown) { shown.title = CHECK_TITLE_KEY; });
    }

    // Through the application delegate, as the Java side reports them.
    static void send(const std::vector<test::AccelerometerSample>& samples) {
        // The delegate is a local object with no link to the screen, and a new one per call is
        // enough. Detection carries on across calls: a cycle cut in two, with its last sample sent
        // by a second call, still completes.
        ApplicationDelegate app;
        for (const test::AccelerometerSample& sample : samples) {
            app.didUpdateAccelerometer(sample.x, sample.y, sample.z);
        }
    }
    // With no changes listed, the samples only move the detector's sample count forward; even
    // sixteen of them do not pass the check.
    static std::vector<test::AccelerometerSample> heldSamples(int count) {
        return test::samplesWithChanges({}, count);
    }
};

// Holds back the cycle's last sample to pin the verdict to exactly that one: the check is still
// waiting one sample earlier and has passed right after it, with no frame or second in between.
TEST_F(VibrationViewControllerTest, TheDetectorPassesTheCheckWhenItSeesTheMotorRun) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        // Without this the second round would also see the first round's {true, false} and the
        // comparison with {true} would fail.
        javaSide.clearCalls();
        ASSERT_NE(start(20), nullptr);
        EXPECT_EQ(switchCalls(ACCELEROMETER), std::vector<bool>{true});
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_TRUE(switchCalls(MOTOR).empty());

        const std::vector<test::AccelerometerSample> cycle = test::vibratingCycle();
        send({cycle.begin(), cycle.end() - 1});
        // The warm-up's first sample switched the motor on.
        EXPECT_EQ(switchCalls(MOTOR), std::vector<bool>{true});
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        send({cycle.back()});

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(switchCalls(ACCELEROMETER), (std::vector<bool>{true, false}));
        EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, false}));
        // Shows that the detector gave the verdict, not the manual form the check can fall back
        // to.
        EXPECT_FALSE(check->isManual);
        // The verdict is set at once, but the handover to the next screen is looked for a frame
        // later.
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

// The two makers get opposite results for the same changes: 0.03 passes for one and 0.3 does not,
// and the other way round for the second. So a change can be too strong as well as too weak, and
// one shared threshold would break two of the four rows.
TEST_F(VibrationViewControllerTest, TheDevicesMakerChoosesTheBandOfTheMotorsChanges) {
    struct Case {
        const char* manufacturer;
        float burstChange;
        bool isPassed;
    };
    const Case cases[] = {
        {"Google", 0.03f, true},
        {"Google", 0.3f, false},
        {"MOTOROLA", 0.3f, true},
        {"MOTOROLA", 0.03f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.manufacturer << " " << c.burstChange);
        // Set before the screen starts, so the answer is in place whenever the detector asks for
        // it.
        javaSide.setAnswer("getDeviceManufacturer", "()Ljava/lang/String;",
                           std::string(c.manufacturer));
        ASSERT_NE(start(20), nullptr);
        send(test::vibratingCycle(c.burstChange));
        // A cycle outside the band leaves the check waiting rather than failed, so later samples
        // or the manual form can still decide it.
        EXPECT_EQ(check->state,
                  c.isPassed ? DEVICE_CHECK_STATE_PASSED : DEVICE_CHECK_STATE_WAITING);
    }
}

// The time-out asks whether a sample past the five of the warm-up has come within about five
// seconds. Five samples are not enough and six are, although all six arrive at the very start and
// nothing follows them.
TEST_F(VibrationViewControllerTest, WithoutSamplesPastTheWarmUpTheCheckTurnsManual) {
    struct Case {
        int samples;
        bool isManual;
        const char* reason;
    };
    const Case cases[] = {
        {0, true, "no sample at all"},
        {5, true, "the warm-up only"},
        {6, false, "one sample past the warm-up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        javaSide.clearCalls();
        ASSERT_NE(start(20), nullptr);
        send(heldSamples(c.samples));
        // 4.9 and then 0.2 seconds put the two looks on either side of the fifth second. At 4.9
        // four whole seconds have been counted, hence 20 - 4 = 16.
        stepFor(4.9);
        EXPECT_FALSE(check->isManual);
        ASSERT_EQ(check->secondsLeft, 16);

        stepFor(0.2);

        EXPECT_EQ(check->isManual, c.isManual);
        if (!c.isManual) {
            EXPECT_EQ(switchCalls(ACCELEROMETER), std::vector<bool>{true});
            continue;
        }
        // The accelerometer goes off as soon as the form changes, before the queued manual start
        // has run.
        EXPECT_EQ(switchCalls(ACCELEROMETER), (std::vector<bool>{true, false}));
        // The manual start, queued for the main loop, brings the whole answer time again.
        step(FRAME);
        EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, 20);
        // The number of earlier motor calls depends on the case: with no sample the warm-up never
        // switched the motor on, with five it did. The test therefore counts from here, and three
        // seconds must add three calls.
        const std::vector<bool> motorBefore = switchCalls(MOTOR);
        EXPECT_EQ(motorBefore.back(), true);
        stepFor(3);
        EXPECT_EQ(switchCalls(MOTOR).size(), motorBefore.size() + 3);
    }
}

// The motor is switched on at the start and again at seconds one and two, which makes three calls
// after 2.5 seconds. Stopping at the half second keeps the look clear of a tick.
TEST_F(VibrationViewControllerTest, TheManualFormVibratesEverySecondUntilTheUserAnswers) {
    for (const VerdictButton& c : PASS_AND_FAIL_BUTTONS) {
        // An entry without a label is named by its image, since a null label could not be printed.
        SCOPED_TRACE(testing::Message() << (c.label ? c.label : c.image));
        settings->isGuidedMode = c.isGuidedMode;
        javaSide.clearCalls();
        VibrationViewController* shown = start(20, true);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
        EXPECT_EQ(switchCalls(MOTOR), std::vector<bool>{true});
        stepFor(2.5);
        EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, true, true}));

        engine::Node* button = shownButtonOf(shown, c);
        ASSERT_TRUE(isShown(button));
        tapNode(button);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, true, true, false}));
        // The accelerometer never ran for the manual form; the verdict switches it off.
        EXPECT_EQ(switchCalls(ACCELEROMETER), std::vector<bool>{false});
        // Two more ticks would fall in this time, so a count that stays at four proves that the
        // verdict stopped the repeating vibration and not just the motor.
        stepFor(2);
        EXPECT_EQ(switchCalls(MOTOR).size(), 4u);
        EXPECT_TRUE(hasHandedOver());
    }
}

// Only the guided automatic form gets a second chance; the other three rows fail when the time is
// up. The end comes one tick after zero is reached: a limit of 3 shows 0 at 3.5 seconds and is
// decided by 4.5.
TEST_F(VibrationViewControllerTest, TheCountdownsEndFailsOrTurnsTheGuidedCheckManual) {
    struct Case {
        bool isGuidedMode;
        bool isManual;
        bool turnsManual;
    };
    const Case cases[] = {
        {true, false, true},
        {false, false, false},
        {true, true, false},
        {false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isGuidedMode ? "guided" : "not guided")
                                        << (c.isManual ? ", manual" : ", automatic"));
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(3, c.isManual), nullptr);
        // Samples keep coming, so the data time-out has nothing to do.
        send(heldSamples(6));
        stepFor(3.5);
        ASSERT_EQ(check->secondsLeft, 0);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);

        stepFor(1);

        if (!c.turnsManual) {
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
            continue;
        }
        EXPECT_TRUE(check->isManual);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        // The manual form starts with the full limit again and follows the same rule, so it still
        // waits after three more seconds and fails within the fourth. It doesn't turn manual a
        // second time.
        EXPECT_EQ(check->secondsLeft, 3);
        EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
        stepFor(3);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    }
}

TEST_F(VibrationViewControllerTest, TheRoundSkipButtonSkipsTheAutomaticFormInBothLayouts) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        ASSERT_NE(start(20), nullptr);
        // The warm-up's first sample switches the motor on.
        send(heldSamples(1));
        engine::Node* skip = shownButtonDrawn(GUIDED_SKIP_IMAGE);
        ASSERT_NE(skip, nullptr);
        tapNode(skip);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        // One off call for each proves that the skip stops both devices, though no cycle was
        // completed.
        EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, false}));
        EXPECT_EQ(switchCalls(ACCELEROMETER), (std::vector<bool>{true, false}));
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(VibrationViewControllerTest, WithoutAnAutoFlagTheDetectorRunsBeforeTheStartButton) {
    // The plain layout is needed here because the guided one shows no Start button.
    settings->isGuidedMode = false;
    VibrationViewController* shown = startWithoutAutoFlags(20);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(switchCalls(ACCELEROMETER), std::vector<bool>{true});
    EXPECT_TRUE(isLabelShown(MESSAGE));
    EXPECT_FALSE(isLabelShown(AUTOMATIC_QUESTION));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    // Fifteen samples are skipped, then a cycle runs at once without switching the motor.
    send(heldSamples(16));
    EXPECT_TRUE(switchCalls(MOTOR).empty());
    // Six seconds go past the moment at which a screen short of samples turns manual. The
    // sixteenth sample, one past the fifteen skipped, prevents that. The countdown already runs
    // before the start: 20 - 6 = 14.
    stepFor(6);
    EXPECT_FALSE(check->isManual);
    EXPECT_EQ(check->secondsLeft, 14);

    ASSERT_TRUE(tapButton("Start"));
    EXPECT_TRUE(isLabelShown(AUTOMATIC_QUESTION));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    // Tapping Start discards the six seconds already counted and gives the whole limit again.
    EXPECT_EQ(check->secondsLeft, 20);
    send(test::vibratingCycle());
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(VibrationViewControllerTest, PauseStopsTheMotorAndResumingVibratesEverySecondAgain) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(20, true), nullptr);
    stepFor(1.5);
    ASSERT_EQ(check->secondsLeft, 19);
    // The button's label carries the seconds left, so the text must match the countdown at that
    // moment. It stands still during the pause, which is why the same label finds the button again
    // for resuming.
    ASSERT_TRUE(tapButton("Pause 19"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    EXPECT_EQ(switchCalls(MOTOR).back(), false);
    const size_t motorCalls = switchCalls(MOTOR).size();
    stepFor(3);
    EXPECT_EQ(switchCalls(MOTOR).size(), motorCalls);
    EXPECT_EQ(check->secondsLeft, 19);

    ASSERT_TRUE(tapButton("Pause 19"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    // Resuming switches the motor on at once instead of waiting for the next tick. The 2.5 seconds
    // after it add two more calls, giving three in all, and take the countdown from 19 to 17.
    EXPECT_EQ(switchCalls(MOTOR).size(), motorCalls + 1);
    EXPECT_EQ(switchCalls(MOTOR).back(), true);
    stepFor(2.5);
    EXPECT_EQ(switchCalls(MOTOR).size(), motorCalls + 3);
    EXPECT_EQ(check->secondsLeft, 17);
}

TEST_F(VibrationViewControllerTest, RestartRunsTheAnswerTimeAgainAndVibratesAtOnce) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(5, true), nullptr);
    stepFor(3.5);
    ASSERT_EQ(check->secondsLeft, 2);
    // Drops the calls of the first 3.5 seconds so that the list below holds only what the restart
    // itself sends: off first, then on.
    javaSide.clearCalls();

    ASSERT_TRUE(tapButton("Restart"));

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    EXPECT_EQ(check->secondsLeft, 5);
    EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{false, true}));
    // The restarted state lasts through the countdown. With a limit of 5 the check is undecided at
    // 5.5 seconds and fails within the next one.
    stepFor(5.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

// A verdict is final: queued work, samples, another verdict, a pause and a restart that come after
// it must leave the state and the motor as they were.
TEST_F(VibrationViewControllerTest, FinishedCheckIgnoresLateSamplesAndVerdicts) {
    VibrationViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    // The data time-out's manual start is queued, and the skip comes before it runs.
    shown->changeToManualInterface();
    // The order matters: no frame may run between the two calls, or the manual start would no
    // longer be pending when the check ends.
    shown->skipChecking();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    const std::vector<bool> motorAtTheVerdict = switchCalls(MOTOR);

    // A warm-up's first sample would switch the motor on again.
    send(test::vibratingCycle());
    shown->passChecking();
    shown->pauseChecking();
    shown->tapRestart();
    // Gives the queued manual start its frame and lets several ticks pass, so that anything still
    // alive would show in the checks below.
    stepFor(5);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(switchCalls(MOTOR), motorAtTheVerdict);
    EXPECT_FALSE(isLabelShown(MANUAL_QUESTION));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(VibrationViewControllerTest, EachFormAndLayoutShowsItsOwnParts) {
    struct Case {
        bool isGuidedMode;
        bool isManual;
        bool isTitleShown;
        // Null means that no question is shown. The in-progress picture follows it, as both are
        // absent from the guided automatic form alone.
        const char* question;
        bool isSurfaceShown;
        bool isVerdictBarShown;
        bool isTimeLeftShown;
        bool isGuidedSkipShown;
        bool areGuidedVerdictsShown;
    };
    const Case cases[] = {
        {false, false, false, AUTOMATIC_QUESTION, false, false, true, true, false},
        {false, true, false, MANUAL_QUESTION, false, true, false, false, false},
        {true, false, true, nullptr, true, false, true, true, false},
        {true, true, false, MANUAL_QUESTION, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isGuidedMode ? "guided" : "not guided")
                                        << (c.isManual ? ", manual" : ", automatic"));
        settings->isGuidedMode = c.isGuidedMode;
        VibrationViewController* shown = start(20, c.isManual);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(isLabelShown(CHECK_TITLE), c.isTitleShown);
        EXPECT_EQ(isPictureShown(IN_PROGRESS_IMAGE), c.question != nullptr);
        // Compares addresses, not text. It works because the rows hold the very constants named
        // here; a literal with the same words in a row might not compare equal.
        EXPECT_EQ(isLabelShown(AUTOMATIC_QUESTION), c.question == AUTOMATIC_QUESTION);
        EXPECT_EQ(isLabelShown(MANUAL_QUESTION), c.question == MANUAL_QUESTION);
        EXPECT_EQ(isPictureShown(SURFACE_IMAGE), c.isSurfaceShown);
        // These four labels make up the plain layout's verdict bar and must appear or be absent
        // together. "Pause 20" holds the full limit, so no time may be stepped before this.
        for (const char* label : {"Restart", "Failed", "Pause 20", "Passed"}) {
            SCOPED_TRACE(label);
            EXPECT_EQ(isLabelShown(label), c.isVerdictBarShown);
        }
        EXPECT_FALSE(isLabelShown("Skip"));
        EXPECT_FALSE(isLabelShown("Start"));
        EXPECT_EQ(isLabelShown("Time left: 20"), c.isTimeLeftShown);
        // The same picture serves as the automatic form's skip button and as one of the guided
        // verdict buttons. Counting it, rather than asking whether it is shown, catches both being
        // visible at once.
        EXPECT_EQ(countShownPictures(GUIDED_SKIP_IMAGE),
                  (c.isGuidedSkipShown ? 1 : 0) + (c.areGuidedVerdictsShown ? 1 : 0));
        EXPECT_EQ(isPictureShown(GUIDED_PASS_IMAGE), c.areGuidedVerdictsShown);
    }
}

// The plain layout offers its bar with Skip, Pause and Start, the guided one only the time left
// and the round skip button. Showing both sets would put controls on top of each other.
TEST_F(VibrationViewControllerTest, BeforeTheStartOnlyOneSetOfButtonsShows) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        VibrationViewController* shown = startWithoutAutoFlags(20);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(isLabelShown(MESSAGE));
        EXPECT_EQ(isLabelShown("Skip"), !isGuidedMode);
        EXPECT_EQ(isLabelShown("Pause 20"), !isGuidedMode);
        EXPECT_EQ(isLabelShown("Start"), !isGuidedMode);
        // The guided pair sits where the bar's pause button is.
        EXPECT_EQ(isLabelShown("Time left: 20"), isGuidedMode);
        EXPECT_EQ(isPictureShown(GUIDED_SKIP_IMAGE), isGuidedMode);
    }
}

TEST_F(VibrationViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    VibrationViewController::registerScreen();
    // The reference keeps the scene alive while the screen is looked up inside it. The flow can
    // only open this screen once it has been registered, so that call comes first.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_VIBRATION);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<VibrationViewController>(scene.get()), nullptr);
}

TEST_F(VibrationViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // The two paths written out here are not looked for by the other tests, so this is where a
    // missing or renamed file would be noticed.
    for (const char* image : {IN_PROGRESS_IMAGE, SURFACE_IMAGE, "images/imgs/img_hint_iphone5.png",
                              "images/icos/ico_vibration.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
