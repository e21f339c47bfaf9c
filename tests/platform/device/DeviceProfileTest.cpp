/*
 * Checks how JSON text becomes a device profile. Reading is lenient: a member of the wrong type or
 * out of range keeps its default, and text that is not one whole object gives no profile at all. A
 * separate fault finder looks at the same text strictly and puts the problem into words. Loading
 * from a file adds one step, which resolves relative folders against the place of the profile.
 */
#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace device {
namespace {

// Covers each kind of member with a usable value, plus unusable entries inside a list and a group,
// which must not spoil their neighbours.
TEST(DeviceProfileTest, MembersOfTheRightTypeReplaceTheDefaults) {
    const std::optional<DeviceProfile> profile = readDeviceProfile(R"({
        "isCharging": true,
        "hasHomeButton": false,
        "isMotionNotSupported": true,
        "appName": "Checker",
        "sharedFolder": "/srv/shared",
        "cameras": [{"id": "0", "type": "rear"}, "{\"id\":\"1\"}", 7, null],
        "microphones": [],
        "sensors": {"latitude": 52.5, "heading": 90, "pressure": "high"}
    })");
    ASSERT_TRUE(profile);
    EXPECT_TRUE(profile->isCharging);
    EXPECT_FALSE(profile->hasHomeButton);
    EXPECT_TRUE(profile->isMotionNotSupported);
    EXPECT_EQ(profile->appName, "Checker");
    EXPECT_EQ(profile->sharedFolder, "/srv/shared");
    // Cameras are kept as JSON text. An object is written back without spaces, a string is taken
    // as the text it holds, and the number and the null are dropped, so four entries give two.
    EXPECT_EQ(profile->cameras,
              (std::vector<std::string>{R"({"id":"0","type":"rear"})", R"({"id":"1"})"}));
    EXPECT_TRUE(profile->microphones.empty());
    EXPECT_FLOAT_EQ(profile->sensors.latitude, 52.5f);
    EXPECT_FLOAT_EQ(profile->sensors.heading, 90);
    EXPECT_EQ(profile->sensors.pressure, 0) << "a text is not a reading";
}

TEST(DeviceProfileTest, MembersOfTheWrongTypeKeepTheDefaults) {
    // Compared with a default profile instead of fixed values, so the test holds when a default
    // changes.
    const DeviceProfile defaults;
    const std::optional<DeviceProfile> profile = readDeviceProfile(R"({
        "isCharging": 1, "hasHomeButton": "false", "appName": 5, "cameras": {"id": "0"},
        "sensors": [1, 2]
    })");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->isCharging, defaults.isCharging);
    EXPECT_EQ(profile->hasHomeButton, defaults.hasHomeButton);
    EXPECT_EQ(profile->appName, defaults.appName);
    EXPECT_EQ(profile->cameras, defaults.cameras);
    EXPECT_EQ(profile->sensors.latitude, defaults.sensors.latitude);
}

TEST(DeviceProfileTest, AdsLoadUnlessTheProfileSaysTheyFail) {
    EXPECT_TRUE(readDeviceProfile("{}")->adsLoad);
    EXPECT_FALSE(readDeviceProfile(R"({"adsLoad": false})")->adsLoad);
    EXPECT_TRUE(readDeviceProfile(R"({"adsLoad": 0})")->adsLoad) << "a number is no flag";
}

// The largest float is about 3.4028e38: 3.4e38 fits and 1e39 does not. The range has to be checked
// before narrowing, since converting a double beyond it to float is undefined in C++.
TEST(DeviceProfileTest, ReadingsThatNoFloatHoldsKeepTheDefaults) {
    const std::optional<DeviceProfile> profile = readDeviceProfile(
        R"({"sensors": {"latitude": 1e39, "longitude": -1e39, "heading": 3.4e38}})");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->sensors.latitude, 0) << "beyond the float range";
    EXPECT_EQ(profile->sensors.longitude, 0);
    EXPECT_FLOAT_EQ(profile->sensors.heading, 3.4e38f) << "within it";
}

TEST(DeviceProfileTest, DeeplyNestedCamerasAreWrittenBackWhole) {
    // At 200000 levels, code that calls itself once per level would risk running out of stack, be
    // it in parsing, in writing back or in freeing the values.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const std::optional<DeviceProfile> profile =
        readDeviceProfile(R"({"cameras": [{"id": "0", "lenses": )" + deep + "}]}");
    ASSERT_TRUE(profile);
    // The nested lists return unchanged, while the spaces after the colons are gone because the
    // camera is written anew.
    EXPECT_EQ(profile->cameras, std::vector<std::string>{R"({"id":"0","lenses":)" + deep + "}"});
}

// The photo size takes both ends of its range here, 0 and 4096, so the limits themselves are
// allowed. Named answers are matched to enum values, and the tone offset may be negative.
TEST(DeviceProfileTest, ThePartsAnswerAsTheProfileSays) {
    const std::optional<DeviceProfile> profile = readDeviceProfile(R"({
        "pickerAnswer": "shortBuffer", "photoSize": [0, 4096], "cameraFrames": "flat",
        "heardToneOffset": -250.5, "headsetKeys": "absent", "isVibrationMotorDead": true
    })");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->pickerAnswer, PickerAnswer::SHORT_BUFFER);
    EXPECT_EQ(profile->photoWidth, 0);
    EXPECT_EQ(profile->photoHeight, MAX_PHOTO_SIDE);
    EXPECT_EQ(profile->cameraFrames, CameraFrames::FLAT);
    EXPECT_FLOAT_EQ(profile->heardToneOffset, -250.5f);
    EXPECT_EQ(profile->headsetKeys, HeadsetKeys::ABSENT);
    EXPECT_TRUE(profile->isVibrationMotorDead);
}

// Each wrong value keeps the healthy part, and the fault finder names the member.
TEST(DeviceProfileTest, PartAnswersOfTheWrongTypeKeepTheHealthyParts) {
    const DeviceProfile healthy;
    struct WrongPart {
        const char* text;
        const char* fault;
    };
    // The photo sizes go wrong in one way each: a side too few, one above the limit, one below
    // zero and one that is not whole. "Photo" shows that names are matched by case, and "300" that
    // a number inside a text is not converted.
    const WrongPart wrongParts[] = {
        {R"({"pickerAnswer": "Photo"})",
         R"("pickerAnswer" must be "photo", "shortBuffer" or "cancel")"},
        {R"({"photoSize": [64]})",
         R"("photoSize" must be a list of a width and a height from 0 to 4096)"},
        {R"({"photoSize": [64, 4097]})",
         R"("photoSize" must be a list of a width and a height from 0 to 4096)"},
        {R"({"photoSize": [-1, 48]})",
         R"("photoSize" must be a list of a width and a height from 0 to 4096)"},
        {R"({"photoSize": [6.5, 48]})",
         R"("photoSize" must be a list of a width and a height from 0 to 4096)"},
        {R"({"cameraFrames": 1})", R"("cameraFrames" must be "lit", "dark" or "flat")"},
        {R"({"heardToneOffset": "300"})", R"("heardToneOffset" must be a number a float can hold)"},
        {R"({"heardToneOffset": 1e39})", R"("heardToneOffset" must be a number a float can hold)"},
        {R"({"headsetKeys": ["stuck"]})",
         R"("headsetKeys" must be "working", "stuck" or "absent")"},
        {R"({"isVibrationMotorDead": "yes"})", R"("isVibrationMotorDead" must be true or false)"},
    };
    for (const WrongPart& wrong : wrongParts) {
        SCOPED_TRACE(wrong.text);
        std::vector<std::string> unknown;
        EXPECT_EQ(findProfileFault(wrong.text, unknown), wrong.fault);
        // The member names are known and just their values are wrong, so none may be listed as
        // unknown.
        EXPECT_TRUE(unknown.empty());
        const std::optional<DeviceProfile> profile = readDeviceProfile(wrong.text);
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->pickerAnswer, healthy.pickerAnswer);
        // Width and height stand or fall together: in [64, 4097] the 64 is in range, yet both
        // sides must keep their defaults.
        EXPECT_EQ(profile->photoWidth, healthy.photoWidth);
        EXPECT_EQ(profile->photoHeight, healthy.photoHeight);
        EXPECT_EQ(profile->cameraFrames, healthy.cameraFrames);
        EXPECT_EQ(profile->heardToneOffset, healthy.heardToneOffset);
        EXPECT_EQ(profile->headsetKeys, healthy.headsetKeys);
        EXPECT_EQ(profile->isVibrationMotorDead, healthy.isVibrationMotorDead);
    }
}

// Covers empty text, values of other kinds, an object that is never closed and a complete object
// with something after it. The last one shows that the reader must use up the whole text.
TEST(DeviceProfileTest, TextThatIsNotAnObjectGivesNoProfile) {
    for (const char* text : {"", "[]", "true", "{\"isCharging\": true", "{} trailing"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readDeviceProfile(text));
    }
}

TEST(DeviceProfileTest, FileFoldersAreRelativeToTheProfile) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("device_profile_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the profile is loaded.
    std::ofstream(folder / "phone.json")
        << R"({"sharedFolder": "shared", "historyFolder": "/abs/history"})";
    const std::optional<DeviceProfile> profile =
        loadDeviceProfile((folder / "phone.json").string());
    ASSERT_TRUE(profile);
    // The relative folder is joined to the one that holds phone.json, not to the working
    // directory, while an absolute path stays as written. A file that doesn't exist gives no
    // profile.
    EXPECT_EQ(profile->sharedFolder, (folder / "shared").string());
    EXPECT_EQ(profile->historyFolder, "/abs/history");
    EXPECT_FALSE(loadDeviceProfile((folder / "missing.json").string()));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace device
