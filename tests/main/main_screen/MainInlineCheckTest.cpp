/*
 * Runs MainViewController's device checks against a test phone and follows them from start to
 * verdict. A test hands over a request, starts the run, then plays the user or the hardware by
 * tapping popup buttons, changing the phone's profile, sending delegate events and moving the
 * clock. Results are read from the current check, the popups, the detectors and a shared call log.
 * Reading the log empties it, so the place of a read decides which calls it covers. Headset events
 * are queued and act when the queue runs. A verdict is followed by a gap of 0.3 s before the next
 * check, which waits of 0.35 s step over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "main/LanguageViewController.h"
#include "main/MainViewController.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ui/Button.h"
#include "tests/main/main_screen/MainInlineRunFixture.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/ZyPopup.h"

namespace {

// The catalogue's listening time per tone.
constexpr int LOOPBACK_SECONDS = 5;

// Adds the inputs that several tests repeat, a set of tones and a headset going in or out, and a
// search of the log for played audio.
class MainInlineCheckTest : public MainInlineRunFixture {
protected:
    // A run of one microphone check whose tones, in Hz, have files of their own, with a
    // tolerance of 5 Hz. The tones are set after the start has read the request again.
    void startMicrophoneRun(MainViewController* main, const std::vector<float>& frequencies) {
        main->startAutoTest(true);
        dataManager->soundFiles.clear();
        // Files and frequencies are paired by index, so both lists must have the same length.
        // {200, 400} gives tone0.mp3 for 200 Hz and tone1.mp3 for 400 Hz, and an empty list leaves
        // both empty.
        for (size_t index = 0; index < frequencies.size(); ++index) {
            dataManager->soundFiles.push_back("sounds/tone" + std::to_string(index) + ".mp3");
        }
        dataManager->soundFrequencies = frequencies;
        dataManager->frequencyTolerance = 5;
        // Drops the calls logged by the start itself, so that the caller's first read begins with
        // those of the microphone check.
        log->take();
        letTheRunGoOn();
    }

    // Empties the log while searching it, so a second call in a row answers for nothing that
    // happened before the first. Entries to be checked in another way have to be read beforehand.
    bool hasPlayedATone() {
        for (const std::string& entry : log->take()) {
            if (entry.starts_with("audio play")) {
                return true;
            }
        }
        return false;
    }

    // Moves the headset as the phone would report it and lets the screen react before returning.
    // Tests that need the moment between event and reaction call the delegate themselves.
    void plugHeadset(bool in) {
        // The profile changes before the event, because the screen looks at the profile when it
        // handles the event. In the other order a check could restart on the old state.
        phone->getProfile().isHeadsetPluggedIn = in;
        if (in) {
            getDelegate()->didHeadsetPlugged();
        } else {
            getDelegate()->didHeadsetUnplugged();
        }
        // The delegate only queues the event; without this the screen would still be in its former
        // state when the caller looks at it.
        runQueue();
    }
};

// Takes one request per row through a start and a failure, and compares the complete list of calls
// at both ends. A call too many fails a row just as a missing one does, which catches a detector
// that is left on or switched on needlessly.
TEST_F(MainInlineCheckTest, EachKindSwitchesOnWhatItNeedsShowsItsHintAndSwitchesOffAgain) {
    struct Case {
        const char* reason;
        std::string request;
        // Changes the profile before the start; null leaves it as the fixture set it up.
        std::function<void(device::DeviceProfile&)> prepare;
        Calls started;
        // Key of the text the prompt must show, or null for rows that have no prompt.
        const char* hint;
        Hint form;
        // The microphone and speaker checks switch off 0.3 s after their verdict.
        float stopDelay;
        // Repeated entries count: the volume rows expect the headset detector to be switched off
        // twice, before and after the key detector.
        Calls stopped;
    };
    // Expected first in the stop list of each row, even for kinds such as gps that never switched
    // the headset detector on.
    const std::string headsetOff = "java setHeadsetDetector(false)";
    // The two call rows differ in the text of the number. For 555-1234 the hyphen is dropped and
    // 5551234 is dialled, while 12ab switches the call detector on but dials nothing. The rows for
    // headset sound and Wi-Fi prepare the profile so that the check neither waits for a headset
    // nor passes at once.
    const std::vector<Case> cases = {
        {"location services on",
         "gps;",
         nullptr,
         {"java enableGPSPermission()", "java setGPSDetector(true)"},
         "your_device_will_need_to_use_gps_sensor_and_wifi_and_location_services",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setGPSDetector(false)"}},
        {"location services off",
         "gps;",
         [](device::DeviceProfile& profile) { profile.isGPSLocationEnabled = false; },
         {"java enableGPSPermission()", "java setGPSDetector(true)"},
         "please_turn_on_location_services",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setGPSDetector(false)"}},
        {"bluetooth",
         "bluetooth;",
         nullptr,
         {"java setBluetoothDetector(true)", "java enableBluetooth()"},
         "please_turn_on_bluetooth",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setBluetoothDetector(false)"}},
        {"proximity",
         "proximity;",
         nullptr,
         {"java setProximityDetector(true)"},
         "the_proximity_hint",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setProximityDetector(false)"}},
        {"motion",
         "motion;",
         nullptr,
         {"java setShakeDetector(true, 1)"},
         "shake_the_phone",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setShakeDetector(false, 1)"}},
        {"accelerometer",
         "accelerometer;",
         nullptr,
         {"java setShakeDetector(true, 2)"},
         "shake_the_phone",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setShakeDetector(false, 2)"}},
        {"compass",
         "compass;",
         nullptr,
         {"java setCompassDetector(true)"},
         "compass_hint",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setCompassDetector(false)"}},
        {"volume up",
         "volumeup;",
         nullptr,
         {"java setHeadsetDetector(true)", "java setVolumeButtonDetector(true)"},
         "press_volumeup_button",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setVolumeButtonDetector(false)", headsetOff}},
        {"volume down",
         "volumedown;",
         nullptr,
         {"java setHeadsetDetector(true)", "java setVolumeButtonDetector(true)"},
         "press_volumedown_button",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setVolumeButtonDetector(false)", headsetOff}},
        {"home key",
         "home;",
         nullptr,
         {"java setHomeDetector(true)"},
         "press_the_home_button",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setHomeDetector(false)"}},
        {"power key",
         "power;",
         nullptr,
         {"java setPowerDetector(true)"},
         "press_the_power_button",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setPowerDetector(false)"}},
        {"a call the user places",
         "call:555-1234:advance;",
         nullptr,
         {"java setPhoneCallDetector(true)", "java callTheNumber(\"5551234\")"},
         nullptr,
         Hint::NONE,
         0,
         {headsetOff, "java setPhoneCallDetector(false)"}},
        {"a call to a text that is no number",
         "call:12ab:advance;",
         nullptr,
         {"java setPhoneCallDetector(true)"},
         nullptr,
         Hint::NONE,
         0,
         {headsetOff, "java setPhoneCallDetector(false)"}},
        {"speaker",
         "speaker;",
         nullptr,
         {"java setHeadsetDetector(true)", "java setSystemVolumeToMax()",
          "audio play sounds/hello.mp3"},
         "the_sound_quality",
         Hint::PASS_AND_FAIL,
         0.35f,
         {headsetOff, headsetOff}},
        {"headset sound",
         "headsetspeaker;",
         [](device::DeviceProfile& profile) { profile.isHeadsetPluggedIn = true; },
         {"java setHeadsetDetector(true)", "java setSystemVolumeToMedium()",
          "audio play sounds/hello.mp3"},
         "the_sound_quality",
         Hint::PASS_AND_FAIL,
         0,
         {headsetOff, headsetOff}},
        {"fingerprint",
         "touchid;",
         nullptr,
         {"java setTouchIDDetector(true, false)"},
         nullptr,
         Hint::NONE,
         0,
         {headsetOff, "java setTouchIDDetector(false, false)"}},
        {"earpiece",
         "earphone;",
         nullptr,
         {"java setHeadsetDetector(true)",
          "java startSoundOnEarphone(\"sounds/hello.mp3\", false, 1)",
          "java setSystemVolumeToMax()"},
         "the_sound_quality",
         Hint::PASS_AND_FAIL,
         0,
         {headsetOff, headsetOff, "java stopSoundOnEarphone()"}},
        {"a Wi-Fi network to join",
         "wifi:MyNet:secret;",
         [](device::DeviceProfile& profile) { profile.isWifiReachable = false; },
         {"java setNetworkDetector(true)", "java connectToWifi(\"MyNet\", \"secret\")"},
         "please_turn_on_wifi",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setNetworkDetector(false)"}},
        {"cellular",
         "cellular;",
         nullptr,
         {"java setNetworkDetector(true)"},
         "please_turn_on_cellular",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setNetworkDetector(false)"}},
        {"charging",
         "charge;",
         nullptr,
         {"java setChargeDetector(true)"},
         "please_connect_device_to_computer_by_usb_cable",
         Hint::FAIL_ONLY,
         0,
         {headsetOff, "java setChargeDetector(false)"}},
        {"glass, which has nothing of its own here",
         "glass;",
         nullptr,
         {},
         nullptr,
         Hint::NONE,
         0,
         {headsetOff}},
    };

    // One screen serves all rows. The request given here is overwritten by the row's own before
    // that row starts.
    MainViewController* main = showDashboard("volumeup;\n");
    // An ASSERT leaves the test at once, which keeps the lines below from using a null screen.
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A copy, not a reference, so that it still holds the old values after the row has changed
        // the profile.
        const device::DeviceProfile before = phone->getProfile();
        if (c.prepare) {
            c.prepare(phone->getProfile());
        }
        // The file has to be written before startAgain, which begins the run that reads it.
        writeShared("testList.txt", c.request + "\n");
        startAgain(main);
        ASSERT_NE(main->currentCheck, nullptr);
        // Read before the failure below, otherwise the start and stop calls would end up in one
        // list.
        EXPECT_EQ(takeSwitches(), c.started);
        EXPECT_EQ(getHint(), c.form);
        if (c.hint) {
            EXPECT_TRUE(isHintShown(c.hint));
        }
        EXPECT_TRUE(main->isDetectorStarted);
        EXPECT_TRUE(isCountdownScheduled(main));

        // The prompt's fail button, where there is a prompt.
        if (c.form == Hint::NONE) {
            // Without a prompt there is no button to tap, so the verdict is given through the
            // method.
            main->failCheckingAutoTest();
        } else {
            test::tapNode(findButton(AutoTestPopup::getInstance(), FAIL_IMAGE));
        }
        // The failed check is still the current one, since the run does not move on until 0.3 s
        // after the verdict.
        EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_FAILED);
        EXPECT_FALSE(isCountdownScheduled(main));
        EXPECT_FALSE(AutoTestPopup::getInstance()->isShowing);
        // A row with 0 demands that the stop calls are there as soon as the verdict falls. The
        // speaker row waits 0.35 s, just past its delay of 0.3 s.
        test::runFor(c.stopDelay);
        EXPECT_EQ(takeSwitches(), c.stopped);
        EXPECT_FALSE(main->isDetectorStarted);

        // Ends the run before the profile is put back, so that no check of this row is active when
        // the next row begins.
        main->stopAutoTest(true);
        phone->getProfile() = before;
    }
}

// The counterpart to the fail button of the table above, on a prompt that has both buttons.
TEST_F(MainInlineCheckTest, TheQuestionsPassButtonPasses) {
    MainViewController* main = startRun("earphone;\n");
    ASSERT_NE(main, nullptr);
    test::tapNode(findButton(AutoTestPopup::getInstance(), PASS_IMAGE));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
}

// A limit of 3 s shows 3, 2, 1, 0 and fails one tick later, so the verdict comes 4 s after the
// start. The tile must show the same number as the check at the points looked at.
TEST_F(MainInlineCheckTest, CountsDownOnTheTileAndFailsOnTheTickAfterZero) {
    MainViewController* main = startRun(jsonRequest({{"gps", 3}}), "request.json");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->currentItemView, nullptr);
    EXPECT_EQ(main->currentCheck->secondsLeft, 3);
    EXPECT_NE(test::findLabel(main->currentItemView, "3"), nullptr);
    test::runFor(1.0f);
    EXPECT_EQ(main->currentCheck->secondsLeft, 2);
    EXPECT_NE(test::findLabel(main->currentItemView, "2"), nullptr);

    // Back after a real stop, the GPS check starts again with its whole time.
    phone->getProfile().isApplicationStopped = true;
    // The profile has to say that the application was stopped before this call, as that is what
    // makes the check start anew instead of counting on from 2.
    main->applicationWillEnterForeground();
    EXPECT_EQ(main->currentCheck->secondsLeft, 3);
    EXPECT_NE(test::findLabel(main->currentItemView, "3"), nullptr);
    // Counted from the restart, three ticks have passed at 3.5 s and the time is at 0 without a
    // verdict. The next 0.5 s brings the fourth tick, which fails the check.
    test::runFor(3.5f);
    EXPECT_EQ(main->currentCheck->secondsLeft, 0);
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    test::runFor(0.5f);
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_FAILED);
}

// The request is repeated while the check waits and has to end with the verdict, or the phone
// would go on being asked during later checks.
TEST_F(MainInlineCheckTest, BluetoothIsAskedToSwitchOnAgainEverySecond) {
    MainViewController* main = startRun("bluetooth;\n");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(takeCalls("enableBluetooth").size(), 1u);
    test::runFor(3.0f);
    // Three and not four, because the request made at the start was already taken from the log by
    // the read above.
    EXPECT_EQ(takeCalls("enableBluetooth").size(), 3u);
    main->didEnableBluetooth();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    // Two more seconds would bring two more requests if the repeat were still scheduled.
    test::runFor(2.0f);
    EXPECT_TRUE(takeCalls("enableBluetooth").empty());
}

// For these keys the start switches nothing on and shows no prompt, so the countdown alone settles
// them. The run goes through them in the order of the list, and the loop keeps step with it by the
// clock.
TEST_F(MainInlineCheckTest, KindsWithoutARowOfTheirOwnFailWhenTheirTimeIsUp) {
    const std::vector<std::string> keys = {
        "lcd_screen", "wireless-charge", "appearance", "barometer", "light", "glass", "placedown"};
    std::vector<std::pair<std::string, int>> limits;
    for (const std::string& key : keys) {
        // With a limit of 2 s the tick after zero comes at 3 s, between the two looks at 2.5 s and
        // 3.1 s.
        limits.emplace_back(key, 2);
    }
    MainViewController* main = startRun(jsonRequest(limits), "request.json");
    ASSERT_NE(main, nullptr);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // Kept for the whole round, so that the later looks are at this check whatever the screen
        // has as its current one.
        const DeviceCheckObject* check = main->currentCheck;
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->key, key);
        EXPECT_EQ(getHint(), Hint::NONE);
        EXPECT_TRUE(takeSwitches().empty());
        // The readings of its own sensor do not settle it here.
        if (key == "barometer") {
            getDelegate()->didUpdateBarometer(1000);
        } else if (key == "light") {
            getDelegate()->didUpdateBrightness(50);
            getDelegate()->didUpdateBrightness(500);
        }
        test::runFor(2.5f);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        test::runFor(0.6f);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        // The next check starts 0.3 s after the verdict, which came 3 s after the start.
        test::runFor(0.2f);
        // Takes away the call that the finished check made on stopping, which would otherwise show
        // up in the list the next round expects to be empty. After the last key the run itself is
        // over.
        log->take();
    }
    EXPECT_FALSE(dataManager->isAutoTestRunning);
    EXPECT_TRUE(main->isAutoTestFinished);
}

// A condition that is already true must settle the check during its start, without waiting for an
// event. Each row first starts with the condition false, to see the check waiting, and then starts
// it again with the condition true.
TEST_F(MainInlineCheckTest, WifiCellularAndChargingPassAtOnceWhenTheyAlreadyHold) {
    struct Case {
        std::string key;
        // A pointer to a member, so one loop can set a different flag of the profile for each row.
        bool device::DeviceProfile::*condition;
        // The Wi-Fi and cellular rows have no setNetworkDetector(true): they pass before the
        // detector would go on. Charging switches its detector on first and sees the condition
        // afterwards, so it has to switch it off again.
        Calls stopped;
    };
    const std::vector<Case> cases = {
        {"wifi",
         &device::DeviceProfile::isWifiReachable,
         {"java setHeadsetDetector(false)", "java setNetworkDetector(false)"}},
        {"cellular",
         &device::DeviceProfile::isCellularReachable,
         {"java setHeadsetDetector(false)", "java setNetworkDetector(false)"}},
        {"charge",
         &device::DeviceProfile::isCharging,
         {"java setChargeDetector(true)", "java setHeadsetDetector(false)",
          "java setChargeDetector(false)"}},
    };
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A reference to the phone's own profile, so writing to it changes what the screen sees;
        // the copy on the next line is for putting it back.
        device::DeviceProfile& profile = phone->getProfile();
        const device::DeviceProfile before = profile;
        profile.*c.condition = false;
        // The second check is there to show that passing during the start does not disturb the one
        // that follows.
        writeShared("testList.txt", c.key + ";volumeup;\n");
        startAgain(main);
        ASSERT_NE(main->currentCheck, nullptr);
        ASSERT_EQ(main->currentCheck->key, c.key);
        EXPECT_EQ(getHint(), Hint::FAIL_ONLY);
        // Clears the calls of the first start, so the list compared below belongs to the restart
        // alone.
        log->take();

        // The condition now holds when the check starts again.
        profile.*c.condition = true;
        main->startDetectorAutoTest(true);
        EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(getHint(), Hint::NONE);
        EXPECT_EQ(takeSwitches(), c.stopped);

        // The next check gets a whole start of its own.
        test::runFor(0.35f);
        ASSERT_NE(main->currentCheck, nullptr);
        EXPECT_EQ(main->currentCheck->key, "volumeup");
        EXPECT_TRUE(isHintShown("press_volumeup_button"));
        EXPECT_TRUE(phone->isDetectorOn("setVolumeButtonDetector"));
        EXPECT_TRUE(isCountdownScheduled(main));
        main->stopAutoTest(true);
        profile = before;
    }
}

// While the headset is in, the check keeps just the headset detector on, which is what lets it
// notice the removal. The key detector and the prompt come with the restart.
TEST_F(MainInlineCheckTest, AVolumeCheckWaitsForTheHeadsetToComeOut) {
    phone->getProfile().isHeadsetPluggedIn = true;
    MainViewController* main = startRun("volumeup;\n");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(isNoticeShown("please_remove_headset"));
    EXPECT_EQ(getHint(), Hint::NONE);
    EXPECT_FALSE(main->isDetectorStarted);
    EXPECT_TRUE(phone->isDetectorOn("setHeadsetDetector"));
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
    test::runFor(2.0f);
    // The time runs during the notice as well: 60 s less the two that have passed.
    EXPECT_EQ(main->currentCheck->secondsLeft, 58);
    // A key pressed with the headset in only repeats the notice.
    main->didVolumeUp();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_TRUE(isNoticeShown("please_remove_headset"));

    // Taken out, the check starts again with its whole time.
    plugHeadset(false);
    EXPECT_EQ(main->currentCheck->secondsLeft, 60);
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    EXPECT_TRUE(isHintShown("press_volumeup_button"));
    EXPECT_TRUE(phone->isDetectorOn("setVolumeButtonDetector"));
    // The wrong key leaves the check open; it neither passes nor fails it.
    main->didVolumeDown();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    main->didVolumeUp();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
    EXPECT_FALSE(phone->isDetectorOn("setHeadsetDetector"));
}

// The check is given up while it is still waiting, with the headset detector on and the key
// detector not yet switched on. Both have to be off afterwards.
TEST_F(MainInlineCheckTest, TheNoticesButtonFailsTheCheckAndLeavesNoDetectorOn) {
    phone->getProfile().isHeadsetPluggedIn = true;
    MainViewController* main = startRun("volumedown;\n");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(isNoticeShown("please_remove_headset"));
    test::tapNode(findButton(ZyPopup::getInstance(), NOTICE_CANCEL_IMAGE));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_FAILED);
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
    EXPECT_FALSE(phone->isDetectorOn("setHeadsetDetector"));
}

// Plugging the headset in halfway through must undo the start without giving a verdict, and taking
// it out must repeat the start in full.
TEST_F(MainInlineCheckTest, KindsThatNeedTheHeadsetOutStopWhileItIsInAndStartAgain) {
    struct Case {
        std::string key;
        const char* hint;
        // What the countdown shows after the headset is out again. The 2 s that passed before are
        // given back, so it is 60 again, or 5 for the microphone check, which counts the time of a
        // tone.
        int secondsAfterRestart;
    };
    const std::vector<Case> cases = {
        {"volumeup", "press_volumeup_button", 60},
        {"volumedown", "press_volumedown_button", 60},
        {"speaker", "the_sound_quality", 60},
        {"earphone", "the_sound_quality", 60},
        {"recordback", "audio_cycling_test_and_the_sound_from_speaker_is_recorded_by_microphone",
         LOOPBACK_SECONDS},
    };
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        writeShared("testList.txt", c.key + ";\n");
        startAgain(main);
        ASSERT_TRUE(isHintShown(c.hint));
        test::runFor(2.0f);

        plugHeadset(true);
        EXPECT_TRUE(isNoticeShown("please_remove_headset"));
        EXPECT_EQ(getHint(), Hint::NONE);
        EXPECT_FALSE(main->isDetectorStarted);
        // This detector must survive the stop, or the removal of the headset would go unnoticed
        // and the check could not resume.
        EXPECT_TRUE(phone->isDetectorOn("setHeadsetDetector"));
        EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
        EXPECT_FALSE(phone->isDetectorOn("setAudioFrequencyDetector"));
        EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_UNTESTED);

        plugHeadset(false);
        EXPECT_TRUE(isHintShown(c.hint));
        EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
        EXPECT_TRUE(main->isDetectorStarted);
        EXPECT_EQ(main->currentCheck->secondsLeft, c.secondsAfterRestart);
        main->stopAutoTest(true);
        // Longer than the 0.3 s by which the speaker and microphone checks put off their switching
        // off, so that nothing delayed falls into the next round.
        test::runFor(0.5f);
    }
}

// The reverse of the kinds above: here a missing headset brings up the notice. Two checks run one
// after the other to cover both the sound and the key kind.
TEST_F(MainInlineCheckTest, KindsThatNeedTheHeadsetInWaitForItAndStopWhenItGoes) {
    MainViewController* main =
        startRun(jsonRequest({{"headsetspeaker", 60}, {"headsetbuttons", 20}}, {"headsetbuttons"}),
                 "request.json");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->currentCheck->key, "headsetspeaker");
    EXPECT_TRUE(isNoticeShown("please_insert_headset"));
    // The volume is left alone until there is a headset to play through; it is set once the
    // headset is in.
    EXPECT_TRUE(takeCalls("setSystemVolumeToMedium").empty());

    plugHeadset(true);
    EXPECT_TRUE(isHintShown("the_sound_quality"));
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    EXPECT_EQ(takeCalls("setSystemVolumeToMedium").size(), 1u);

    plugHeadset(false);
    EXPECT_TRUE(isNoticeShown("please_insert_headset"));
    EXPECT_EQ(getHint(), Hint::NONE);
    EXPECT_TRUE(phone->isDetectorOn("setHeadsetDetector"));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    main->failCheckingAutoTest();
    // Lets the run move on from the failed sound check to the keys, 0.3 s after the verdict.
    test::runFor(0.35f);

    // The headset keys: unplugged at the start, then in, then out again.
    ASSERT_EQ(main->currentCheck->key, "headsetbuttons");
    EXPECT_TRUE(isNoticeShown("please_insert_headset"));
    plugHeadset(true);
    EXPECT_TRUE(isHintShown("press_volumedown_button"));
    EXPECT_TRUE(phone->isDetectorOn("setVolumeButtonDetector"));
    plugHeadset(false);
    EXPECT_TRUE(isNoticeShown("please_insert_headset"));
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
}

// The order is part of the check: down, then up. Pressing up first is ignored, and pressing down
// twice changes nothing, so neither can stand in for the missing step.
TEST_F(MainInlineCheckTest, HeadsetKeysPassWithVolumeDownThenVolumeUp) {
    phone->getProfile().isHeadsetPluggedIn = true;
    MainViewController* main =
        startRun(jsonRequest({{"headsetbuttons", 20}}, {"headsetbuttons"}), "request.json");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->currentCheck->key, "headsetbuttons");
    EXPECT_TRUE(isHintShown("press_volumedown_button"));
    EXPECT_EQ(main->currentCheck->secondsLeft, 20);
    EXPECT_TRUE(main->isWaitingForVolumeDown);

    // Volume up counts only after volume down.
    getDelegate()->didVolumeUp();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_FALSE(main->currentCheck->isHeadsetVolumeUpPressed);
    getDelegate()->didVolumeDown();
    EXPECT_TRUE(main->currentCheck->isHeadsetVolumeDownPressed);
    EXPECT_TRUE(isHintShown("press_volumeup_button"));
    getDelegate()->didVolumeDown();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    getDelegate()->didVolumeUp();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    // Both stay set for the result files.
    EXPECT_TRUE(main->currentCheck->isHeadsetVolumeDownPressed);
    EXPECT_TRUE(main->currentCheck->isHeadsetVolumeUpPressed);
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
}

// The key handler asks the profile for the headset rather than relying on the last event. A key
// pressed without the headset must therefore not count, and the check still waits for volume down.
TEST_F(MainInlineCheckTest, AKeyWithoutTheHeadsetAsksForItAgain) {
    phone->getProfile().isHeadsetPluggedIn = true;
    MainViewController* main =
        startRun(jsonRequest({{"headsetbuttons", 20}}, {"headsetbuttons"}), "request.json");
    ASSERT_NE(main, nullptr);
    // Taken out without the event reaching the screen yet.
    phone->getProfile().isHeadsetPluggedIn = false;
    getDelegate()->didVolumeDown();
    EXPECT_TRUE(isNoticeShown("please_insert_headset"));
    EXPECT_FALSE(main->currentCheck->isHeadsetVolumeDownPressed);
    EXPECT_TRUE(main->isWaitingForVolumeDown);
}

// Both events are handled after the profile already says unplugged, so the state at the time of
// handling decides and not the name of the event. Otherwise the plug event would switch the key
// detector on with no headset there.
TEST_F(MainInlineCheckTest, APlugEventThatComesLateLeavesNoKeyDetectorOn) {
    phone->getProfile().isHeadsetPluggedIn = true;
    MainViewController* main =
        startRun(jsonRequest({{"headsetbuttons", 20}}, {"headsetbuttons"}), "request.json");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(phone->isDetectorOn("setVolumeButtonDetector"));
    // Plugged in again and out before the queue runs: the restart finds no headset.
    getDelegate()->didHeadsetPlugged();
    getDelegate()->didHeadsetUnplugged();
    phone->getProfile().isHeadsetPluggedIn = false;
    runQueue();
    EXPECT_TRUE(isNoticeShown("please_insert_headset"));
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);

    plugHeadset(true);
    EXPECT_TRUE(isHintShown("press_volumedown_button"));
    EXPECT_TRUE(phone->isDetectorOn("setVolumeButtonDetector"));
}

// Tones are heard strictly in turn, and a reading counts if it is less than 5 Hz away. For 200 Hz,
// 195 and 205 are refused and 204.99 is taken. A heard tone leaves the front of the list, gives
// the next one its full 5 s, and the last one passes the check.
TEST_F(MainInlineCheckTest, MicrophoneHearsThreeTonesInTurnWithinFiveHertz) {
    MainViewController* main = showDashboard("recordback;\n");
    ASSERT_NE(main, nullptr);
    startMicrophoneRun(main, {200, 400, 1000});
    ASSERT_NE(main->currentCheck, nullptr);
    EXPECT_EQ(takeSwitches(),
              (Calls{"java setHeadsetDetector(true)", "java enableRecordPermission()",
                     "java enableMicrophone(\"\")", "java setAudioFrequencyDetector(true)",
                     "java setSystemVolumeToMax()"}));
    EXPECT_TRUE(
        isHintShown("audio_cycling_test_and_the_sound_from_speaker_is_recorded_by_microphone"));
    EXPECT_EQ(main->currentCheck->secondsLeft, LOOPBACK_SECONDS);
    // The first tone is not among the calls of the start; it is played a moment later, within
    // these 0.4 s.
    test::runFor(0.4f);
    EXPECT_EQ(takeSwitches(), (Calls{"audio play sounds/tone0.mp3"}));

    struct Tone {
        float frequency;
        float heard;
    };
    const Tone tones[] = {{200, 204.99f}, {400, 395.01f}, {1000, 1004.99f}};
    for (size_t index = 0; index < std::size(tones); ++index) {
        SCOPED_TRACE(index);
        const float frequency = tones[index].frequency;
        // Uses up 2 of the 5 s, so that the return to 5 after a heard tone can be told from a
        // countdown that was never touched.
        test::runFor(2.0f);
        EXPECT_EQ(main->currentCheck->secondsLeft, LOOPBACK_SECONDS - 2);
        // Exactly 5 Hz off either way is not heard, nor is the next tone.
        for (const float reading : {frequency + 5, frequency - 5, tones[2].frequency * 2}) {
            getDelegate()->didAudioFrequencyDetection(reading);
        }
        // The refused readings must leave the list as it was: 3 entries in the first round, then
        // 2, then 1.
        EXPECT_EQ(main->remainingSoundFrequencies.size(), std::size(tones) - index);
        getDelegate()->didAudioFrequencyDetection(tones[index].heard);
        if (index + 1 < std::size(tones)) {
            EXPECT_EQ(main->remainingSoundFrequencies.size(), std::size(tones) - index - 1);
            EXPECT_EQ(main->currentCheck->secondsLeft, LOOPBACK_SECONDS);
            // Unlike the first tone, the following ones play on the very next step, without any
            // time passing.
            test::step(0);
            EXPECT_EQ(takeSwitches(),
                      (Calls{"audio play sounds/tone" + std::to_string(index + 1) + ".mp3"}));
        }
    }
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    EXPECT_TRUE(main->remainingSoundFiles.empty());
    EXPECT_FALSE(isCountdownScheduled(main));
    // The detector stays on for 0.3 s after the verdict.
    EXPECT_TRUE(phone->isDetectorOn("setAudioFrequencyDetector"));
    test::runFor(0.35f);
    EXPECT_FALSE(phone->isDetectorOn("setAudioFrequencyDetector"));
}

// The first tone is heard at 4.5 s, and the second still has its time at 9.5 s, well beyond the 5
// s of a single tone. The tick after its zero fails the check.
TEST_F(MainInlineCheckTest, EachToneHasItsOwnTime) {
    MainViewController* main = showDashboard("recordback;\n");
    ASSERT_NE(main, nullptr);
    startMicrophoneRun(main, {200, 400});
    test::runFor(4.5f);
    getDelegate()->didAudioFrequencyDetection(201);
    test::runFor(5.0f);
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_EQ(main->currentCheck->secondsLeft, 0);
    test::runFor(1.0f);
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_FAILED);
}

// A reading must be a real sound as well as near the tone. For a tone of 4 Hz, silence at 0 is
// only 4 Hz away and would fit the tolerance, yet it must not count.
TEST_F(MainInlineCheckTest, ReadingsOutsideTheToneOrOfSilenceAreNeverHeard) {
    struct Case {
        const char* reason;
        float tone;
        float reading;
    };
    const Case cases[] = {
        {"5 Hz above", 200, 205},
        {"5 Hz below", 200, 195},
        {"a tone of 0 Hz in silence", 0, 0},
        {"a tone of 0 Hz and a low hum", 0, 3},
        {"a tone below 0 Hz", -10, -10},
        {"silence within the band of a low tone", 4, 0},
        {"a reading that is not a number", 200, std::numeric_limits<float>::quiet_NaN()},
    };
    MainViewController* main = showDashboard("recordback;\n");
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        startMicrophoneRun(main, {c.tone});
        getDelegate()->didAudioFrequencyDetection(c.reading);
        EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(main->remainingSoundFrequencies.size(), 1u);
        // So the tone's time runs out.
        test::runFor(6.0f);
        EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_FAILED);
        main->stopAutoTest(true);
    }
}

// With an empty list there is nothing left to hear, which must count as a failure and not as all
// tones heard. The switching off still comes with its delay of 0.3 s.
TEST_F(MainInlineCheckTest, MicrophoneWithoutTonesFailsAtOnce) {
    MainViewController* main = showDashboard("recordback;\n");
    ASSERT_NE(main, nullptr);
    startMicrophoneRun(main, {});
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_FAILED);
    test::runFor(0.35f);
    EXPECT_FALSE(phone->isDetectorOn("setAudioFrequencyDetector"));
    EXPECT_FALSE(main->isDetectorStarted);
}

// Permission is asked for, but the microphone, its detector and the tones stay off. The check
// keeps the 2 s of the request instead of the 5 s of a tone, and fails on the tick after zero at 3
// s.
TEST_F(MainInlineCheckTest, MicrophoneWithoutRecordPermissionRunsOutItsTime) {
    phone->getProfile().isMicrophoneEnabled = false;
    MainViewController* main = startRun(jsonRequest({{"recordback", 2}}), "request.json");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(takeSwitches(),
              (Calls{"java setHeadsetDetector(true)", "java enableRecordPermission()"}));
    EXPECT_EQ(getHint(), Hint::NONE);
    EXPECT_EQ(main->currentCheck->secondsLeft, 2);
    test::runFor(3.0f);
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_FAILED);
    EXPECT_FALSE(hasPlayedATone());
}

// The verdict falls before the first tone has been played. One second is more than the 0.4 s in
// which it would otherwise be heard, so silence shows that the waiting call was cancelled.
TEST_F(MainInlineCheckTest, AToneWaitingToPlayIsDroppedByTheVerdict) {
    MainViewController* main = showDashboard("recordback;\n");
    ASSERT_NE(main, nullptr);
    startMicrophoneRun(main, {200});
    main->failCheckingAutoTest();
    test::runFor(1.0f);
    EXPECT_FALSE(hasPlayedATone());
}

// The events arrive in the gap between the verdict and the next check, when the passed check is
// still the current one. Handling them as usual would restart it, bringing back its prompt,
// countdown and detector.
TEST_F(MainInlineCheckTest, AFinishedCheckIgnoresAQueuedHeadsetEvent) {
    MainViewController* main = startRun("volumeup;volumedown;\n");
    ASSERT_NE(main, nullptr);
    getDelegate()->didVolumeUp();
    ASSERT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);
    getDelegate()->didHeadsetUnplugged();
    getDelegate()->didHeadsetPlugged();
    // Run before the clock moves, so the events meet the finished check and not volumedown.
    runQueue();
    EXPECT_EQ(getHint(), Hint::NONE);
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    EXPECT_FALSE(isCountdownScheduled(main));
    EXPECT_FALSE(phone->isDetectorOn("setVolumeButtonDetector"));
    // Further verdicts leave it as it is.
    main->failCheckingAutoTest();
    EXPECT_EQ(stateOf(main), DEVICE_CHECK_STATE_PASSED);

    test::runFor(0.35f);
    ASSERT_NE(main->currentCheck, nullptr);
    EXPECT_EQ(main->currentCheck->key, "volumedown");
    EXPECT_TRUE(isHintShown("press_volumedown_button"));
    EXPECT_TRUE(phone->isDetectorOn("setVolumeButtonDetector"));
    EXPECT_TRUE(isCountdownScheduled(main));
}

// The event is queued while the run is active and handled after it has ended. The handler has to
// look at the state again at that point, since the headset is in and a running volume check would
// show its notice.
TEST_F(MainInlineCheckTest, AQueuedHeadsetEventDoesNothingOnceTheRunHasStopped) {
    MainViewController* main = startRun("volumeup;\n");
    ASSERT_NE(main, nullptr);
    phone->getProfile().isHeadsetPluggedIn = true;
    getDelegate()->didHeadsetPlugged();
    main->stopAutoTest(true);
    EXPECT_FALSE(isCountdownScheduled(main));
    // Removes the calls made by stopping, so anything found afterwards comes from the queued
    // event.
    log->take();
    runQueue();
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    EXPECT_TRUE(takeSwitches().empty());
}

TEST_F(MainInlineCheckTest, AQueuedHeadsetEventDoesNothingOnceTheScreenHasGone) {
    MainViewController* main = startRun("volumeup;\n");
    ASSERT_NE(main, nullptr);
    // Keeps the screen alive after the scene is replaced, so that it can still be asked whether it
    // is running and be sent the event.
    engine::RefPtr<MainViewController> held(main);
    director->replaceScene(LanguageViewController::createScene(nullptr));
    // One step lets the director carry out the change of scene; the check below relies on it.
    test::step(0);
    ASSERT_FALSE(held->isRunning());
    phone->getProfile().isHeadsetPluggedIn = true;
    // As the application delegate would hand it on; the queue alone holds the screen then.
    held->didHeadsetPlugged();
    // Has to come before runQueue, so that the queued call runs on a screen that nothing else in
    // this test keeps alive. The queue must own a reference of its own for that, or the call would
    // reach a destroyed object.
    held.reset();
    log->take();
    runQueue();
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    EXPECT_TRUE(takeSwitches().empty());
}

}  // namespace
