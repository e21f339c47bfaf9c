/*
 * Checks how DataManager decides which check comes next, how it sums up a run, and how its
 * pointers and lists live and end. The walk starts at nextCheckIndex, settles the checks that can
 * be decided without the user from their flags, the audio results and the Java side's answers, and
 * returns the first one that cannot, with the index one past it. Most tests pass a local list
 * straight to the walk, so the index and the run's flags in the shared manager are what lasts from
 * call to call. They must be set before the walk.
 */
#include "core/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/DataManagerFixture.h"

namespace {

using DataManagerTest = DataManagerFixture;

// What a case may prepare besides the Java side's answers.
struct WalkSetup {
    // Both checks are borrowed from the case's list, which outlives the call to prepare.
    DeviceCheckObject* check;
    // A fix or a Bluetooth sighting recorded on the start check can settle a later check, so a
    // case may set flags here too.
    DeviceCheckObject* start;
    // Holds what belongs to the whole run instead of one check, such as the screenshot flag and
    // the audio results.
    DataManager* manager;
};

// One row of the walk table: a kind, the evidence it is given, and what the walk must make of it.
struct WalkCase {
    const char* reason;
    ENUM_DEVICE_CHECK_INDEX type;
    // Runs after the list is built and before the walk, so it can change the checks as well as the
    // manager.
    std::function<void(WalkSetup&)> prepare;
    // Java queries by name. A query that a row leaves out is answered with false.
    std::vector<std::pair<const char*, bool>> answers;
    // True when the walk must stop at the check and hand it to the user; false when it must go
    // past it to the completion check.
    bool isReturned;
    ENUM_DEVICE_CHECK_STATE state;
    std::string resultText;
};

// Stands in for rows without preparation, because calling an empty std::function would throw.
const auto NOTHING = [](WalkSetup&) {};

// Gives the manager a new holder with both audio passes and the microphone that each pass used.
// The next case's reset takes it away again, so one row's passes do not reach another.
void giveAudioResults(WalkSetup& setup, bool loopbackPassed, bool earAndMicPassed,
                      const std::string& loopbackMicrophone,
                      const std::string& earAndMicMicrophone) {
    // The holder has to exist before its fields are set: after a reset the manager has none, and a
    // row that skips this helper tests just that state.
    setup.manager->audioResultsCheck = makeAudioResults();
    setup.manager->audioResultsCheck->isLoopbackPassed = loopbackPassed;
    setup.manager->audioResultsCheck->isEarAndMicPassed = earAndMicPassed;
    setup.manager->audioResultsCheck->loopbackMicrophoneId = loopbackMicrophone;
    setup.manager->audioResultsCheck->earAndMicMicrophoneId = earAndMicMicrophone;
}

// Every row runs the same list of start check, check under test and completion check, so what the
// walk returns and where the index ends show whether the middle check was settled.
TEST_F(DataManagerTest, WalkSettlesWhatNeedsNoScreenAndReturnsTheRest) {
    constexpr auto PASSED = DEVICE_CHECK_STATE_PASSED;
    constexpr auto UNTESTED = DEVICE_CHECK_STATE_UNTESTED;
    const std::string AUTO = RESULT_TEXT_AUTO_PASSED;
    // The rows pair evidence that is enough with evidence that is close but not enough. Wireless
    // charging, for example, needs charging without a cable, so charging with a cable connected
    // still goes to the user. The call check is the one kind here that also fails by itself when
    // the answer is no; the others wait for the user. Support is looked at first, so an
    // unsupported call check is not passed even though a call could be placed.
    const WalkCase cases[] = {
        {"kind 0 is passed over", DEVICE_CHECK_NONE, NOTHING, {}, false, UNTESTED, ""},
        {"a kind without a test is returned", DEVICE_CHECK_LCD, NOTHING, {}, true, UNTESTED, ""},
        {"not supported wins over the call rule",
         DEVICE_CHECK_CALL,
         [](WalkSetup& s) { s.check->isNotSupported = true; },
         {{"isPhoneCallReachable", true}},
         false,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         RESULT_TEXT_NOT_SUPPORTED},
        {"not supported settles a screen check",
         DEVICE_CHECK_FLASH,
         [](WalkSetup& s) { s.check->isNotSupported = true; },
         {},
         false,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         RESULT_TEXT_NOT_SUPPORTED},
        {"Bluetooth is on now",
         DEVICE_CHECK_BLUETOOTH,
         NOTHING,
         {{"isBluetoothEnabled", true}},
         false,
         PASSED,
         AUTO},
        {"Bluetooth was seen for the check",
         DEVICE_CHECK_BLUETOOTH,
         [](WalkSetup& s) { s.check->isBluetoothTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"Bluetooth was seen for the start check",
         DEVICE_CHECK_BLUETOOTH,
         [](WalkSetup& s) { s.start->isBluetoothTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"Bluetooth off and never seen", DEVICE_CHECK_BLUETOOTH, NOTHING, {}, true, UNTESTED, ""},
        {"a fix arrived for the check",
         DEVICE_CHECK_GPS,
         [](WalkSetup& s) { s.check->isLocationReceived = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"a fix arrived for the start check",
         DEVICE_CHECK_GPS,
         [](WalkSetup& s) { s.start->isLocationReceived = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"no fix yet", DEVICE_CHECK_GPS, NOTHING, {}, true, UNTESTED, ""},
        {"Wi-Fi reachable",
         DEVICE_CHECK_WIFI,
         NOTHING,
         {{"isWifiReachable", true}},
         false,
         PASSED,
         AUTO},
        {"Wi-Fi not reachable, though the mobile network is",
         DEVICE_CHECK_WIFI,
         NOTHING,
         {{"isCellularReachable", true}},
         true,
         UNTESTED,
         ""},
        {"mobile network reachable",
         DEVICE_CHECK_CELLULAR,
         NOTHING,
         {{"isCellularReachable", true}},
         false,
         PASSED,
         AUTO},
        {"mobile network not reachable", DEVICE_CHECK_CELLULAR, NOTHING, {}, true, UNTESTED, ""},
        {"proximity seen",
         DEVICE_CHECK_PROXIMITY,
         [](WalkSetup& s) { s.check->isProximityTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"proximity not seen", DEVICE_CHECK_PROXIMITY, NOTHING, {}, true, UNTESTED, ""},
        {"motion seen",
         DEVICE_CHECK_MOTION,
         [](WalkSetup& s) { s.check->isMotionTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"a motion check ignores the accelerometer's flag",
         DEVICE_CHECK_MOTION,
         [](WalkSetup& s) { s.check->isAccelerometerTriggered = true; },
         {},
         true,
         UNTESTED,
         ""},
        {"accelerometer seen",
         DEVICE_CHECK_ACCELEROMETER,
         [](WalkSetup& s) { s.check->isAccelerometerTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"heading turned",
         DEVICE_CHECK_COMPASS,
         [](WalkSetup& s) { s.check->isHeadingTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"pressure seen",
         DEVICE_CHECK_BAROMETER,
         [](WalkSetup& s) { s.check->isBarometerTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"light changed",
         DEVICE_CHECK_LIGHT,
         [](WalkSetup& s) { s.check->isLightTriggered = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"charging", DEVICE_CHECK_CHARGE, NOTHING, {{"isCharging", true}}, false, PASSED, AUTO},
        {"not charging",
         DEVICE_CHECK_CHARGE,
         NOTHING,
         {{"isCableConnected", true}},
         true,
         UNTESTED,
         ""},
        {"charging without a cable",
         DEVICE_CHECK_WIRELESS_CHARGE,
         NOTHING,
         {{"isCharging", true}},
         false,
         PASSED,
         AUTO},
        {"charging through a cable is not wireless",
         DEVICE_CHECK_WIRELESS_CHARGE,
         NOTHING,
         {{"isCharging", true}, {"isCableConnected", true}},
         true,
         UNTESTED,
         ""},
        {"a call can be placed",
         DEVICE_CHECK_CALL,
         NOTHING,
         {{"isPhoneCallReachable", true}},
         false,
         PASSED,
         AUTO},
        {"no call can be placed",
         DEVICE_CHECK_CALL,
         NOTHING,
         {},
         false,
         DEVICE_CHECK_STATE_FAILED,
         RESULT_TEXT_AUTO_FAILED},
        {"the advance mode needs the user",
         DEVICE_CHECK_CALL,
         [](WalkSetup& s) { s.check->isCallAdvance = true; },
         {{"isPhoneCallReachable", true}},
         true,
         UNTESTED,
         ""},
        {"power key without a screenshot",
         DEVICE_CHECK_POWER_BUTTON,
         NOTHING,
         {},
         true,
         UNTESTED,
         ""},
        {"power key after a screenshot",
         DEVICE_CHECK_POWER_BUTTON,
         [](WalkSetup& s) { s.manager->didTakeScreenshot = true; },
         {},
         false,
         PASSED,
         AUTO},
        {"home key after a screenshot on Android",
         DEVICE_CHECK_HOME_BUTTON,
         [](WalkSetup& s) { s.manager->didTakeScreenshot = true; },
         {{"hasHomeButton", true}},
         true,
         UNTESTED,
         ""},
        {"home key after a screenshot on the other platform",
         DEVICE_CHECK_HOME_BUTTON,
         [](WalkSetup& s) {
             s.manager->didTakeScreenshot = true;
             // On Android the same screenshot does not settle the home key. The loop sets the
             // platform back before the next row.
             engine::Application::setTargetPlatform(engine::Platform::IPHONE);
         },
         {{"hasHomeButton", true}},
         false,
         PASSED,
         AUTO},
        {"speaker after a loop-back pass",
         DEVICE_CHECK_SPEAKER,
         [](WalkSetup& s) { giveAudioResults(s, true, false, "", ""); },
         {},
         false,
         PASSED,
         AUTO},
        {"speaker without the holder", DEVICE_CHECK_SPEAKER, NOTHING, {}, true, UNTESTED, ""},
        {"earpiece after an ear-and-mic pass",
         DEVICE_CHECK_EARPHONE,
         [](WalkSetup& s) { giveAudioResults(s, false, true, "", ""); },
         {},
         false,
         PASSED,
         AUTO},
        {"earpiece after a loop-back pass only",
         DEVICE_CHECK_EARPHONE,
         [](WalkSetup& s) { giveAudioResults(s, true, false, "", ""); },
         {},
         true,
         UNTESTED,
         ""},
        {"microphone proven by the ear-and-mic pass",
         DEVICE_CHECK_MICROPHONE,
         [](WalkSetup& s) {
             // The check is bound to one microphone, and the ear-and-mic pass was made with that
             // same one, so it counts.
             giveAudioResults(s, false, true, "", "mic-2");
             s.check->microphoneId = "mic-2";
         },
         {},
         false,
         PASSED,
         AUTO},
        {"bound microphone only proven by a loop-back pass",
         DEVICE_CHECK_MICROPHONE,
         [](WalkSetup& s) {
             // The loop-back pass did use the bound microphone, but a bound check accepts the
             // ear-and-mic pass alone, and that one used mic-2.
             giveAudioResults(s, true, true, "mic-1", "mic-2");
             s.check->microphoneId = "mic-1";
         },
         {},
         true,
         UNTESTED,
         ""},
        {"bound microphone against a longer id",
         DEVICE_CHECK_MICROPHONE,
         [](WalkSetup& s) {
             // The ids must be equal as a whole: mic-22 begins with mic-2 and is still another
             // microphone.
             giveAudioResults(s, false, true, "", "mic-22");
             s.check->microphoneId = "mic-2";
         },
         {},
         true,
         UNTESTED,
         ""},
        {"unbound microphone after a loop-back pass with a microphone",
         DEVICE_CHECK_MICROPHONE,
         [](WalkSetup& s) { giveAudioResults(s, true, false, "mic-1", ""); },
         {},
         false,
         PASSED,
         AUTO},
        {"unbound microphone after a speaker pass only",
         DEVICE_CHECK_MICROPHONE,
         [](WalkSetup& s) { giveAudioResults(s, true, false, "", ""); },
         {},
         true,
         UNTESTED,
         ""},
        {"a finished check keeps its verdict",
         DEVICE_CHECK_PROXIMITY,
         [](WalkSetup& s) {
             // This flag would pass an untested check. The skip set below must win, and no result
             // text is written over it.
             s.check->isProximityTriggered = true;
             s.check->state = DEVICE_CHECK_STATE_SKIPPED;
         },
         {},
         false,
         DEVICE_CHECK_STATE_SKIPPED,
         ""},
        {"a finished call keeps its pass",
         DEVICE_CHECK_CALL,
         [](WalkSetup& s) { s.check->state = DEVICE_CHECK_STATE_PASSED; },
         {},
         false,
         PASSED,
         ""},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.reason);
        // The manager is one object for all rows, so flags, index and audio results of the row
        // before have to go first. It must happen ahead of prepare, which writes into the manager.
        dataManager->resetForTesting();
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
        // Each row gets its own Java side, so a true answer from an earlier row cannot settle a
        // later check.
        java::RecordingJavaSide answers;
        java::setJavaSide(&answers);
        for (const auto& [query, value] : c.answers) {
            // The signature is the JNI form of a method without arguments that returns a boolean.
            answers.setAnswer(query, "()Z", value);
        }
        CheckList checks;
        DeviceCheckObject* start = addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
        DeviceCheckObject* check = addCheck(checks, c.type);
        DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE);
        WalkSetup setup{check, start, dataManager};
        // The pointers in setup have to point at checks already in the list, so this cannot move
        // above the addCheck calls.
        c.prepare(setup);
        // Makes the walk pass over the start check at index 0; without it the start check itself
        // would be returned.
        dataManager->isAutoTestRunning = true;

        // A check that needs the user is returned from index 1 and leaves the index at 2. A
        // settled one lets the walk reach the completion check at index 2, which leaves it at 3.
        EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), c.isReturned ? check : complete);
        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(check->resultText, c.resultText);
        // The start check gets no verdict, even in the rows where its own flags settled the check
        // after it.
        EXPECT_EQ(start->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(dataManager->nextCheckIndex, c.isReturned ? 2 : 3);
    }
    // The last row's Java side is destroyed with the loop body, so the fixture's one must be put
    // back before anything else asks a query.
    java::setJavaSide(&javaSide);
}

// The nine checks are start 0, none 1, flash 2, Wi-Fi 3, GPS 4, Wi-Fi 5, proximity 6, speaker 7
// and completion 8. Repeated calls must pick up where the last one stopped and treat a check when
// they reach it, not in advance.
TEST_F(DataManagerTest, WalkMovesThroughAMixedListAndAsksTheDeviceEachTime) {
    answer("isWifiReachable", true);
    CheckList checks;
    DeviceCheckObject* start = addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    DeviceCheckObject* none = addCheck(checks, DEVICE_CHECK_NONE);
    DeviceCheckObject* flash = addCheck(checks, DEVICE_CHECK_FLASH);
    flash->isNotSupported = true;
    DeviceCheckObject* firstWifi = addCheck(checks, DEVICE_CHECK_WIFI);
    DeviceCheckObject* gps = addCheck(checks, DEVICE_CHECK_GPS);
    DeviceCheckObject* secondWifi = addCheck(checks, DEVICE_CHECK_WIFI);
    DeviceCheckObject* proximity = addCheck(checks, DEVICE_CHECK_PROXIMITY);
    proximity->isProximityTriggered = true;
    DeviceCheckObject* speaker = addCheck(checks, DEVICE_CHECK_SPEAKER);
    DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE);
    dataManager->isAutoTestRunning = true;

    // Start and none are passed over, flash is marked not supported and the first Wi-Fi check
    // passes. GPS at index 4 has no fix, so it is returned and the index becomes 5.
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), gps);
    EXPECT_EQ(dataManager->nextCheckIndex, 5);
    EXPECT_EQ(flash->state, DEVICE_CHECK_STATE_NOT_SUPPORTED);
    EXPECT_EQ(firstWifi->resultText, RESULT_TEXT_AUTO_PASSED);
    // The walk stopped before this check, so the answer that was true at that time has not been
    // used for it.
    EXPECT_EQ(secondWifi->state, DEVICE_CHECK_STATE_UNTESTED);

    // The Wi-Fi query is asked again for the second Wi-Fi check.
    answer("isWifiReachable", false);
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), secondWifi);
    // Two Wi-Fi checks were reached and the device was asked once for each, so the first answer
    // was not kept.
    EXPECT_EQ(countCalls("isWifiReachable"), 2);
    // Proximity at index 6 has its flag and is settled on the way to the speaker.
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), speaker);
    EXPECT_EQ(proximity->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), complete);
    // The index is already 9, the list's size, so a further call returns null and leaves it there.
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), nullptr);
    EXPECT_EQ(dataManager->nextCheckIndex, 9);
    EXPECT_EQ(start->state, DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_EQ(none->state, DEVICE_CHECK_STATE_UNTESTED);
    // Being returned is not a verdict: the caller's screen has to write the state.
    EXPECT_EQ(gps->state, DEVICE_CHECK_STATE_UNTESTED);
}

// The same list is walked twice, first without and then with the automatic test, so the flag is
// the one thing that can change the outcome.
TEST_F(DataManagerTest, StartCheckIsReturnedOnlyOutsideTheAutomaticTest) {
    CheckList checks;
    DeviceCheckObject* start = addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE);

    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), start);
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), complete);

    // The first walk used up the list, and the second needs to begin at its front.
    dataManager->nextCheckIndex = 0;
    dataManager->isAutoTestRunning = true;
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), complete);
    EXPECT_EQ(start->state, DEVICE_CHECK_STATE_UNTESTED);
}

// When no check is left for the user and there is no marker, the walk returns null and has still
// settled the whole list. The index ends at 3, one past the last check.
TEST_F(DataManagerTest, WalkOfOnlyUnsupportedChecksEndsAtTheListsEnd) {
    CheckList checks;
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_MUTE_SWITCH, DEVICE_CHECK_HEADSET_BUTTONS, DEVICE_CHECK_TOUCH_ID}) {
        addCheck(checks, type)->isNotSupported = true;
    }
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), nullptr);
    EXPECT_EQ(dataManager->nextCheckIndex, 3);
    // Null alone would not show that the checks were handled, so every verdict is looked at as
    // well.
    for (const DeviceCheckObject* check : checks) {
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_NOT_SUPPORTED);
        EXPECT_EQ(check->resultText, RESULT_TEXT_NOT_SUPPORTED);
    }
}

// In a list of one, 1 is just past the end, 7 is far past it and -1 lies before it. All give null,
// and the index is neither clamped nor moved.
TEST_F(DataManagerTest, WalkOutsideTheListLeavesTheIndexAlone) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_LCD);
    for (const int index : {1, 7, -1}) {
        SCOPED_TRACE(index);
        dataManager->nextCheckIndex = index;
        EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), nullptr);
        EXPECT_EQ(dataManager->nextCheckIndex, index);
    }
    dataManager->nextCheckIndex = 0;
    // In an empty list even index 0 is outside.
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(CheckList()), nullptr);
    EXPECT_EQ(dataManager->nextCheckIndex, 0);
}

// The start check can receive the fix before the location check's turn comes. Passing the location
// check must then also bring the position over, or it would show a pass with no place.
TEST_F(DataManagerTest, LocationCheckTakesTheStartChecksFix) {
    CheckList checks;
    DeviceCheckObject* start = addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    start->isLocationReceived = true;
    // The three numbers have exact float values, so they can be compared with EXPECT_EQ after the
    // copy.
    start->latitude = 48.5f;
    start->longitude = -3.25f;
    start->altitude = 120.0f;
    DeviceCheckObject* gps = addCheck(checks, DEVICE_CHECK_GPS);
    dataManager->isAutoTestRunning = true;

    // The location check is the last in the list, so null means that it was settled and not handed
    // to the user.
    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), nullptr);
    EXPECT_EQ(gps->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(gps->latitude, 48.5f);
    EXPECT_EQ(gps->longitude, -3.25f);
    EXPECT_EQ(gps->altitude, 120.0f);
}

// Both checks may hold a fix. Copying without looking at the start check's flag would replace the
// latitude of 10 with a value that was not measured.
TEST_F(DataManagerTest, LocationCheckKeepsItsOwnFixWhenTheStartCheckHasNone) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    DeviceCheckObject* gps = addCheck(checks, DEVICE_CHECK_GPS);
    gps->isLocationReceived = true;
    gps->latitude = 10.0f;
    dataManager->isAutoTestRunning = true;

    EXPECT_EQ(dataManager->getNextDeviceCheckObject(checks), nullptr);
    EXPECT_EQ(gps->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(gps->latitude, 10.0f);
}

// Shares are counted over the checks without the not-supported flag. In the row about skips, pass,
// skip and fail are three finished checks of four, which gives a progress of 0.75, two failures
// and a passed share of 0.25.
TEST_F(DataManagerTest, ProgressCountsOnlySupportedChecks) {
    // State and flag are set apart from each other, because the flag decides whether a check is
    // counted and the state decides how.
    struct Check {
        ENUM_DEVICE_CHECK_STATE state;
        bool isNotSupported;
    };
    struct Case {
        const char* reason;
        std::vector<Check> checks;
        // Finished supported checks divided by all supported checks, or 0 when there are none, so
        // there is no division by zero.
        float progress;
        int passed;
        int failed;
        // Divided by all supported checks, not by the finished ones: one pass and one skip among
        // four supported checks give 0.25.
        float passedShare;
        // True when the list has checks and none is still open. Unlike the shares, it can be true
        // with nothing supported, and it is false for an empty list.
        bool isOver;
    };
    constexpr auto UNTESTED = DEVICE_CHECK_STATE_UNTESTED;
    constexpr auto SKIPPED = DEVICE_CHECK_STATE_SKIPPED;
    constexpr auto FAILED = DEVICE_CHECK_STATE_FAILED;
    constexpr auto PASSED = DEVICE_CHECK_STATE_PASSED;
    constexpr auto NOT_SUPPORTED = DEVICE_CHECK_STATE_NOT_SUPPORTED;
    // The last row shows that flag and state are read separately: without the flag the first check
    // still counts among the two, its state is not a finished one, so progress is 0.5, and yet the
    // run is over.
    const Case cases[] = {
        {"empty list", {}, 0.0f, 0, 0, 0.0f, false},
        {"one of four done",
         {{PASSED, false},
          {UNTESTED, false},
          {UNTESTED, false},
          {DEVICE_CHECK_STATE_RUNNING, false}},
         0.25f,
         1,
         0,
         0.25f,
         false},
        {"skips count as failed",
         {{PASSED, false}, {SKIPPED, false}, {FAILED, false}, {DEVICE_CHECK_STATE_PAUSED, false}},
         0.75f,
         1,
         2,
         0.25f,
         false},
        {"unsupported checks count nowhere but in the end",
         {{PASSED, false}, {NOT_SUPPORTED, true}, {PASSED, true}, {FAILED, true}},
         1.0f,
         1,
         0,
         1.0f,
         true},
        {"nothing supported gives shares of 0",
         {{NOT_SUPPORTED, true}, {NOT_SUPPORTED, true}},
         0.0f,
         0,
         0,
         0.0f,
         true},
        {"one untested check keeps the test going",
         {{PASSED, false},
          {SKIPPED, false},
          {NOT_SUPPORTED, true},
          {UNTESTED, false},
          {UNTESTED, false}},
         0.5f,
         1,
         1,
         0.25f,
         false},
        {"a not-supported state without the flag counts as not done",
         {{NOT_SUPPORTED, false}, {PASSED, false}},
         0.5f,
         1,
         0,
         0.5f,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CheckList checks;
        for (const Check& entry : c.checks) {
            // The kind plays no part in the sums, so one kind serves for all entries.
            DeviceCheckObject* check = addCheck(checks, DEVICE_CHECK_GPS);
            check->state = entry.state;
            check->isNotSupported = entry.isNotSupported;
        }
        // These are static functions of the list they are given, so the manager's index and flags
        // have no say here.
        EXPECT_FLOAT_EQ(DataManager::getPercentOfAutoTestProgress(checks), c.progress);
        EXPECT_EQ(DataManager::getPassedOfAutoTestProgress(checks), c.passed);
        EXPECT_EQ(DataManager::getFailedOfAutoTestProgress(checks), c.failed);
        EXPECT_FLOAT_EQ(DataManager::getPercentOfPassedDeviceChecks(checks), c.passedShare);
        EXPECT_EQ(DataManager::isAllCheckupsOver(checks), c.isOver);
    }
}

// The manager's quick pointers do not own their checks, so a pointer to a check that has left both
// lists must become null. Each of the four pointers covers another case: dropped, in both the old
// and new list, kept by the sequence, and new.
TEST_F(DataManagerTest, ReplacingAListForgetsThePointersIntoIt) {
    CheckList first;
    DeviceCheckObject* oldGps = addCheck(first, DEVICE_CHECK_GPS);
    DeviceCheckObject* kept = addCheck(first, DEVICE_CHECK_LIGHT);
    DeviceCheckObject* sequenced = addCheck(first, DEVICE_CHECK_COMPASS);
    dataManager->setDeviceChecks(first);
    CheckList sequence;
    // The compass check is now in both lists, and the sequence keeps it when the main list is
    // replaced.
    sequence.pushBack(sequenced);
    dataManager->setSequenceDeviceChecks(sequence);

    // The request reader sets the pointers of the list it builds before the list is stored.
    CheckList second;
    second.pushBack(kept);
    DeviceCheckObject* newWifi = addCheck(second, DEVICE_CHECK_WIFI);
    dataManager->gpsCheck = oldGps;
    dataManager->lightCheck = kept;
    dataManager->compassCheck = sequenced;
    dataManager->wifiCheck = newWifi;
    // Lets go of the test's own references, so the old GPS check is held by the manager's list
    // alone and goes away when that list is replaced.
    first = CheckList();
    dataManager->setDeviceChecks(second);

    // Compared with null and not followed, since the check behind the old pointer is gone.
    EXPECT_EQ(dataManager->gpsCheck, nullptr);
    EXPECT_EQ(dataManager->lightCheck, kept);
    // It is missing from the new main list, so looking at that list alone would clear a pointer
    // that is still good.
    EXPECT_EQ(dataManager->compassCheck, sequenced);
    EXPECT_EQ(dataManager->wifiCheck, newWifi);

    dataManager->setSequenceDeviceChecks(CheckList());
    // The sequence was the last list with the compass check. The light check stays because the
    // main list still holds it.
    EXPECT_EQ(dataManager->compassCheck, nullptr);
    EXPECT_EQ(dataManager->lightCheck, kept);
}

// Sets one member of each sort, so that a reset which forgets lists, pointers, owned objects or
// plain values is noticed.
TEST_F(DataManagerTest, ResetReturnsToANewObject) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS);
    dataManager->setDeviceChecks(checks);
    dataManager->gpsCheck = checks[0];
    dataManager->audioResultsCheck = makeAudioResults();
    dataManager->nextCheckIndex = 4;
    dataManager->soundFiles = {"tone.wav"};

    dataManager->resetForTesting();

    // The object is emptied in place and not replaced. The fixture and the tests hold its address
    // across resets and would otherwise be left with a dead pointer.
    EXPECT_EQ(DataManager::getInstance(), dataManager);
    EXPECT_TRUE(dataManager->getDeviceChecks().empty());
    EXPECT_EQ(dataManager->gpsCheck, nullptr);
    // The holder is owned by the manager through a handle, so it must be let go and not just
    // cleared.
    EXPECT_FALSE(dataManager->audioResultsCheck);
    EXPECT_EQ(dataManager->nextCheckIndex, 0);
    EXPECT_TRUE(dataManager->soundFiles.empty());
    // The list's reference went with the old state.
    EXPECT_EQ(checks[0]->getReferenceCount(), 1u);
}

}  // namespace
