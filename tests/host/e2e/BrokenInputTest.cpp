/*
 * Gives the host input that it cannot use and checks that it says what is wrong instead of failing
 * silently. A broken device profile ends the run during set-up, while a request without checks
 * lets the app start and idle until its time is up, so the two suites expect different exit codes.
 * Both go through the station fixture, whose result service must have received nothing in these
 * cases. A profile member with an unknown name is the mild case: it costs a warning and the test
 * goes on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/e2e/StationFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ENDED = 0;
constexpr int EXIT_SET_UP_FAILED = 1;
constexpr int EXIT_NOT_ENDED = 3;

// A profile that the host cannot use stops the run before the app starts and says where the
// profile breaks.
struct ProfileCase {
    // Used by NameOfCase for the test's name, so it must be unique within the suite.
    const char* name;
    const char* text;
    // The part of the message that follows the profile's path and a colon.
    const char* message;
};

// Also serves the plain TEST_F tests below. Those have no parameter, so they must not call
// GetParam.
class BrokenProfileTest : public test::StationFixture,
                          public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(BrokenProfileTest, SaysWhereTheProfileBreaks) {
    const ProfileCase& c = GetParam();
    const fs::path profile = getRoot() / "phone.json";
    // Binary mode keeps the line ends as written, which the line and column numbers in the
    // messages depend on.
    std::ofstream(profile, std::ios::binary) << c.text;
    // The request is a good one, so the profile alone can be what stops the run.
    writeShared("testList.txt", "proximity;");
    const test::ProgramRun run = runHost({"--device", profile.string()});
    EXPECT_EQ(run.exitCode, EXIT_SET_UP_FAILED) << run.err;
    EXPECT_NE(run.err.find("cannot read the device profile " + profile.string() + ": " + c.message),
              std::string::npos)
        << run.err;
    // The run must stop before any result is posted.
    EXPECT_TRUE(service.getReceived().empty());
    EXPECT_TRUE(fs::is_empty(getRoot() / "temporary"));
}

// The first two texts are not JSON at all and are reported by line and column; the later ones
// parse and are reported by what is wrong with the value. Positions in lists count from 0, so the
// 3 in [{}, 3] is "cameras"[1]. The pressure of 1e39 fits a double but lies above the largest
// float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Profiles, BrokenProfileTest,
    ::testing::Values(
        ProfileCase{"NotJson", "{\n  \"isCharging\": true,\n  oops\n}",
                    "line 3, column 3: Missing a name for object member"},
        ProfileCase{"Empty", "", "line 1, column 1: The document is empty"},
        ProfileCase{"NotAnObject", "[true]", "the profile must be a JSON object"},
        ProfileCase{"FlagOfTheWrongType", R"({"isCharging": "yes"})",
                    R"("isCharging" must be true or false)"},
        ProfileCase{"TextOfTheWrongType", R"({"deviceName": 7})", R"("deviceName" must be a text)"},
        ProfileCase{"CameraThatIsANumber", R"({"cameras": [{}, 3]})",
                    R"("cameras"[1] must be an object or the text of one)"},
        ProfileCase{"ReadingOutOfRange", R"({"sensors": {"pressure": 1e39}})",
                    R"("sensors"."pressure" must be a number a float can hold)"},
        ProfileCase{"UnknownReading", R"({"sensors": {"pressur": 1000}})",
                    R"("sensors" has no reading "pressur")"},
        ProfileCase{
            "UnknownKey", R"({"stuckKeys": ["volumeUp", "menu"]})",
            R"("stuckKeys" must be a list of the keys "volumeUp", "volumeDown", "home", "power")"},
        ProfileCase{"UnknownPickerAnswer", R"({"pickerAnswer": "none"})",
                    R"("pickerAnswer" must be "photo", "shortBuffer" or "cancel")"},
        ProfileCase{"PhotoSizeThatIsAText", R"({"photoSize": "64x48"})",
                    R"("photoSize" must be a list of a width and a height from 0 to 4096)"},
        ProfileCase{"CameraFramesThatAreAFlag", R"({"cameraFrames": true})",
                    R"("cameraFrames" must be "lit", "dark" or "flat")"},
        ProfileCase{"ToneOffsetThatIsAText", R"({"heardToneOffset": "+300 Hz"})",
                    R"("heardToneOffset" must be a number a float can hold)"},
        ProfileCase{"MotorFlagThatIsANumber", R"({"isVibrationMotorDead": 1})",
                    R"("isVibrationMotorDead" must be true or false)"},
        ProfileCase{"UnknownHeadsetKeys", R"({"headsetKeys": "missing"})",
                    R"("headsetKeys" must be "working", "stuck" or "absent")"},
        ProfileCase{"UnknownAnswer", R"({"user": {"glass": "maybe"}})",
                    R"("user"."glass" must be "pass", "fail" or "none")"},
        ProfileCase{"AnswersThatAreNotAnObject", R"({"user": ["glass"]})",
                    R"("user" must be an object of answers by check key)"}),
    test::NameOfCase());

// No file is written here, so the reason has to come from the system and not from the parser.
TEST_F(BrokenProfileTest, AMissingProfileNamesTheSystemsReason) {
    const fs::path profile = getRoot() / "missing.json";
    const test::ProgramRun run = runHost({"--device", profile.string()});
    EXPECT_EQ(run.exitCode, EXIT_SET_UP_FAILED);
    EXPECT_NE(run.err.find("cannot read the device profile " + profile.string() +
                           ": No such file or directory"),
              std::string::npos)
        << run.err;
}

// A misspelt name at the top level is only warned about and the run ends normally, whereas a
// misspelt reading inside "sensors" stops it, as the UnknownReading case shows.
TEST_F(BrokenProfileTest, AMemberOfNoFieldIsReadPastWithAWarning) {
    const fs::path profile = getRoot() / "phone.json";
    std::ofstream(profile) << R"({"isChargin": true})";
    writeShared("testList.txt", "proximity;");
    const test::ProgramRun run = runHost({"--device", profile.string()});
    EXPECT_EQ(run.exitCode, EXIT_ENDED) << run.err;
    EXPECT_NE(run.err.find("has no member \"isChargin\"; it is read past"), std::string::npos)
        << run.err;
}

// A request that gives the app no checks leaves the dashboard idle; the host says why.
struct RequestCase {
    const char* name;
    // Null when no request is to be written at all.
    const char* file;
    std::string text;
};

class BrokenRequestTest : public test::StationFixture,
                          public ::testing::WithParamInterface<RequestCase> {};

TEST_P(BrokenRequestTest, SaysThatTheRequestGaveNoChecks) {
    const RequestCase& c = GetParam();
    // The guard is needed because writeShared takes a std::string, which must not be made from a
    // null pointer.
    if (c.file) {
        writeShared(c.file, c.text);
    }
    // Nothing ever ends an idle dashboard, so the run uses up its whole limit; a short one is
    // enough.
    const test::ProgramRun run = runHost({"--seconds", "60"});
    EXPECT_EQ(run.exitCode, EXIT_NOT_ENDED) << run.err;
    EXPECT_NE(run.err.find("no test started: the app found no checks in a request of " +
                           getShared().string()),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(service.getReceived().empty());
}

// Each request fails in its own way: there is no file, the JSON does not parse, the list is a
// number instead of an array, or the text has a key without the semicolon that closes an entry.
INSTANTIATE_TEST_SUITE_P(
    Requests, BrokenRequestTest,
    ::testing::Values(RequestCase{"NoRequest", nullptr, ""},
                      RequestCase{"JsonThatDoesNotParse", "request.json", "{ not json"},
                      RequestCase{"FunctionListOfNothing", "functionList.json",
                                  R"({"list_func": 3})"},
                      RequestCase{"TextWithoutEntries", "testList.txt", "gps"}),
    test::NameOfCase());

}  // namespace
