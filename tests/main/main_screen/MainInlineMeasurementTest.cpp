/*
 * Drives the camera-flash and vibration checks that the dashboard runs itself, outside guided
 * mode, from start to verdict. A test puts a request in place, starts a run, plays the phone's
 * part by handing frames to the NativeUtils slot or accelerometer samples to the application
 * delegate, and steps time by hand. What the screen did is then read from the phone's call log,
 * the prompt, the scheduled timers and the current check. The log is shared by all the helpers, so
 * the moment it is cleared decides which calls a later count or switch list can see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "main/LanguageViewController.h"
#include "main/MainViewController.h"
#include "native/NativeUtils.h"
#include "platform/engine/RefPtr.h"
#include "tests/main/main_screen/MainInlineRunFixture.h"
#include "tests/support/AccelerometerSamples.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/ZyPopup.h"

namespace {

// These names are compared with the method recorded for each Java call, so they have to match the
// names the app calls exactly; a misspelt one would make the "no such call" expectations pass for
// nothing.
constexpr const char* FLASH = "setFlashLightDetector";
constexpr const char* CAPTURE = "captureImageBufferCamera";
constexpr const char* START_STREAM = "startBufferCamera";
constexpr const char* STOP_STREAM = "stopBufferCamera";
constexpr const char* STOP_FLASH = "stopFlashLightDetector";
constexpr const char* ACCELEROMETER = "setAccelerometerDetector";
constexpr const char* MOTOR = "setVibrationDetector";

constexpr const char* FLASH_HINT =
    "dont_face_the_rear_camera_to_light_source_and_keep_the_phone_stable";
constexpr const char* FLASH_QUESTION = "is_the_light_flashing";
constexpr const char* LIGHT_SOURCE_MESSAGE = "please_dont_face_the_camera_to_the_light_source";
constexpr const char* VIBRATION_HINT = "place_the_device_on_a_flat_and_stable_surface";
constexpr const char* VIBRATION_QUESTION = "the_device_vibrating";

// Frames of 200 x 200 pixels, some white and the rest black; the off-frames of a plain cycle
// have 10000 white ones.
constexpr int FRAME_SIDE = 200;
// A quarter of the frame. It makes percentages easy to read: 100 more white pixels in the on-frame
// are a rise of 1 %, so 10500 is a rise of exactly 5 %.
constexpr int BASELINE_WHITE = 10000;
// 40000, which is also the number of pixels deliverFrame allocates and so the upper limit for a
// white count.
constexpr int ALL_WHITE = FRAME_SIDE * FRAME_SIDE;

// The catalogue's default time limit of a text request's check.
constexpr int TEXT_REQUEST_SECONDS = 60;

// A JSON request of one check with its time limit and, when given, its mode.
std::string requestOf(const std::string& key, int seconds, const std::string& mode = "") {
    // The time limit is written as a JSON string, and the entry stays open so that a mode can
    // still be added. For "flash" and 30 the result is {"requests": [{"headerKey": "flash",
    // "functionDescription": "flash", "timeout": "30"}]}. Nothing is escaped, so a key must not
    // contain quotes.
    std::string entry = R"({"headerKey": ")" + key + R"(", "functionDescription": ")" + key +
                        R"(", "timeout": ")" + std::to_string(seconds) + R"(")";
    if (!mode.empty()) {
        // The mode becomes the only element of an array, for example "headerParams": ["manual"].
        // Without a mode the field is left out altogether rather than sent empty.
        entry += R"(, "headerParams": [")" + mode + R"("])";
    }
    return R"({"requests": [)" + entry + "}]}";
}

class MainInlineMeasurementTest : public MainInlineRunFixture {
protected:
    // A fresh run of a JSON request of one check on the dashboard shown.
    void startCheck(MainViewController* main, const std::string& key, int seconds,
                    const std::string& mode = "") {
        // The file has to be in place before startAgain, because the new run takes the request as
        // it is at that moment, not the text the dashboard was first shown with.
        writeShared("request.json", requestOf(key, seconds, mode));
        startAgain(main);
        // Drops the calls made by the start itself, such as the opening of the camera stream. A
        // test that wants to count those has to start the run by hand and clear the log earlier.
        phone->clearCalls();
    }

    int countCalls(const char* method) const {
        const auto& calls = phone->getCalls();
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(),
                          [method](const java::JavaCall& call) { return call.method == method; }));
    }
    // Returns the first argument of each matching call, oldest first, so {false, true} means off
    // and then on. Calls without arguments or with a first argument of another type are skipped,
    // which also keeps std::get from throwing.
    std::vector<bool> switchCalls(const char* method) const {
        std::vector<bool> switches;
        for (const java::JavaCall& call : phone->getCalls()) {
            if (call.method == method && !call.arguments.empty() &&
                std::holds_alternative<bool>(call.arguments.front())) {
                switches.push_back(std::get<bool>(call.arguments.front()));
            }
        }
        return switches;
    }

    // Steps until the screen asks for a frame; false when none is asked for within `seconds`.
    bool stepUntilCaptureRequested(double seconds = 3) {
        // Only a rise over this count is a new request, so requests already in the log are not
        // taken for an answer to this wait.
        const int before = countCalls(CAPTURE);
        for (double waited = 0; waited < seconds; waited += test::FRAME) {
            test::step(test::FRAME);
            // Looking after every single frame makes the wait end in the step that asked, so the
            // caller can deliver its frame before the cycle moves on.
            if (countCalls(CAPTURE) > before) {
                return true;
            }
        }
        return false;
    }
    // A frame of the stream, through the delegate slot as the Java side's answer arrives.
    static void deliverFrame(int whiteCount) {
        // Four bytes a pixel, all zero for black. The first whiteCount pixels then get 255 in all
        // four bytes; a count above ALL_WHITE would write past the end. The buffer lives only
        // until this method returns.
        std::vector<unsigned char> frame(static_cast<size_t>(ALL_WHITE) * 4, 0);
        std::fill_n(frame.begin(), static_cast<size_t>(whiteCount) * 4, 255);
        NativeUtils::captureImageBufferCameraOutput(frame.data(), FRAME_SIDE, FRAME_SIDE);
    }
    // One cycle: the off-frame and the on-frame, each once the screen asks for it.
    void deliverCycle(int offWhite, int onWhite) {
        // A failed ASSERT leaves only this helper, not the test that called it, so a missing
        // request is usually followed by further failures in the caller. The ASSERT macros also
        // require the helper to return void.
        ASSERT_TRUE(stepUntilCaptureRequested());
        deliverFrame(offWhite);
        ASSERT_TRUE(stepUntilCaptureRequested());
        deliverFrame(onWhite);
    }

    // Through the application delegate, as the Java side reports them.
    static void send(const std::vector<test::AccelerometerSample>& samples) {
        for (const test::AccelerometerSample& sample : samples) {
            // The samples are handed over one after another without stepping time, so a verdict
            // they cause can be read right after the call and no timer can have had a part in it.
            getDelegate()->didUpdateAccelerometer(sample.x, sample.y, sample.z);
        }
    }

    static bool isScheduled(const MainViewController* main,
                            void (MainViewController::*timer)(float)) {
        return main->isScheduled(engine::timerSelector(timer));
    }
    static bool isAnyMeasurementTimerScheduled(const MainViewController* main) {
        // Covers the repeating work and the data time-outs of both checks. The countdown of the
        // time limit is not among them; isCountdownScheduled looks at that one.
        return isScheduled(main, &MainViewController::updateFlashLightTimer) ||
               isScheduled(main, &MainViewController::updateImageDataFailedTimer) ||
               isScheduled(main, &MainViewController::updateVibrationTimer) ||
               isScheduled(main, &MainViewController::updateAccelerometerDataFailedTimer);
    }
    static bool isHintLeftAligned(const char* key) {
        const engine::Label* label =
            test::findShownLabel(AutoTestPopup::getInstance(), translate(key));
        // A label that is not shown gives false too, so a true result proves both that the hint is
        // visible and that it is aligned to the left.
        return label && label->getHorizontalAlignment() == engine::TextHAlignment::LEFT;
    }
    static bool isManual(const MainViewController* main) {
        // Also false when there is no current check, so where that matters a test has to make sure
        // of the check separately.
        return main->currentCheck && main->currentCheck->isManual;
    }
};

TEST_F(MainInlineMeasurementTest, TheFirstOnFrameIsOnlyRecordedAndTheNextCycleDecidesOnARise) {
    struct Case {
        const char* reason;
        int firstOff;
        int secondOff;
        int secondOn;
        ENUM_DEVICE_CHECK_STATE state;
    };
    // The rise is measured against the off-frame and has to be more than 5 %: 10501 against 10000
    // is 5.01 % and passes, 10500 is 5 % and fails. With no white pixel in the off-frame there is
    // nothing to divide by, so even a nearly white on-frame fails.
    const Case cases[] = {
        {"5.01 % brighter", BASELINE_WHITE, BASELINE_WHITE, 10501, DEVICE_CHECK_STATE_PASSED},
        {"5 % exactly", BASELINE_WHITE, BASELINE_WHITE, 10500, DEVICE_CHECK_STATE_FAILED},
        {"10 % darker", BASELINE_WHITE, BASELINE_WHITE, 9000, DEVICE_CHECK_STATE_FAILED},
        {"black off-frames, which leave no baseline", 0, 0, ALL_WHITE - 1,
         DEVICE_CHECK_STATE_FAILED},
    };
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        writeShared("request.json", requestOf("flash", 30));
        main->startAutoTest(true);
        // The steps of startAgain are spelled out here so that the log is cleared before the check
        // begins. startCheck clears it afterwards, and the stream's start expected below would be
        // gone.
        phone->clearCalls();
        letTheRunGoOn();
        ASSERT_NE(main->currentCheck, nullptr);
        EXPECT_EQ(countCalls(START_STREAM), 1);
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, main);
        EXPECT_EQ(getHint(), Hint::FAIL_ONLY);
        EXPECT_TRUE(isHintLeftAligned(FLASH_HINT));

        // 50 % brighter, but the first on-frame never decides.
        deliverCycle(c.firstOff, 15000);
        // One off and one on, so the first cycle was complete when the state was read and the
        // check is still undecided by choice, not for want of a frame.
        EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, true}));
        EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);

        deliverCycle(c.secondOff, c.secondOn);
        EXPECT_EQ(stateOf(main), c.state);
        EXPECT_FALSE(isManual(main));
        EXPECT_EQ(countCalls(STOP_FLASH), 1);
        EXPECT_EQ(countCalls(STOP_STREAM), 1);
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
        EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));
        // The screen and its measurement outlive the check. A luminance left over here would be
        // compared with the frames of the next case, which runs on the same screen.
        EXPECT_EQ(main->flashMeasurement.offLuminance, 0);
        EXPECT_EQ(main->flashMeasurement.onLuminance, 0);
        main->stopAutoTest(true);
    }
}

TEST_F(MainInlineMeasurementTest, AFlashCheckMarkedManualBlinksAtOnceAndAsksWithoutTheCamera) {
    // With the camera forbidden, a question form that still depended on it could not start at all.
    phone->getProfile().isCameraEnabled = false;
    MainViewController* main = showDashboard("flash:manual;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    phone->clearCalls();
    letTheRunGoOn();
    ASSERT_NE(main->currentCheck, nullptr);
    EXPECT_EQ(getHint(), Hint::PASS_AND_FAIL);
    EXPECT_TRUE(isHintShown(FLASH_QUESTION));
    // A text request carries no time limit of its own, so the catalogue's default applies.
    EXPECT_EQ(main->currentCheck->secondsLeft, TEXT_REQUEST_SECONDS);
    EXPECT_EQ(countCalls(START_STREAM), 0);
    EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
    // Off at the start and on 0.3 s later, then the same every second.
    EXPECT_EQ(switchCalls(FLASH), std::vector<bool>{false});
    // Shorter than the 0.3 s between off and on, because letTheRunGoOn has already used up part of
    // that time.
    test::runFor(0.15f);
    EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, true}));
    test::runFor(2.0f);
    EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(countCalls(CAPTURE), 0);

    test::tapNode(findButton(AutoTestPopup::getInstance(), PASS_IMAGE));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(countCalls(STOP_FLASH), 1);
    // The log is emptied after the verdict, and the two seconds that follow would hold two more
    // off and on pairs if the blinking had gone on.
    phone->clearCalls();
    test::runFor(2.0f);
    EXPECT_TRUE(switchCalls(FLASH).empty());
}

TEST_F(MainInlineMeasurementTest, WithoutTheCameraTheFlashCheckWaitsAndTriesAgainBackFromAStop) {
    phone->getProfile().isCameraEnabled = false;
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "flash", 20);
    test::runFor(2.0f);
    EXPECT_EQ(getHint(), Hint::NONE);
    EXPECT_TRUE(phone->getCalls().empty());
    EXPECT_TRUE(isCountdownScheduled(main));
    EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));
    // Only the countdown is running: two seconds of the 20 have gone while the check waits for the
    // camera.
    EXPECT_EQ(main->currentCheck->secondsLeft, 18);

    // Permission given in the system's settings, and back after a real stop.
    phone->getProfile().isCameraEnabled = true;
    phone->getProfile().isApplicationStopped = true;
    getDelegate()->applicationWillEnterForeground();
    test::runFor(0.8f);
    // The check does not start again at once on the return; it does so between 0.8 s and 1 s
    // later.
    EXPECT_EQ(countCalls(START_STREAM), 0);
    test::runFor(0.2f);
    EXPECT_EQ(countCalls(START_STREAM), 1);
    EXPECT_EQ(NativeUtils::_delegateBufferCamera, main);
    EXPECT_TRUE(isHintShown(FLASH_HINT));
    // The new attempt gets its full limit back instead of going on from the 18 seconds that were
    // left.
    EXPECT_EQ(main->currentCheck->secondsLeft, 20);
    deliverCycle(BASELINE_WHITE, 15000);
    deliverCycle(BASELINE_WHITE, 12000);
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
}

// The limit of 3 s is shorter than the 10 s and 5 s after which missing data turns a check to its
// question, so here only the countdown can end either form.
TEST_F(MainInlineMeasurementTest, TheCountdownFailsEitherCheckInEitherFormAndNeverAsks) {
    struct Case {
        const char* key;
        const char* mode;
    };
    const Case cases[] = {
        {"flash", ""}, {"flash", "manual"}, {"vibration", ""}, {"vibration", "manual"}};
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.mode);
        startCheck(main, c.key, 3, c.mode);
        // Keeps hold of the check itself, so its state and form can be read after the time-out
        // whatever the screen regards as current by then.
        const DeviceCheckObject* check = main->currentCheck;
        ASSERT_NE(check, nullptr);
        const bool wasManual = check->isManual;
        test::runFor(3.5f);
        // A limit of 3 is not yet a failure after 3.5 s but is one by 4.1 s: the count reaches
        // zero first and the check fails about a second later.
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        test::runFor(0.6f);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(check->isManual, wasManual);
        EXPECT_EQ(getHint(), Hint::NONE);
        EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
        EXPECT_FALSE(phone->isDetectorOn(ACCELEROMETER));
        EXPECT_FALSE(phone->isDetectorOn(MOTOR));
    }
}

TEST_F(MainInlineMeasurementTest, NoFrameWithinTenSecondsTurnsTheFlashToItsQuestion) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "flash", 30);
    test::runFor(9.5f);
    EXPECT_TRUE(isHintShown(FLASH_HINT));
    // Nine whole seconds have passed, 30 - 9 = 21, and the time-out for frames is still half a
    // second away.
    EXPECT_EQ(main->currentCheck->secondsLeft, 21);

    test::runFor(0.6f);
    EXPECT_TRUE(isManual(main));
    EXPECT_EQ(countCalls(STOP_STREAM), 1);
    EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
    EXPECT_EQ(getHint(), Hint::PASS_AND_FAIL);
    EXPECT_TRUE(isHintShown(FLASH_QUESTION));
    // The user gets the whole limit for the answer, not the 20 or so seconds the camera form had
    // left.
    EXPECT_EQ(main->currentCheck->secondsLeft, 30);
    // Cycles whose frame request goes unanswered grow longer, so the interval has to go back to
    // one second or the light would blink too slowly for the question.
    EXPECT_FLOAT_EQ(main->flashMeasurement.flashInterval, 1.0f);
    phone->clearCalls();
    test::runFor(2.0f);
    EXPECT_EQ(switchCalls(FLASH), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(countCalls(CAPTURE), 0);

    // The question's own time runs out as well.
    const DeviceCheckObject* check = main->currentCheck;
    // Together with the 2 s above this makes 31.5 s, enough for the renewed limit of 30 and the
    // extra second before the countdown fails a check.
    test::runFor(29.5f);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(MainInlineMeasurementTest, AWhiteOffFrameWarnsAndTheCycleBacksOffUntilTheWatchdog) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "flash", 30);
    ASSERT_TRUE(stepUntilCaptureRequested());
    deliverFrame(ALL_WHITE);
    EXPECT_TRUE(isNoticeShown(LIGHT_SOURCE_MESSAGE));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);

    // The request stays pending: no further frame is asked for and each cycle grows longer.
    EXPECT_FALSE(stepUntilCaptureRequested(7));
    // An all-white off-frame counts as no answer, so the interval keeps growing as it does when no
    // frame comes at all.
    EXPECT_GE(main->flashMeasurement.flashInterval, 6.0f);
    EXPECT_FALSE(isManual(main));

    // No usable frame came, so the watchdog asks the user 10 s after the start.
    test::runFor(2.5f);
    EXPECT_TRUE(isManual(main));
    EXPECT_TRUE(isHintShown(FLASH_QUESTION));
}

TEST_F(MainInlineMeasurementTest, TheFrameSlotIsEmptiedOnEveryPath) {
    struct Case {
        const char* reason;
        std::function<void(MainViewController*)> leave;
    };
    // Each entry is a way to end the camera form. The one that replaces the scene has to stay
    // last, since the dashboard is no longer on screen afterwards and could not run another case.
    const std::vector<Case> cases = {
        {"a pass by the frames",
         [this](MainViewController*) {
             deliverCycle(BASELINE_WHITE, 15000);
             deliverCycle(BASELINE_WHITE, 12000);
         }},
        {"the prompt's fail button",
         [](MainViewController*) {
             test::tapNode(findButton(AutoTestPopup::getInstance(), FAIL_IMAGE));
         }},
        {"the countdown's end",
         [this](MainViewController*) {
             // One usable cycle goes first, because without any the screen would turn to its
             // question after ten seconds. The 21 s then cover the limit of 20 and the second
             // after it.
             deliverCycle(BASELINE_WHITE, 15000);
             test::runFor(21.0f);
         }},
        {"the switch to the question", [](MainViewController*) { test::runFor(10.5f); }},
        {"a stop of the run", [](MainViewController* main) { main->stopAutoTest(true); }},
        {"the screen going away",
         [this](MainViewController*) {
             // The director makes the change on its next step, so a step of no time is needed
             // before the old screen is really gone.
             director->replaceScene(LanguageViewController::createScene(nullptr));
             test::step(0);
         }},
    };
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    // Replacing the scene gives up the director's hold on the dashboard. This reference keeps it
    // alive for the calls and expectations that still use it afterwards.
    engine::RefPtr<MainViewController> held(main);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        startCheck(main, "flash", 20);
        // Without this a slot that was never filled would pass as one that had been emptied.
        ASSERT_EQ(NativeUtils::_delegateBufferCamera, main);
        c.leave(main);
        EXPECT_EQ(NativeUtils::_delegateBufferCamera, nullptr);
        EXPECT_GE(countCalls(STOP_STREAM), 1);
        // A frame that comes late reaches nothing.
        deliverFrame(BASELINE_WHITE);
        main->stopAutoTest(true);
    }
    // Shows that the last case did take the dashboard off the screen.
    EXPECT_FALSE(held->isRunning());
}

TEST_F(MainInlineMeasurementTest, AFlashStepOfAStoppedRunDoesNothingInTheNextRun) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    // The first cycle has switched the flash off and waits to ask for a frame.
    startCheck(main, "flash", 20);
    // Stopped between switching the flash off and asking for the frame, so a delayed step of this
    // run is still outstanding when it ends.
    main->stopAutoTest(true);
    // The next run's flash check may not use the camera, so it starts nothing of its own.
    phone->getProfile().isCameraEnabled = false;
    startAgain(main);
    ASSERT_NE(main->currentCheck, nullptr);
    // From here on the log can hold only what a leftover step does, as the new check has no camera
    // to start with.
    phone->clearCalls();
    test::runFor(2.0f);
    EXPECT_EQ(countCalls(CAPTURE), 0);
    EXPECT_TRUE(switchCalls(FLASH).empty());
}

TEST_F(MainInlineMeasurementTest, TheVibrationDetectorPassesWhenItSeesTheMotorRun) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "vibration", 20);
    // The switches of the start were cleared with the rest; the detector is on.
    EXPECT_TRUE(phone->isDetectorOn(ACCELEROMETER));
    EXPECT_EQ(getHint(), Hint::FAIL_ONLY);
    EXPECT_TRUE(isHintShown(VIBRATION_HINT));
    EXPECT_TRUE(isScheduled(main, &MainViewController::updateAccelerometerDataFailedTimer));

    const std::vector<test::AccelerometerSample> cycle = test::vibratingCycle();
    // All samples but the last are sent first, to pin the verdict to the end of the cycle: a pass
    // one sample early would show in the state below.
    send({cycle.begin(), cycle.end() - 1});
    // The warm-up's first sample switched the motor on.
    EXPECT_EQ(switchCalls(MOTOR), std::vector<bool>{true});
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    send({cycle.back()});
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    // A single off: the detector is released once with the verdict, and nothing switches it on
    // again.
    EXPECT_EQ(switchCalls(ACCELEROMETER), std::vector<bool>{false});
    EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, false}));
    EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));

    // Samples that come after the verdict switch nothing.
    phone->clearCalls();
    send(test::vibratingCycle());
    // Longer than the five seconds of the accelerometer time-out, so a timer that was still armed
    // would have fired by now.
    test::runFor(6.0f);
    EXPECT_TRUE(switchCalls(MOTOR).empty());
    EXPECT_TRUE(switchCalls(ACCELEROMETER).empty());
}

TEST_F(MainInlineMeasurementTest, WithoutSamplesTheVibrationCheckAsksAfterFiveSeconds) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "vibration", 20);
    // A warm-up alone is not a processed sample.
    send(test::samplesWithChanges({}, 5));
    test::runFor(4.5f);
    EXPECT_FALSE(isManual(main));
    EXPECT_TRUE(isHintShown(VIBRATION_HINT));

    test::runFor(0.6f);
    EXPECT_TRUE(isManual(main));
    EXPECT_FALSE(phone->isDetectorOn(ACCELEROMETER));
    EXPECT_EQ(getHint(), Hint::PASS_AND_FAIL);
    EXPECT_TRUE(isHintShown(VIBRATION_QUESTION));
    EXPECT_EQ(main->currentCheck->secondsLeft, 20);
    // The first switch came from the warm-up's samples, the second from the question, which starts
    // the motor as soon as it appears.
    EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, true}));
    phone->clearCalls();
    test::runFor(2.0f);
    // One per second and no off in between; the motor is switched off only when the check ends, as
    // the answer below shows.
    EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, true}));

    // The answer is the user's now: samples neither switch the motor nor pass.
    phone->clearCalls();
    send(test::vibratingCycle());
    EXPECT_TRUE(switchCalls(MOTOR).empty());
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    test::tapNode(findButton(AutoTestPopup::getInstance(), PASS_IMAGE));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(MOTOR), std::vector<bool>{false});
    EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));
}

TEST_F(MainInlineMeasurementTest, AVibrationCheckMarkedManualRunsTheMotorEverySecond) {
    MainViewController* main = showDashboard("vibration:manual;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    phone->clearCalls();
    letTheRunGoOn();
    EXPECT_EQ(getHint(), Hint::PASS_AND_FAIL);
    EXPECT_TRUE(isHintShown(VIBRATION_QUESTION));
    // The question form needs no samples, so the detector is never touched, not even to switch it
    // off.
    EXPECT_TRUE(switchCalls(ACCELEROMETER).empty());
    EXPECT_EQ(switchCalls(MOTOR), std::vector<bool>{true});
    test::runFor(3.0f);
    // The run at the start and one more for each of the three seconds.
    EXPECT_EQ(switchCalls(MOTOR), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(isScheduled(main, &MainViewController::updateAccelerometerDataFailedTimer));
}

TEST_F(MainInlineMeasurementTest, TheDevicesMakerChoosesTheBandAtTheFirstEntry) {
    phone->getProfile().deviceManufacturer = "XIAOMI";
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    const VibrationDetector& detector = main->vibrationDetector;
    // Read before any check has started: the band is already chosen when the dashboard appears.
    // The name is in capitals here and in small letters in the next test with the same band, so
    // its case does not matter.
    EXPECT_FLOAT_EQ(detector.presetLowThreshold, 0.032f);
    EXPECT_FLOAT_EQ(detector.presetHighThreshold, 0.42f);
    EXPECT_FLOAT_EQ(detector.accelerometerTimeout, 5.0f);

    // A change far above the default band is the motor on this maker's phones.
    startCheck(main, "vibration", 20);
    // 0.3 lies inside the band from 0.032 to 0.42, so the samples count as the motor running.
    send(test::vibratingCycle(0.3f));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
}

TEST_F(MainInlineMeasurementTest, ALaterRunStartsAgainFromTheDevicesBand) {
    phone->getProfile().deviceManufacturer = "xiaomi";
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "vibration", 20);
    // A still cycle, which starts a calibration: its motor-off half stays still, its motor-on
    // half changes by 0.3 at every sample, so the band becomes 0 to 0.6.
    constexpr int STILL_SAMPLES = 55 + 15 + 5 + 50 + 5;
    // The sum gives 130 samples without a change, and 50 that each change by 0.3 follow them.
    send(test::samplesWithChanges(std::vector<float>(50, 0.3f), STILL_SAMPLES));
    ASSERT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    // These are ASSERTs because the rest proves something only if the band really has moved away
    // from the device's own.
    ASSERT_FALSE(main->vibrationDetector.isCalibrating);
    ASSERT_FLOAT_EQ(main->vibrationDetector.lowThreshold, 0);
    ASSERT_FLOAT_EQ(main->vibrationDetector.highThreshold, 0.6f);
    main->failCheckingAutoTest();
    test::runFor(0.5f);

    startCheck(main, "vibration", 20);
    // The start of a check copies the preset band back over the calibrated one; otherwise one odd
    // measurement would shape every later run on this screen.
    EXPECT_FLOAT_EQ(main->vibrationDetector.lowThreshold, 0.032f);
    EXPECT_FLOAT_EQ(main->vibrationDetector.highThreshold, 0.42f);
    // With the calibrated band its quiet tail would count as the motor running.
    send(test::vibratingCycle());
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
}

TEST_F(MainInlineMeasurementTest, AStopDisarmsTheAccelerometerTimeOutOfItsRun) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    startCheck(main, "vibration", 20);
    test::runFor(3.0f);
    main->stopAutoTest(true);
    EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));

    // The next run's check keeps its own five seconds.
    startCheck(main, "vibration", 20);
    // Three seconds of the stopped run and these two make five, just when a time-out left over
    // from the first run would turn the new check to its question.
    test::runFor(2.0f);
    EXPECT_FALSE(isManual(main));
    EXPECT_TRUE(isHintShown(VIBRATION_HINT));
    EXPECT_TRUE(phone->isDetectorOn(ACCELEROMETER));
    test::runFor(3.0f);
    EXPECT_TRUE(isManual(main));
    EXPECT_TRUE(isHintShown(VIBRATION_QUESTION));
}

TEST_F(MainInlineMeasurementTest, AQueuedQuestionDoesNothingOnceTheRunHasStopped) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    for (const char* key : {"flash", "vibration"}) {
        SCOPED_TRACE(key);
        startCheck(main, key, 20);
        // The change to the question is only queued here. Stopping before the queue runs leaves it
        // to arrive in a run that has already ended.
        main->changeToManualInterface();
        main->stopAutoTest(true);
        // The stop makes switches of its own, which have to leave the log before the queue runs,
        // or they would be taken for the question's work.
        phone->clearCalls();
        runQueue();
        test::runFor(2.0f);
        EXPECT_EQ(getHint(), Hint::NONE);
        EXPECT_TRUE(switchCalls(FLASH).empty());
        EXPECT_TRUE(switchCalls(MOTOR).empty());
        EXPECT_FALSE(isAnyMeasurementTimerScheduled(main));
    }
}

}  // namespace
