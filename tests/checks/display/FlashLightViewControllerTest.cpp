/*
 * Runs the flashlight check screen step by step against a scripted Java side and looks at what a
 * user or the platform would notice: the check's state, the labels and pictures shown, and the
 * Java calls made. An automatic run is a conversation: the screen switches the flash, asks Java
 * for a camera frame, and the test answers with a synthetic one whose white pixel count stands for
 * brightness. Frames reach the screen through the static slot NativeUtils::_delegateBufferCamera,
 * so the tests also check when that slot is filled and emptied. Manual runs use no frames and are
 * followed through the sequence of flash switches and the countdown. Many tests loop over cases
 * within one fixture, so the recorded Java calls have to be cleared before a case that counts
 * them.
 */
#include "checks/display/FlashLightViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/JniEntryPoints.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyPopup.h"

namespace {

// These names are compared with the calls recorded on the Java side, so they must match the method
// names the native code uses to the letter. With a wrong name a count stays at 0, which would let
// the tests that expect no call pass for no reason.
constexpr const char* FLASH = "setFlashLightDetector";
constexpr const char* CAPTURE = "captureImageBufferCamera";
constexpr const char* START_STREAM = "startBufferCamera";
constexpr const char* STOP_STREAM = "stopBufferCamera";
constexpr const char* STOP_FLASH = "stopFlashLightDetector";
constexpr const char* SURFACE_IMAGE = "images/imgs/img_hint_vibration_surface.png";
constexpr const char* OBSTACLE_IMAGE = "images/imgs/img_hint_flash_obstacle.png";
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_iphone5_flash_on.png";
// The label checks look for these exact texts, so a change of wording on the screen has to be made
// here too.
constexpr const char* ATTENTION = "Watch the flashlight.";
constexpr const char* PRESS_START = "Press Start to test.";
constexpr const char* MANUAL_QUESTION = "Is the flashlight blinking?";
constexpr const char* AUTOMATIC_QUESTION =
    "Do not point the rear camera at a light source, and keep the phone still.";
constexpr const char* LIGHT_SOURCE_WARNING = "Please do not point the camera at a light source.";

// Frames of 200 x 200 pixels; off-frames have 10000 white ones and the rest black.
constexpr int FRAME_SIDE = 200;
// With 10000 as the baseline, 100 pixels are one percent of change, so the expected percentages
// can be read off the counts: 11010 is (11010 - 10000) / 10000 = 10.1 % brighter. It fills a
// quarter of the 40000 pixels, which leaves room for changes in both directions.
constexpr int BASELINE_WHITE = 10000;
constexpr int ALL_WHITE = FRAME_SIDE * FRAME_SIDE;

// Adds the camera side to the shared screen fixture. A test starts the screen with one of the
// start helpers, then alternates between waiting for a capture request and delivering a frame.
class FlashLightViewControllerTest : public CheckScreenFixture {
protected:
    void SetUp() override {
        CheckScreenFixture::SetUp();
        // A usable camera is the default; a test that needs a missing one must switch it off
        // before it starts the screen, because the automatic start asks for it then.
        setCameraEnabled(true);
    }
    void TearDown() override {
        // The slot is static and outlives a test. Emptying it before the base fixture cleans up
        // keeps a pointer to this test's screen from reaching the next one.
        NativeUtils::_delegateBufferCamera = nullptr;
        CheckScreenFixture::TearDown();
    }

    // The callback sets the manual flag on the check object the screen is shown for. It captures
    // the flag by value, so it doesn't depend on this call's parameter still existing.
    FlashLightViewController* start(int seconds, bool isManual = false) {
        return startScreen<FlashLightViewController>(
            DEVICE_CHECK_FLASH, seconds, &FlashLightViewController::createScene,
            [isManual](DeviceCheckObject& shown) { shown.isManual = isManual; });
    }
    // Leaves the screen in its state before the start, where a test has to tap Start itself.
    FlashLightViewController* startWithoutAutoFlags(int seconds) {
        return startScreen<FlashLightViewController>(
            DEVICE_CHECK_FLASH, seconds, &withoutAutoFlags<&FlashLightViewController::createScene>);
    }

    // The Java side lets the camera be used, and its frame stream runs once asked for.
    void setCameraEnabled(bool isEnabled) {
        // "()Z" is the JNI signature of a method that takes nothing and returns a boolean. Both
        // answers change together, so a disabled camera also reports a stream that never started.
        javaSide.setAnswer("isCameraEnabled", "()Z", isEnabled);
        javaSide.setAnswer("isBufferCameraStarted", "()Z", isEnabled);
    }

    // Steps until the screen asks for a frame; false when none is asked for within `seconds`.
    bool stepUntilCaptureRequested(double seconds = 3) {
        // Only requests made after this point count. A request that was already pending when the
        // helper is called is part of the starting number and isn't noticed, so call it before the
        // step that should trigger the request.
        const int before = countJavaCalls(CAPTURE);
        for (double waited = 0; waited < seconds; waited += FRAME) {
            step(FRAME);
            if (countJavaCalls(CAPTURE) > before) {
                return true;
            }
        }
        return false;
    }
    // A frame of the stream with `whiteCount` white pixels and the rest black.
    static void deliverFrame(int whiteCount) {
        // Four bytes per pixel make 200 * 200 * 4 = 160000 bytes. They start at zero, so the
        // pixels the loop doesn't reach stay black.
        std::vector<unsigned char> frame(static_cast<size_t>(ALL_WHITE) * 4, 0);
        for (int pixel = 0; pixel < whiteCount; ++pixel) {
            // All four bytes of the pixel are set, so the pixel counts as white whatever the order
            // of its channels.
            std::fill_n(frame.begin() + pixel * 4, 4, 255);
        }
        NativeUtils::captureImageBufferCameraOutput(frame.data(), FRAME_SIDE, FRAME_SIDE);
    }
    // One cycle: the off-frame and the on-frame, each once the screen asks for it.
    void deliverCycle(int offWhite, int onWhite) {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // the state afterwards.
        ASSERT_TRUE(stepUntilCaptureRequested());
        deliverFrame(offWhite);
        ASSERT_TRUE(stepUntilCaptureRequested());
        deliverFrame(onWhite);
    }
};

// A change of more than 10 % in either direction settles the check on the first on-frame, with no
// second cycle. The darker case, 8990 against 10000, shows that the size of the change matters and
// not its sign.
TEST_F(FlashLightViewControllerTest, AClearChangeOfTheFirstOnFramePassesTheCheck) {
    struct Case {
        bool isGuidedMode;
        int onWhite;
        const char* reason;
    };
    const Case cases[] = {
        {true, 11010, "10.1 % brighter"},
        {false, 8990, "10.1 % darker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isGuidedMode = c.isGuidedMode;
        javaSide.clearCalls();
        FlashLightViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(countJavaCalls(START_STREAM), 1);
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, shown);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);

        ASSERT_TRUE(stepUntilCaptureRequested());
        // The flash must be switched off before the first request, or the baseline would be taken
        // with the light on. The second list below shows the same order for the on-frame: first
        // the switch, then the request.
        EXPECT_EQ(switchCalls(FLASH), std::vector<bool>{false});
        deliverFrame(BASELINE_WHITE);
        ASSERT_TRUE(stepUntilCaptureRequested());
        EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, true}));
        deliverFrame(c.onWhite);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(countJavaCalls(STOP_FLASH), 1);
        EXPECT_EQ(countJavaCalls(STOP_STREAM), 1);
        // The stream is stopped and the slot emptied within the call that delivers the deciding
        // frame, while the handover to the next screen is only expected one step later.
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
        EXPECT_FALSE(check->isManual);
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

// After a first on-frame that didn't settle the check, the second cycle needs more than 5 %, again
// in either direction. The limit is exclusive: 10501 gives 5.01 % and passes, 10500 gives exactly
// 5 % and doesn't. The 10 % recorded earlier doesn't help, since an average of 10 and 5 would be
// 7.5 and pass. Without a pass, the plain layout fails the check and the guided one goes on to the
// manual question.
TEST_F(FlashLightViewControllerTest, ARecordedOnFrameLetsTheNextCycleDecide) {
    struct Case {
        bool isGuidedMode;
        int secondOnWhite;
        ENUM_DEVICE_CHECK_STATE state;
        bool turnsManual;
        const char* reason;
    };
    const Case cases[] = {
        {false, 10501, DEVICE_CHECK_STATE_PASSED, false, "5.01 % brighter"},
        {true, 9499, DEVICE_CHECK_STATE_PASSED, false, "5.01 % darker"},
        {false, 10500, DEVICE_CHECK_STATE_FAILED, false, "5 % exactly, not guided"},
        {true, 10500, DEVICE_CHECK_STATE_WAITING, true, "5 % exactly, guided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isGuidedMode = c.isGuidedMode;
        javaSide.clearCalls();
        ASSERT_NE(start(20), nullptr);
        // 10 % exactly: recorded, no verdict yet.
        deliverCycle(BASELINE_WHITE, 11000);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);

        deliverCycle(BASELINE_WHITE, c.secondOnWhite);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(check->isManual, c.turnsManual);
        EXPECT_EQ(countJavaCalls(STOP_STREAM), 1);
        if (c.turnsManual) {
            // The switch to the manual form is queued, so its question appears only after a step.
            // The countdown then starts again from the full 20 seconds.
            step(FRAME);
            EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
            EXPECT_EQ(check->secondsLeft, 20);
        }
    }
}

// Kept as it stands: without a baseline the on-frame's white ratio, 0 or 1, stands in for the
// percentage change, so even a fully lit on-frame never shows the flash.
TEST_F(FlashLightViewControllerTest, BlackOffFramesLeaveNoBaselineSoTheFlashIsNeverSeen) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        ASSERT_NE(start(20), nullptr);
        deliverCycle(0, ALL_WHITE);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        deliverCycle(0, ALL_WHITE);
        EXPECT_EQ(check->state,
                  isGuidedMode ? DEVICE_CHECK_STATE_WAITING : DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(check->isManual, isGuidedMode);
    }
}

TEST_F(FlashLightViewControllerTest, NoFrameWithinTenSecondsTurnsTheCheckManualInBothLayouts) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        // The countdown of 30 seconds is well beyond the ten-second limit, so only the missing
        // frames can cause the switch to manual.
        ASSERT_NE(start(30), nullptr);
        stepFor(9.9);
        // The one request stays pending, so every cycle backs off instead of asking again.
        EXPECT_EQ(countJavaCalls(CAPTURE), 1);
        EXPECT_EQ(switchCalls(FLASH), std::vector<bool>{false});
        EXPECT_FALSE(check->isManual);

        // Moves the clock from 9.9 to 10.1 seconds, across the limit.
        stepFor(0.2);

        EXPECT_TRUE(check->isManual);
        EXPECT_EQ(countJavaCalls(STOP_STREAM), 1);
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
        step(FRAME);
        EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
        EXPECT_EQ(check->secondsLeft, 30);
        // The manual blinking: off, and on 0.3 s later, every second.
        stepFor(1.4);
        // The first false belongs to the automatic attempt. The manual blinking adds the other
        // four at about 0, 0.3, 1 and 1.3 seconds after its start.
        EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, false, true, false, true}));
    }
}

TEST_F(FlashLightViewControllerTest, TheRequestsManualModeBlinksWithoutTheCamera) {
    for (const VerdictButton& c : PASS_AND_FAIL_BUTTONS) {
        SCOPED_TRACE(c.label ? c.label : c.image);
        settings->isGuidedMode = c.isGuidedMode;
        // With the camera off, a manual start that still depended on it would not get past its
        // first step. The counts of 0 below also show that it isn't even asked about.
        setCameraEnabled(false);
        javaSide.clearCalls();
        FlashLightViewController* shown = start(20, true);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        stepFor(1.5);
        EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, true, false, true}));
        EXPECT_EQ(countJavaCalls("isCameraEnabled"), 0);
        EXPECT_EQ(countJavaCalls(START_STREAM), 0);

        engine::Node* button = shownButtonOf(shown, c);
        ASSERT_TRUE(isShown(button));
        tapNode(button);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(countJavaCalls(STOP_FLASH), 1);
        // Two more seconds would add four switches if the blinking went on after the verdict; the
        // number stays at 4.
        stepFor(2);
        EXPECT_EQ(switchCalls(FLASH).size(), 4u);
    }
}

TEST_F(FlashLightViewControllerTest, WithoutTheCameraTheStartWaitsAndTheCountdownDecides) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        setCameraEnabled(false);
        javaSide.clearCalls();
        ASSERT_NE(start(3), nullptr);
        EXPECT_TRUE(isLabelShown(ATTENTION));
        // The check stays untested because the start never ran, yet the countdown runs all the
        // same and can end the check.
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(countJavaCalls(START_STREAM), 0);
        stepFor(3.5);
        EXPECT_EQ(check->secondsLeft, 0);

        // The verdict comes on the tick after the count has reached 0, not on the tick that
        // reaches it, so a countdown of 3 needs about 4 seconds.
        stepFor(1);

        if (!isGuidedMode) {
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
            continue;
        }
        // The manual form needs no camera.
        EXPECT_TRUE(check->isManual);
        EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, 3);
        stepFor(4);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    }
}

// Coming back to the foreground repeats the start only if the app had really been stopped and the
// check had not started yet. A repeated start also resets the countdown.
TEST_F(FlashLightViewControllerTest, ReturnFromAStoppedAppRetriesAStartThatDidNotRun) {
    struct Case {
        bool isStopped;
        bool hasStartedBefore;
        bool starts;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, true, "back from a stop, not started yet"},
        {false, false, false, "only paused"},
        {true, true, false, "started already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The camera's availability decides whether the first start goes through, which puts the
        // screen into the started or not started state the case needs.
        setCameraEnabled(c.hasStartedBefore);
        javaSide.setAnswer("isApplicationStopped", "()Z", c.isStopped);
        ASSERT_NE(start(20), nullptr);
        stepFor(3);
        // From here on the camera is usable in all three cases, so a start that doesn't happen
        // can't be blamed on it. Clearing the calls leaves only those made on the return.
        setCameraEnabled(true);
        javaSide.clearCalls();

        ApplicationDelegate app;
        app.applicationWillEnterForeground();

        EXPECT_EQ(countJavaCalls(START_STREAM), c.starts ? 1 : 0);
        // Three of the 20 seconds have passed, so 17 are left unless a new start puts the count
        // back to 20.
        EXPECT_EQ(check->secondsLeft, c.starts ? 20 : 17);
    }
}

TEST_F(FlashLightViewControllerTest, AWhiteOffFrameWarnsAndNoFurtherFrameIsAskedFor) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        // Twelve seconds outlast the ten-second watchdog, so its effect can be told apart from
        // that of the countdown.
        ASSERT_NE(start(12), nullptr);
        // Equal frames are a change of 0 %, which is recorded without a verdict. The white frame
        // that follows is therefore the off-frame of the second cycle, where a bright picture
        // can't come from the flash.
        deliverCycle(BASELINE_WHITE, BASELINE_WHITE);
        ASSERT_TRUE(stepUntilCaptureRequested());
        deliverFrame(ALL_WHITE);

        EXPECT_TRUE(ZyPopup::getInstance()->isShowing);
        EXPECT_TRUE(isLabelShown(LIGHT_SOURCE_WARNING));
        const int captures = countJavaCalls(CAPTURE);
        const size_t flashCalls = switchCalls(FLASH).size();
        stepFor(8);
        EXPECT_EQ(countJavaCalls(CAPTURE), captures);
        EXPECT_EQ(switchCalls(FLASH).size(), flashCalls);
        // Frames had come, so the watchdog leaves the check to its countdown.
        EXPECT_FALSE(check->isManual);
        stepFor(2.5);
        EXPECT_EQ(check->isManual, isGuidedMode);
        EXPECT_EQ(check->state,
                  isGuidedMode ? DEVICE_CHECK_STATE_WAITING : DEVICE_CHECK_STATE_FAILED);
    }
}

TEST_F(FlashLightViewControllerTest, AFrameWithoutDataLeavesTheRequestPending) {
    // A white frame one byte short of its size would warn of a light source if it were read.
    std::vector<unsigned char> shortWhite(static_cast<size_t>(ALL_WHITE) * 4 - 1, 255);
    const std::pair<const char*, std::function<void()>> frames[] = {
        {"no bytes",
         [] { NativeUtils::captureImageBufferCameraOutput(nullptr, FRAME_SIDE, FRAME_SIDE); }},
        {"a short buffer from the platform",
         [&shortWhite] {
             // This case goes through the JNI entry point because that is where the buffer's size
             // is passed along; the NativeUtils call used for the other case takes no size.
             jni::didCaptureImageBufferCameraOutput(shortWhite.data(), shortWhite.size(),
                                                    FRAME_SIDE, FRAME_SIDE);
         }},
    };
    for (const auto& [reason, sendFrame] : frames) {
        SCOPED_TRACE(reason);
        javaSide.clearCalls();
        ASSERT_NE(start(20), nullptr);
        ASSERT_TRUE(stepUntilCaptureRequested());
        sendFrame();
        EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
        // Drops the off switch and the first request, so the lists below hold only what happens
        // after the useless frame.
        javaSide.clearCalls();

        // The flash-on step backs off: the flash stays off and no frame is asked for.
        stepFor(1);
        EXPECT_TRUE(switchCalls(FLASH).empty());
        EXPECT_EQ(countJavaCalls(CAPTURE), 0);
        // The late frame still counts as the off-frame of the cycle that follows.
        deliverFrame(BASELINE_WHITE);
        ASSERT_TRUE(stepUntilCaptureRequested(4));
        // There is no second false: the flash was still off from the first request, and the late
        // frame has already served as the baseline. The on-frame of 12000 is then 20 % brighter
        // and passes at once.
        EXPECT_EQ(switchCalls(FLASH), std::vector<bool>{true});
        deliverFrame(12000);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    }
}

TEST_F(FlashLightViewControllerTest, TheManualRowReadsRestartFailPausePassAndRestartKeepsIt) {
    settings->isGuidedMode = false;
    FlashLightViewController* shown = start(5, true);
    ASSERT_NE(shown, nullptr);
    // Three ticks have passed after 3.5 seconds, which takes the count from 5 to 2 and the
    // button's label to "Pause 2".
    stepFor(3.5);
    ASSERT_EQ(check->secondsLeft, 2);
    std::vector<float> xs;
    for (const char* label : {"Restart", "Failed", "Pause 2", "Passed"}) {
        SCOPED_TRACE(label);
        engine::Node* button = buttonLabelled(shown, label);
        ASSERT_TRUE(isShown(button));
        xs.push_back(worldCentre(button).x);
    }
    // The positions were collected in the order of the labels, so a sorted list means the buttons
    // stand in that order from left to right.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_FALSE(isLabelShown("Time left: 2"));

    ASSERT_TRUE(tapButton("Restart"));

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    EXPECT_EQ(check->secondsLeft, 5);
    EXPECT_TRUE(isLabelShown(MANUAL_QUESTION));
    EXPECT_TRUE(isLabelShown("Pause 5"));
    // The count reaches 0 at five seconds and the check fails on the next tick, so 5.5 seconds is
    // still before the verdict and 6.5 is after it. Until then the state stays restarted and
    // doesn't go back to waiting.
    stepFor(5.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(FlashLightViewControllerTest, PauseSwitchesTheFlashOffAndResumingBlinksAgain) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(20, true), nullptr);
    stepFor(1.5);
    // The button's label carries the seconds left, so it has to be looked up by its current text:
    // 19 after one tick, and still 19 after three seconds of pause.
    ASSERT_TRUE(tapButton("Pause 19"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // At 1.5 seconds the blinking has just switched the flash on, so pausing must switch it off
    // itself or it would stay lit.
    EXPECT_EQ(switchCalls(FLASH).back(), false);
    javaSide.clearCalls();
    stepFor(3);
    EXPECT_TRUE(switchCalls(FLASH).empty());
    EXPECT_EQ(check->secondsLeft, 19);

    ASSERT_TRUE(tapButton("Pause 19"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    // Resuming lights the flash at once, without waiting for the next blink. The regular off and
    // on follow within 1.5 seconds, and the countdown goes on from 19 to 18.
    EXPECT_EQ(switchCalls(FLASH), std::vector<bool>{true});
    stepFor(1.5);
    EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(check->secondsLeft, 18);
}

TEST_F(FlashLightViewControllerTest, ThePlatformsPopupCancelledSkipsTheCheck) {
    ASSERT_NE(start(20), nullptr);
    ApplicationDelegate app;
    app.didPopupCancelled();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(countJavaCalls(STOP_STREAM), 1);
}

TEST_F(FlashLightViewControllerTest, LeavingWithoutAVerdictEmptiesTheFrameSlot) {
    FlashLightViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(NativeUtils::_delegateBufferCamera, shown);

    engine::Director::getInstance()->popScene();
    // Gives the popped scene a step to go away; the screen has to empty the slot and stop the
    // stream on that path too, without any verdict.
    step(FRAME);

    EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
    EXPECT_EQ(countJavaCalls(STOP_STREAM), 1);
    // A frame that the Java side still sends reaches nothing.
    deliverFrame(BASELINE_WHITE);
}

TEST_F(FlashLightViewControllerTest, FinishedCheckIgnoresLateFramesAndVerdicts) {
    FlashLightViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    // A change of exactly 10 % is recorded without a verdict, so the check is still open when the
    // manual form is asked for.
    deliverCycle(BASELINE_WHITE, 11000);
    // The manual start is queued, and the skip comes before it runs.
    shown->changeToManualInterface();
    shown->skipChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    javaSide.clearCalls();

    // Called on the screen itself and not through the slot, which a finished check has emptied, so
    // the screen's own guard is what gets tested. The calls after it try the other ways to change
    // a finished check.
    shown->captureImageBufferCameraOutput(nullptr, 0, 0);
    shown->passChecking();
    shown->pauseChecking();
    shown->tapRestart();
    shown->didPopupCancelled();
    // Leaves time for the queued manual start to run; it must find the check finished and neither
    // blink nor show its question.
    stepFor(5);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_TRUE(switchCalls(FLASH).empty());
    EXPECT_EQ(countJavaCalls(START_STREAM), 0);
    EXPECT_FALSE(isLabelShown(MANUAL_QUESTION));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

// Each row describes one combination of layout and form. The guided automatic form has no question
// at all and shows the hint pictures instead, hence the null pointer in its row.
TEST_F(FlashLightViewControllerTest, EachFormAndLayoutShowsItsOwnParts) {
    struct Case {
        bool isGuidedMode;
        bool isManual;
        const char* question;
        bool areHintsShown;
        bool isVerdictBarShown;
        bool isTimeLeftShown;
        bool isGuidedSkipShown;
        bool areGuidedVerdictsShown;
    };
    const Case cases[] = {
        {false, false, AUTOMATIC_QUESTION, false, false, true, true, false},
        {false, true, MANUAL_QUESTION, false, true, false, false, false},
        {true, false, nullptr, true, false, true, true, false},
        {true, true, MANUAL_QUESTION, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isGuidedMode ? "guided" : "not guided")
                                        << (c.isManual ? ", manual" : ", automatic"));
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(20, c.isManual), nullptr);
        EXPECT_FALSE(isLabelShown(ATTENTION));
        EXPECT_FALSE(isLabelShown(PRESS_START));
        // This compares pointers, not texts. It works because the table uses the same constants; a
        // literal typed into a row could compare unequal even with the same words.
        EXPECT_EQ(isLabelShown(AUTOMATIC_QUESTION), c.question == AUTOMATIC_QUESTION);
        EXPECT_EQ(isLabelShown(MANUAL_QUESTION), c.question == MANUAL_QUESTION);
        EXPECT_EQ(countShownPictures(SURFACE_IMAGE) > 0, c.areHintsShown);
        EXPECT_EQ(countShownPictures(OBSTACLE_IMAGE) > 0, c.areHintsShown);
        for (const char* label : {"Restart", "Failed", "Pause 20", "Passed"}) {
            SCOPED_TRACE(label);
            EXPECT_EQ(isLabelShown(label), c.isVerdictBarShown);
        }
        EXPECT_FALSE(isLabelShown("Skip"));
        EXPECT_FALSE(isLabelShown("Start"));
        EXPECT_EQ(isLabelShown("Time left: 20"), c.isTimeLeftShown);
        // The skip button and the guided fail button share one picture, so the number expected is
        // the sum of both flags. No row sets both, which makes it 0 or 1.
        EXPECT_EQ(countShownPictures(GUIDED_FAIL_IMAGE),
                  (c.isGuidedSkipShown ? 1 : 0) + (c.areGuidedVerdictsShown ? 1 : 0));
        EXPECT_EQ(countShownPictures(GUIDED_PASS_IMAGE) > 0, c.areGuidedVerdictsShown);
        // The guided hand brings the phone with its flash lit.
        step(FRAME);
        EXPECT_EQ(countShownPictures(HAND_IMAGE) > 0, c.areHintsShown);
    }
}

TEST_F(FlashLightViewControllerTest, BeforeTheStartOnlyOneSetOfButtonsShows) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(startWithoutAutoFlags(20), nullptr);
        EXPECT_TRUE(isLabelShown(ATTENTION));
        EXPECT_TRUE(isLabelShown(PRESS_START));
        EXPECT_EQ(isLabelShown("Skip"), !isGuidedMode);
        EXPECT_EQ(isLabelShown("Pause 20"), !isGuidedMode);
        EXPECT_EQ(isLabelShown("Start"), !isGuidedMode);
        // The guided pair sits where the bar's pause button is.
        EXPECT_EQ(isLabelShown("Time left: 20"), isGuidedMode);
        EXPECT_EQ(countShownPictures(GUIDED_FAIL_IMAGE) > 0, isGuidedMode);
        if (!isGuidedMode) {
            ASSERT_TRUE(tapButton("Start"));
            EXPECT_TRUE(isLabelShown(AUTOMATIC_QUESTION));
            // The guided pass runs first and starts no stream, so the single call counted here
            // comes from the tap on Start.
            EXPECT_EQ(countJavaCalls(START_STREAM), 1);
        }
    }
}

TEST_F(FlashLightViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    FlashLightViewController::registerScreen();
    // The screen must be registered before the flow is asked for it. The RefPtr holds the scene
    // while it is examined, as it is never put on display.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_FLASH);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<FlashLightViewController>(scene.get()), nullptr);
}

TEST_F(FlashLightViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image :
         {SURFACE_IMAGE, OBSTACLE_IMAGE, HAND_IMAGE, "images/icos/ico_flash_light.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
