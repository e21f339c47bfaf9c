/*
 * Runs camera entries of a request through the fixture's dispatch and compares the checks that
 * come out. The entries camera, Camera_Manual, camfront and camrear meet in one shared check per
 * read, found again through a pointer that starts as null with every dispatch. The entry cameras
 * takes another path: it sends getCameras to the Java side and turns the usable descriptions of
 * the answer into checks of their own. A test of that path has to script the answer before it
 * dispatches, because the list counts when it is delivered inside the call.
 */
#include <climits>
#include <string>
#include <vector>

#include "tests/catalogue/factory/CatalogueFixture.h"

namespace {

using namespace std::string_literals;

// The shared camera check's judging and sides.
struct Shared {
    // The braces in sharedOf and in the tables fill these members by position, so swapping two of
    // the flags here would still compile and silently change what the rows mean.
    bool isManual = false;
    bool isFrontAutomatic = false;
    bool isRearAutomatic = false;
    bool isBothWanted = false;
    bool isFrontWanted = false;
    bool isRearWanted = false;
    std::string bothKey;
    std::string frontKey;
    std::string rearKey;
    // Compares all nine members, so a row also fails when an entry sets a flag or key that it
    // should have left alone.
    bool operator==(const Shared&) const = default;
};

// Copies the fields out in the order in which Shared declares them; the pointer must not be null.
Shared sharedOf(const DeviceCheckObject* check) {
    return {check->isCameraManual,      check->isFrontCameraAutomatic, check->isRearCameraAutomatic,
            check->isBothCamerasWanted, check->isFrontCameraWanted,    check->isRearCameraWanted,
            check->bothCamerasKey,      check->frontCameraKey,         check->rearCameraKey};
}

// GoogleTest prints a failed comparison through this operator. The three wanted flags follow each
// other without a gap: "wanted 101" means both and rear.
std::ostream& operator<<(std::ostream& out, const Shared& s) {
    return out << "manual " << s.isManual << ", front auto " << s.isFrontAutomatic << ", rear auto "
               << s.isRearAutomatic << ", wanted " << s.isBothWanted << s.isFrontWanted
               << s.isRearWanted << ", keys [" << s.bothKey << "] [" << s.frontKey << "] ["
               << s.rearKey << "]";
}

// Being a plain pointer, it can be appended to a raw literal only when that literal is a
// std::string, hence the s suffix where descriptions are put together.
constexpr const char* WIDE = "AVCaptureDeviceTypeBuiltInWideAngleCamera";

// Takes the members without their braces, for example "deviceType":"x", and makes a JSON object of
// them.
std::string describeCamera(const std::string& members) {
    return "{" + members + "}";
}

class CameraSetupTest : public CatalogueFixture {};

// The first part after camera judges both sides, a second part the front and a third the rear. In
// camera:manual::auto the empty second part leaves the front not automatic, while auto in third
// place sets the rear.
TEST_F(CameraSetupTest, SharedCameraEntriesMakeOneCheckThatGathersTheirOptions) {
    struct Case {
        std::string entries;
        Shared expected;
    };
    // Among repeated camera entries manual wins in either order and clears the automatic flags,
    // while the key is the one written last. For camfront and camrear an option sets isManual and
    // judges its own side, where words other than manual, such as x, count as automatic.
    const Case cases[] = {
        {"camera;", {false, false, false, true, false, false, "camera", "", ""}},
        {"Camera_Manual;", {false, false, false, true, false, false, "Camera_Manual", "", ""}},
        {"camera:;", {false, true, true, true, false, false, "camera", "", ""}},
        {"camera:auto;", {false, true, true, true, false, false, "camera", "", ""}},
        {"camera:MANUAL;", {true, false, false, true, false, false, "camera", "", ""}},
        {"camera:manual:auto;", {true, true, false, true, false, false, "camera", "", ""}},
        {"camera:manual::auto;", {true, false, true, true, false, false, "camera", "", ""}},
        {"camera:manual:manual:auto;", {true, false, true, true, false, false, "camera", "", ""}},
        {"camera:manual;CAMERA:auto;", {true, false, false, true, false, false, "CAMERA", "", ""}},
        {"camera:auto;camera:manual;", {true, false, false, true, false, false, "camera", "", ""}},
        {"camfront;", {false, false, false, false, true, false, "", "camfront", ""}},
        {"camfront:auto;", {true, true, false, false, true, false, "", "camfront", ""}},
        {"CamFront:manual;camrear:x;",
         {true, false, true, false, true, true, "", "CamFront", "camrear"}},
        {"camrear;", {false, false, false, false, false, true, "", "", "camrear"}},
        {"camera;camfront;camrear;",
         {false, false, false, true, true, true, "camera", "camfront", "camrear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const CheckList checks = dispatchText(c.entries);
        // Asserted rather than expected, since front() needs an element. A failure here ends the
        // whole test, not just this row.
        ASSERT_EQ(checks.size(), 1u);
        const DeviceCheckObject* check = checks.front();
        EXPECT_EQ(check->type, DEVICE_CHECK_CAMERA);
        // The check's own key is fixed; the spelling of the request survives in bothKey, frontKey
        // and rearKey.
        EXPECT_EQ(check->key, "CAMERA");
        EXPECT_EQ(check->title, "camera");
        // These entries name no seconds. That cameraSeconds is 60 too shows that 60 was passed on,
        // because a passed 0 would stay 0 there.
        EXPECT_EQ(check->seconds, 60);
        EXPECT_EQ(check->cameraSeconds, 60);
        EXPECT_TRUE(check->cameraId.empty());
        EXPECT_EQ(sharedOf(check), c.expected);
    }
    // Asked after the loop, so it covers all rows: shared entries never request the camera list.
    EXPECT_EQ(countCalls("getCameras"), 0);
}

TEST_F(CameraSetupTest, SharedCameraReadsJsonPartsAndTakesItsLimitsFromTheFirstEntry) {
    const CheckList first = dispatch({jsonEntry("camera", {"manual", "auto", "manual"})});
    ASSERT_EQ(first.size(), 1u);
    // The parts manual, auto, manual give a manual check with an automatic front and a rear that
    // is not. The outer parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(sharedOf(first.front()),
              (Shared{true, true, false, true, false, false, "camera", "", ""}));
    // The shared check is made with the 0 of the first entry, which becomes 60 in seconds and
    // stays 0 in cameraSeconds. The 90 of camfront arrives when the check already exists and
    // changes neither.
    const CheckList timed = dispatch({jsonEntry("camera", {}, 0), jsonEntry("camfront", {}, 90)});
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_EQ(timed.front()->seconds, 60);
    EXPECT_EQ(timed.front()->cameraSeconds, 0);
}

TEST_F(CameraSetupTest, SharedCameraStandsWhereItsFirstEntryStandsAndEachReadMakesItsOwn) {
    // The check takes the place of camrear at index 1; camfront later adds its wish to it and
    // appends nothing after lcd.
    const CheckList checks = dispatchText("gps;camrear;lcd;camfront;");
    EXPECT_EQ(keysOf(checks), (Texts{"gps", "CAMERA", "lcd"}));
    const CheckList again = dispatchText("camera;");
    ASSERT_EQ(again.size(), 1u);
    // The first list is still alive here, so equal addresses could only mean that the check was
    // reused.
    EXPECT_NE(again.front(), checks[1]);
    // The wish for the rear camera came from the first read and must not leak into the second.
    EXPECT_FALSE(again.front()->isRearCameraWanted);
}

TEST_F(CameraSetupTest, PickerModeOfTheCameraListEntry) {
    struct Case {
        std::string entry;
        bool isManual;
        int seconds;
        Texts reasons;
    };
    // After semi the next part is read as the seconds and the rest become reasons; -1 means that
    // no number was given. Fractions are cut (7.9 gives 7), text without a number gives 0, and
    // values beyond int stop at its ends, as 3e9 does at INT_MAX. A negative number is stored as
    // the seconds and also stays in the reasons.
    const Case cases[] = {
        {"cameras;", false, -1, {}},
        {"cameras:;", false, -1, {}},
        {"cameras:manual:Blurry:Dark;", true, -1, {"Blurry", "Dark"}},
        {"Cameras:MANUAL;", true, -1, {}},
        {"cameras:auto:Blurry;", false, -1, {"Blurry"}},
        {"cameras::Blurry;", false, -1, {"Blurry"}},
        {"cameras:semi;", true, -1, {}},
        {"cameras:semi:5:Blurry;", true, 5, {"Blurry"}},
        {"cameras:semi:7.9;", true, 7, {}},
        {"cameras:semi:abc:Blurry;", true, 0, {"Blurry"}},
        {"cameras:semi:-3:Blurry;", true, -3, {"-3", "Blurry"}},
        {"cameras:semi:nan:Blurry;", true, 0, {"Blurry"}},
        {"cameras:semi:1e999:Blurry;", true, INT_MAX, {"Blurry"}},
        {"cameras:semi:-1e999;", true, INT_MIN, {"-1e999"}},
        {"cameras:semi:3e9;", true, INT_MAX, {}},
    };
    // Two cameras are listed so that the options can be seen on more than one check and the lists
    // compared for sharing.
    answerCameras({describeCamera(R"("deviceType":")"s + WIDE + R"(","position":"1")"),
                   describeCamera(R"("deviceType":")"s + WIDE + R"(","position":"2")")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const CheckList checks = dispatchText(c.entry);
        ASSERT_EQ(checks.size(), 2u);
        for (const DeviceCheckObject* check : checks) {
            EXPECT_EQ(check->isPickerManual, c.isManual);
            EXPECT_EQ(check->pickerSeconds, c.seconds);
            EXPECT_EQ(check->cameraOptions, c.reasons);
            // The answers run parallel to the reasons: one false for each, and an empty list when
            // there are none.
            EXPECT_EQ(check->cameraOptionAnswers, std::vector<bool>(c.reasons.size(), false));
            // The picker's mode has a flag of its own, so cameras:manual must leave the shared
            // camera's flags untouched.
            EXPECT_FALSE(check->isCameraManual);
            EXPECT_FALSE(check->isBothCamerasWanted);
        }
        // Each check keeps lists of its own.
        checks[0]->cameraOptionAnswers.assign(checks[0]->cameraOptionAnswers.size(), true);
        // With Blurry and Dark the first check now holds two true answers, and the second must
        // still hold two false ones.
        EXPECT_EQ(checks[1]->cameraOptionAnswers, std::vector<bool>(c.reasons.size(), false));
    }
}

TEST_F(CameraSetupTest, ReportedCamerasBecomeChecksOfTheirTypeSideAndNumber) {
    // One key gets a text, so the table shows both outcomes. The text is looked up without the
    // number: CAMWIDEANGLEREAR gives "Rear camera", and the 1 is appended after a blank.
    ASSERT_TRUE(LanguageManager::loadLanguageFromText(
        R"({"language":{"CAMWIDEANGLEREAR":{"en":"Rear camera"}}})", true));
    struct Case {
        std::string description;
        std::string key;
        std::string title;
        std::string cameraId;
        bool isFront;
        const char* reason;
    };
    // The side enters the key for wide-angle and unknown types, not for the other three. The index
    // is read as a number, so "01" gives 1 and "0" still counts, while an empty one adds nothing.
    // A position of " 2" is read as front despite its blank.
    const Case cases[] = {
        {R"({"deviceType":")"s + WIDE + R"(","position":"1","uniqueID":"0","index":"1"})",
         "CAMWIDEANGLEREAR1", "Rear camera 1", "0", false, "a numbered rear camera"},
        {R"({"deviceType":")"s + WIDE + R"(","position":" 2","uniqueID":"1","index":"01"})",
         "CAMWIDEANGLEFRONT1", "CAMWIDEANGLEFRONT 1", "1", true, "a leading zero"},
        {R"({"deviceType":"Mystery","position":"2","index":"0"})", "CAMWIDEANGLEFRONT0",
         "CAMWIDEANGLEFRONT 0", "", true, "an unknown type facing the user"},
        {R"({"deviceType":"AVCaptureDeviceTypeBuiltInTelephotoCamera","position":"2"})",
         "CAMTELEPHOTO", "CAMTELEPHOTO", "", true, "telephoto ignores the side for its key"},
        {R"({"deviceType":"AVCaptureDeviceTypeBuiltInUltraWideCamera","index":""})", "CAMULTRAWIDE",
         "CAMULTRAWIDE", "", false, "an empty index"},
        {R"({"deviceType":"AVCaptureDeviceTypeBuiltInTrueDepthCamera","position":2})",
         "CAMTRUEDEPTH", "CAMTRUEDEPTH", "", false, "a number position is no position"},
        {R"({"deviceType":")"s + WIDE + R"(","uniqueID":5,"index":7})", "CAMWIDEANGLEREAR",
         "CAMWIDEANGLEREAR", "", false, "members of another type count as absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        answerCameras({c.description});
        // The entry's 45 seconds reach the checks made from the list, but its title does not.
        const CheckList checks = dispatch({jsonEntry("cameras", {}, 45, "unused title")});
        ASSERT_EQ(checks.size(), 1u);
        const DeviceCheckObject* check = checks.front();
        EXPECT_EQ(check->type, DEVICE_CHECK_CAMERA);
        EXPECT_EQ(check->key, c.key);
        EXPECT_EQ(check->title, c.title);
        EXPECT_EQ(check->cameraId, c.cameraId);
        EXPECT_EQ(check->isFrontCamera, c.isFront);
        EXPECT_EQ(check->seconds, 45);
        EXPECT_EQ(check->cameraSeconds, 45);
    }
}

TEST_F(CameraSetupTest, UnusableDescriptionsAreSkippedAndTheRestKeepTheirOrder) {
    // Four of these descriptions are usable. The s suffix on the one with \0 keeps the bytes
    // behind the NUL, without which it would be a valid object. The 50000 nested brackets must be
    // refused without exhausting the stack.
    answerCameras({
        R"({"deviceType":"AVCaptureDeviceTypeBuiltInTelephotoCamera"})",
        "not json",
        R"({"position":"2"})",
        R"({"deviceType":7})",
        R"(["deviceType"])",
        R"({"deviceType":"x"} {})",
        "{\"deviceType\":\"x\"}\0{"s,
        std::string(50000, '[') + std::string(50000, ']'),
        R"({"deviceType":"AVCaptureDeviceTypeBuiltInUltraWideCamera"})",
        R"({"deviceType":"Same"})",
        R"({"deviceType":"Same"})",
    });
    const CheckList checks = dispatchText("gps;cameras;lcd;");
    // Equal descriptions are not merged: both cameras of type Same give a check, with equal keys
    // because neither has an index.
    EXPECT_EQ(keysOf(checks), (Texts{"gps", "CAMTELEPHOTO", "CAMULTRAWIDE", "CAMWIDEANGLEREAR",
                                     "CAMWIDEANGLEREAR", "lcd"}));
    // The key falls back to the wide-angle one, yet the reported type is kept as it came.
    EXPECT_EQ(checks[3]->cameraDeviceType, "Same");
}

TEST_F(CameraSetupTest, AnswerAfterTheRequestIsDropped) {
    // No answer is scripted, so the request goes out once and dispatch returns without a camera
    // check.
    const CheckList checks = dispatchText("cameras;");
    EXPECT_TRUE(checks.empty());
    EXPECT_EQ(countCalls("getCameras"), 1);
    // By now dispatch has returned its list. The late answer must find no request waiting for it
    // and leave that list empty.
    NativeUtils::didFinishGetCameras({describeCamera(R"("deviceType":")"s + WIDE + "\"")});
    EXPECT_TRUE(checks.empty());
}

}  // namespace
