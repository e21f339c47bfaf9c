/*
 * Checks how each kind of check turns into result entries, before any file format is applied. One
 * table runs single checks through getResultEntries for the result text, the test report and the
 * result JSON, because the same check may differ in outcome or note between them. A row creates a
 * check with a type and state, lets a function set its remaining fields, and then compares all
 * three lists. Two shorter tests cover what one row can't: when the location permission is read,
 * and the order of entries from a longer list.
 */
#include "results/ResultLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SubmissionFixture.h"

namespace resultlines {
// GoogleTest prints values through this operator when a comparison fails. It has to stand in the
// namespace of ResultEntry, because the lookup from inside GoogleTest searches there and not in
// this file's unnamed namespace.
inline std::ostream& operator<<(std::ostream& out, const ResultEntry& entry) {
    return out << "{" << entry.key << " | " << entry.outcome << " | " << entry.detail << " | "
               << entry.descriptionKey << "}";
}
}  // namespace resultlines

namespace {

using resultlines::ResultEntry;
using resultlines::ResultFormat;

// Coordinates are written with six decimals, and this is how they look when a check never received
// any. Permission and reason are appended per case, since they vary.
constexpr const char* GPS_ZERO = "LONGITUDE: 0.000000, LATITUDE: 0.000000, ALTITUDE: 0.000000";

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class ResultLinesTest : public SubmissionFixture {};

TEST_F(ResultLinesTest, EachCheckGivesItsEntriesInEveryFormat) {
    // One check and what it should give. An empty list in a column means that the check leaves no
    // trace in that format, which differs from an entry with an empty note.
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        ENUM_DEVICE_CHECK_STATE state;
        // Called on the check after it has been added with its type, key and state, so it can set
        // any further field. It must not be empty, as the loop calls it without asking.
        std::function<void(DeviceCheckObject&)> prepare;
        // Lets checks flagged as not supported into the result. The rows for place-down, the start
        // check, the marker and the nameless key set it to true, which shows that these stay out
        // even then.
        bool isWriteAll;
        // Result text, test report and result JSON.
        std::vector<ResultEntry> text;
        std::vector<ResultEntry> report;
        // Outcomes are digits here: 1 passed, 0 failed, 2 not supported. Appearance checks are the
        // exception and keep their answer digits in all three formats.
        std::vector<ResultEntry> json;
        const char* reason;
    };
    const auto nothing = [](DeviceCheckObject&) {};
    // Sets the flag alone. The flag decides whether write-all is needed, the state decides the
    // outcome: a flagged but untested check reads FAILED under write-all, and an unflagged one in
    // the not supported state is written as NOTSUPPORTED even without it.
    const auto notSupported = [](DeviceCheckObject& check) { check.isNotSupported = true; };
    // By the common rule a check gives one entry, with "k" both as key and as description key, its
    // outcome from the state and its note from resultText. A skip replaces the note with USER
    // SKIP, so the text "ignored" is lost. GPS, headset buttons, appearance and camera have rules
    // of their own, and their rows show where they leave the common one.
    const Case cases[] = {
        {DEVICE_CHECK_BLUETOOTH,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) { check.resultText = "AUTO PASSED"; },
         false,
         {{"k", "PASSED", "AUTO PASSED", "k"}},
         {{"k", "PASSED", "AUTO PASSED", "k"}},
         {{"k", "1", "AUTO PASSED", "k"}},
         "passed with the rule's note"},
        {DEVICE_CHECK_VIBRATION,
         DEVICE_CHECK_STATE_FAILED,
         [](DeviceCheckObject& check) { check.resultText = "AUTO FAILED"; },
         false,
         {{"k", "FAILED", "AUTO FAILED", "k"}},
         {{"k", "FAILED", "AUTO FAILED", "k"}},
         {{"k", "0", "AUTO FAILED", "k"}},
         "failed"},
        {DEVICE_CHECK_FLASH,
         DEVICE_CHECK_STATE_SKIPPED,
         [](DeviceCheckObject& check) { check.resultText = "ignored"; },
         false,
         {{"k", "FAILED", "USER SKIP", "k"}},
         {{"k", "FAILED", "USER SKIP", "k"}},
         {{"k", "0", "USER SKIP", "k"}},
         "a skip fails with its own note"},
        {DEVICE_CHECK_COMPASS,
         DEVICE_CHECK_STATE_RUNNING,
         nothing,
         false,
         {{"k", "FAILED", "", "k"}},
         {{"k", "FAILED", "", "k"}},
         {{"k", "0", "", "k"}},
         "any unfinished state fails"},
        {DEVICE_CHECK_BAROMETER,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         notSupported,
         false,
         {},
         {},
         {},
         "not supported is left out"},
        {DEVICE_CHECK_BAROMETER,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         [](DeviceCheckObject& check) {
             // Flag, state and write-all agree here, so the check is written, and its note
             // survives. The row above has the same flag and state without write-all and gives
             // nothing.
             check.isNotSupported = true;
             check.resultText = "NOT SUPPORTED";
         },
         true,
         {{"k", "NOTSUPPORTED", "NOT SUPPORTED", "k"}},
         {{"k", "NOTSUPPORTED", "NOT SUPPORTED", "k"}},
         {{"k", "2", "NOT SUPPORTED", "k"}},
         "written under writeall"},
        {DEVICE_CHECK_LIGHT,
         DEVICE_CHECK_STATE_UNTESTED,
         notSupported,
         true,
         {{"k", "FAILED", "", "k"}},
         {{"k", "FAILED", "", "k"}},
         {{"k", "0", "", "k"}},
         "the flag, not the state, decides; an untested one fails"},
        {DEVICE_CHECK_LIGHT,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         nothing,
         false,
         {{"k", "NOTSUPPORTED", "", "k"}},
         {{"k", "NOTSUPPORTED", "", "k"}},
         {{"k", "2", "", "k"}},
         "state 4 without the flag is still written"},
        {DEVICE_CHECK_GPS,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) {
             // All three values are exact in binary floating point, so the six decimals carry no
             // rounding noise. A value such as 0.1f would still print cleanly at six digits, but
             // larger ones with such fractions would not. The reason after the coordinates follows
             // the state: passed, skipped, or TIMEOUT for the others tested here.
             check.longitude = 13.5f;
             check.latitude = -52.25f;
             check.altitude = 100.125f;
         },
         false,
         {{"k", "PASSED",
           "LONGITUDE: 13.500000, LATITUDE: -52.250000, ALTITUDE: 100.125000, PERMISSION: 1, "
           "REASON: AUTO PASSED",
           "k"}},
         {{"k", "PASSED",
           "LONGITUDE: 13.500000, LATITUDE: -52.250000, ALTITUDE: 100.125000, PERMISSION: 1, "
           "REASON: AUTO PASSED",
           "k"}},
         {{"k", "1",
           "LONGITUDE: 13.500000, LATITUDE: -52.250000, ALTITUDE: 100.125000, PERMISSION: 1, "
           "REASON: AUTO PASSED",
           "k"}},
         "a fix"},
        {DEVICE_CHECK_GPS,
         DEVICE_CHECK_STATE_SKIPPED,
         nothing,
         false,
         {{"k", "FAILED", std::string(GPS_ZERO) + ", PERMISSION: 1, REASON: USER SKIP", "k"}},
         {{"k", "FAILED", std::string(GPS_ZERO) + ", PERMISSION: 1, REASON: USER SKIP", "k"}},
         {{"k", "0", std::string(GPS_ZERO) + ", PERMISSION: 1, REASON: USER SKIP", "k"}},
         "a skipped GPS check"},
        {DEVICE_CHECK_GPS,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         notSupported,
         true,
         {{"k", "FAILED", std::string(GPS_ZERO) + ", PERMISSION: 1, REASON: TIMEOUT", "k"}},
         {{"k", "FAILED", std::string(GPS_ZERO) + ", PERMISSION: 1, REASON: TIMEOUT", "k"}},
         {{"k", "0", std::string(GPS_ZERO) + ", PERMISSION: 1, REASON: TIMEOUT", "k"}},
         "GPS never reads not supported"},
        {DEVICE_CHECK_HEADSET_BUTTONS,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) { check.isHeadsetVolumeUpPressed = true; },
         false,
         {{"k", "FAILED", "VOLUMEDOWN: FAILED, VOLUMEUP: PASSED", "k"}},
         {{"k", "FAILED", "VOLUMEDOWN: FAILED, VOLUMEUP: PASSED", "k"}},
         {{"k", "0", "VOLUMEDOWN: 0, VOLUMEUP: 1", "k"}},
         "passed needs both keys"},
        {DEVICE_CHECK_HEADSET_BUTTONS,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) {
             // With both flags set, the passed state stands. In the row above only volume up was
             // pressed, and the check fails although its state is passed. The notes name volume
             // down first, with words in the two text formats and digits in the JSON.
             check.isHeadsetVolumeUpPressed = true;
             check.isHeadsetVolumeDownPressed = true;
         },
         false,
         {{"k", "PASSED", "VOLUMEDOWN: PASSED, VOLUMEUP: PASSED", "k"}},
         {{"k", "PASSED", "VOLUMEDOWN: PASSED, VOLUMEUP: PASSED", "k"}},
         {{"k", "1", "VOLUMEDOWN: 1, VOLUMEUP: 1", "k"}},
         "both keys"},
        {DEVICE_CHECK_HEADSET_BUTTONS,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         [](DeviceCheckObject& check) {
             // The pressed flags are set on purpose: they would give a note listing both keys if
             // the headset rule applied. The empty note shows that a check in the not supported
             // state is handled before that rule.
             check.isNotSupported = true;
             check.isHeadsetVolumeUpPressed = true;
             check.isHeadsetVolumeDownPressed = true;
         },
         true,
         {{"k", "NOTSUPPORTED", "", "k"}},
         {{"k", "NOTSUPPORTED", "", "k"}},
         {{"k", "2", "", "k"}},
         "unsupported keys follow the common rule"},
        {DEVICE_CHECK_APPEARANCE,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) {
             // The outcome strings the answers together in option order, so the second of three
             // gives "010". The state has no influence, as the next row shows with a failed one.
             check.options = {"Scratched", "Dented", "Clean"};
             check.optionAnswers = {false, true, false};
         },
         false,
         {{"k", "010", "Scratched: 0, Dented: 1, Clean: 0", "k"}},
         {{"k", "010", "Scratched: 0, Dented: 1, Clean: 0", "k"}},
         {{"k", "010", "Scratched: 0, Dented: 1, Clean: 0", "k"}},
         "the answer digits"},
        {DEVICE_CHECK_APPEARANCE,
         DEVICE_CHECK_STATE_FAILED,
         [](DeviceCheckObject& check) {
             check.options = {"A", "B"};
             // One answer for two options. The outcome has a digit per answer and is just "1",
             // while the note runs over the options and fills the gap with 0. Reading the answers
             // by option index without a length check would run past the end here.
             check.optionAnswers = {true};
         },
         false,
         {{"k", "1", "A: 1, B: 0", "k"}},
         {{"k", "1", "A: 1, B: 0", "k"}},
         {{"k", "1", "A: 1, B: 0", "k"}},
         "an option without an answer is not chosen"},
        {DEVICE_CHECK_APPEARANCE,
         DEVICE_CHECK_STATE_NOT_SUPPORTED,
         notSupported,
         true,
         {{"k", "", "", "k"}},
         {{"k", "", "", "k"}},
         {{"k", "", "", "k"}},
         "no options: empty digits, never not supported"},
        {DEVICE_CHECK_CAMERA,
         DEVICE_CHECK_STATE_FAILED,
         [](DeviceCheckObject& check) {
             // A camera id makes this a listed camera, which gives a single entry judged by its
             // state. The test report writes the reasons as digits although its outcome is a word,
             // unlike the headset note, which uses words there.
             check.cameraId = "1";
             check.cameraOptions = {"Blurry", "Dark"};
             check.cameraOptionAnswers = {true, false};
         },
         false,
         {{"k", "FAILED", "Blurry: PASSED, Dark: FAILED", "k"}},
         {{"k", "FAILED", "Blurry: 1, Dark: 0", "k"}},
         {{"k", "0", "Blurry: 1, Dark: 0", "k"}},
         "a listed camera with its reasons"},
        {DEVICE_CHECK_CAMERA,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) { check.cameraId = "0"; },
         false,
         {{"k", "PASSED", "", "k"}},
         {{"k", "PASSED", "", "k"}},
         {{"k", "1", "", "k"}},
         "a listed camera without reasons"},
        {DEVICE_CHECK_CAMERA,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) {
             // The id stays unset, so the device type alone must be enough to treat the check as a
             // listed camera. Otherwise it would fall under the rule for wanted cameras and, with
             // none wanted, give no entry.
             check.cameraDeviceType = "AVCaptureDeviceTypeBuiltInUltraWideCamera";
             check.cameraOptions = {"Blurry"};
             check.cameraOptionAnswers = {false};
         },
         false,
         {{"k", "PASSED", "Blurry: FAILED", "k"}},
         {{"k", "PASSED", "Blurry: 0", "k"}},
         {{"k", "1", "Blurry: 0", "k"}},
         "a listed camera that the platform gave no id"},
        {DEVICE_CHECK_CAMERA,
         DEVICE_CHECK_STATE_PASSED,
         [](DeviceCheckObject& check) {
             // Each wanted flag brings one entry, in the order combined, front, rear. The combined
             // one needs both photos and fails here because just the front one passed, although
             // the state is passed. Its description key is the check's own "k", while the other
             // two use their own keys.
             check.isBothCamerasWanted = true;
             check.isFrontCameraWanted = true;
             check.isRearCameraWanted = true;
             check.bothCamerasKey = "camera";
             check.frontCameraKey = "camfront";
             check.rearCameraKey = "camrear";
             check.isFrontCameraPassed = true;
         },
         false,
         {{"camera", "FAILED", "CAMFRONT: PASSED, CAMREAR: FAILED", "k"},
          {"camfront", "PASSED", "", "camfront"},
          {"camrear", "FAILED", "", "camrear"}},
         {{"camera", "FAILED", "CAMFRONT: PASSED, CAMREAR: FAILED", "k"},
          {"camfront", "PASSED", "", "camfront"},
          {"camrear", "FAILED", "", "camrear"}},
         {{"camera", "0", "CAMFRONT: 1, CAMREAR: 0", "k"},
          {"camfront", "1", "", "camfront"},
          {"camrear", "0", "", "camrear"}},
         "three camera entries, judged by the flags and not the state"},
        {DEVICE_CHECK_CAMERA,
         DEVICE_CHECK_STATE_FAILED,
         [](DeviceCheckObject& check) {
             // With only the rear camera wanted there is neither a combined nor a front entry. The
             // state is failed, yet the entry passes, because the rear flag decides.
             check.isRearCameraWanted = true;
             check.rearCameraKey = "camrear";
             check.isRearCameraPassed = true;
         },
         false,
         {{"camrear", "PASSED", "", "camrear"}},
         {{"camrear", "PASSED", "", "camrear"}},
         {{"camrear", "1", "", "camrear"}},
         "the rear entry alone"},
        {DEVICE_CHECK_CAMERA,
         DEVICE_CHECK_STATE_PASSED,
         nothing,
         false,
         {},
         {},
         {},
         "a camera check with nothing wanted"},
        {DEVICE_CHECK_PLACEDOWN,
         DEVICE_CHECK_STATE_PASSED,
         nothing,
         true,
         {},
         {},
         {},
         "place-down is never written"},
        {DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID,
         DEVICE_CHECK_STATE_PASSED,
         nothing,
         true,
         {},
         {},
         {},
         "the start check"},
        {DEVICE_CHECK_COMPLETE,
         DEVICE_CHECK_STATE_PASSED,
         nothing,
         true,
         {},
         {},
         {},
         "the completion marker"},
        {DEVICE_CHECK_NONE,
         DEVICE_CHECK_STATE_PASSED,
         nothing,
         true,
         {},
         {},
         {},
         "a key that names no check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh list per row, so entries can't carry over from the row before.
        CheckList checks;
        c.prepare(*addCheck(checks, c.type, "k", c.state));
        // The three formats are built in turn from the same check, so this also relies on a build
        // leaving the check unchanged for the next.
        EXPECT_EQ(getResultEntries(checks, ResultFormat::RESULT_TEXT, c.isWriteAll), c.text);
        EXPECT_EQ(getResultEntries(checks, ResultFormat::TEST_REPORT, c.isWriteAll), c.report);
        EXPECT_EQ(getResultEntries(checks, ResultFormat::RESULT_JSON, c.isWriteAll), c.json);
    }
}

TEST_F(ResultLinesTest, PermissionIsAskedWhenTheTextIsBuilt) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS, "gps", DEVICE_CHECK_STATE_FAILED);
    // Turned off only after the check was added and had failed, so PERMISSION: 0 can come only
    // from a look at the phone while the entries are built, not from a value stored in the check.
    phone->getProfile().isGPSLocationEnabled = false;

    const std::vector<ResultEntry> entries =
        getResultEntries(checks, ResultFormat::RESULT_TEXT, false);

    // Guards the index below: without an entry, entries[0] would be undefined behaviour instead of
    // a failed test.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].detail, std::string(GPS_ZERO) + ", PERMISSION: 0, REASON: TIMEOUT");
}

// The start check and the marker surround the three others, so the result also shows that they
// leave no empty entries behind. The states are mixed because the outcome must not affect the
// order.
TEST_F(ResultLinesTest, EntriesKeepTheOrderOfTheList) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, "GPS_BLUETOOTH_TOUCH_ID");
    addCheck(checks, DEVICE_CHECK_WIFI, "wifi", DEVICE_CHECK_STATE_PASSED);
    addCheck(checks, DEVICE_CHECK_PROXIMITY, "proximity", DEVICE_CHECK_STATE_FAILED);
    addCheck(checks, DEVICE_CHECK_SPEAKER, "speaker", DEVICE_CHECK_STATE_PASSED);
    addCheck(checks, DEVICE_CHECK_COMPLETE, "COMPLETE", DEVICE_CHECK_STATE_PASSED);

    std::vector<std::string> keys;
    for (const ResultEntry& entry : getResultEntries(checks, ResultFormat::RESULT_TEXT, false)) {
        keys.push_back(entry.key);
    }

    EXPECT_EQ(keys, (std::vector<std::string>{"wifi", "proximity", "speaker"}));
}

}  // namespace
