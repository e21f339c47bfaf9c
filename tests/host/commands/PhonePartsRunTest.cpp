#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/commands/ProgramRun.h"

#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ENDED = 0;

// One check on a phone whose part answers as `phone` says, and the verdict that the check's
// screen, or outside guided mode the main screen, reaches.
struct PartCase {
    const char* name;
    // Members of the profile besides the phone's cameras and microphone.
    const char* phone;
    // The request's one entry, with a time limit of 10 s.
    const char* entry;
    const char* key;
    const char* verdict;
    // What the run shows of the part's answer; empty for nothing to look for.
    const char* shown = "";
    bool isGuided = true;
};

void PrintTo(const PartCase& part, std::ostream* out) {
    *out << part.name;
}

// One wide-angle camera at the front, key "CAMWIDEANGLEFRONT", and one microphone at the bottom,
// key "MICBOTTOM".
constexpr const char* PHONE_PARTS = R"(
  "cameras": [
    {"deviceType": "AVCaptureDeviceTypeBuiltInWideAngleCamera", "position": "2", "uniqueID": "1"}
  ],
  "microphones": [{"orientation": "Bottom", "dataSourceID": "1"}],
  "sensors": {"accelerationX": 0.1, "accelerationY": 0.2, "accelerationZ": 9.8})";

// The user leaves these checks to the phone.
constexpr const char* NO_ANSWER = R"("user": {"flash": "none", "vibration": "none"})";

const PartCase PART_CASES[] = {
    // The image picker.
    {"PhotoPassesTheSharedCamera", "", R"({"headerKey": "camera", "timeout": "10"})", "CAMERA",
     "PASSED"},
    {"PhotoWithoutASizeFailsTheSharedCamera", R"("photoSize": [0, 48])",
     R"({"headerKey": "camera", "timeout": "10"})", "CAMERA", "FAILED"},
    {"CancelledPickerFailsTheSharedCamera", R"("pickerAnswer": "cancel")",
     R"({"headerKey": "camera", "timeout": "10"})", "CAMERA", "FAILED"},
    {"LargePhotoPassesACameraThatTheUserJudges", R"("photoSize": [1280, 960])",
     R"({"headerKey": "cameras", "timeout": "10", "headerParams": ["manual"]})",
     "CAMWIDEANGLEFRONT", "PASSED", "taps Passed"},
    // The user gets no photo to judge from bytes that do not hold the whole picture.
    {"ShortBufferFailsACameraThatTheUserJudges", R"("pickerAnswer": "shortBuffer")",
     R"({"headerKey": "cameras", "timeout": "10", "headerParams": ["manual"]})",
     "CAMWIDEANGLEFRONT", "FAILED"},
    // The camera's frames, the flash off and on.
    {"LitFramesPassTheFlash", NO_ANSWER, R"({"headerKey": "flash", "timeout": "10"})", "flash",
     "PASSED"},
    {"FlatFramesFailTheFlash", R"("cameraFrames": "flat", "user": {"flash": "none"})",
     R"({"headerKey": "flash", "timeout": "10"})", "flash", "FAILED"},
    // A black off-frame leaves no baseline, however bright the torch makes the next one.
    {"DarkRoomFailsTheFlash", R"("cameraFrames": "dark", "user": {"flash": "none"})",
     R"({"headerKey": "flash", "timeout": "10"})", "flash", "FAILED"},
    {"FlatFramesFailTheInlineFlash", R"("cameraFrames": "flat")",
     R"({"headerKey": "flash", "timeout": "10"})", "flash", "FAILED", "", false},
    // The microphone's loop-back.
    {"HeardTonesPassTheMicrophone", "", R"({"headerKey": "microphone", "timeout": "10"})",
     "MICBOTTOM", "PASSED"},
    {"WrongToneFailsTheMicrophone", R"("heardToneOffset": 300)",
     R"({"headerKey": "microphone", "timeout": "10"})", "MICBOTTOM", "FAILED"},
    {"WrongToneFailsTheInlineMicrophone", R"("heardToneOffset": 300)",
     R"({"headerKey": "microphone", "timeout": "10"})", "MICBOTTOM", "FAILED", "", false},
    {"DeadMicrophoneFailsTheMicrophone", R"("isMicrophoneDead": true)",
     R"({"headerKey": "microphone", "timeout": "10"})", "MICBOTTOM", "FAILED"},
    // The accelerometer of a vibrating phone, by the maker's figures.
    {"VibratingPhonePassesVibration", NO_ANSWER, R"({"headerKey": "vibration", "timeout": "10"})",
     "vibration", "PASSED"},
    {"VibratingMotorolaPassesVibration",
     R"("deviceManufacturer": "motorola", "user": {"vibration": "none"})",
     R"({"headerKey": "vibration", "timeout": "10"})", "vibration", "PASSED"},
    {"VibratingXiaomiPassesVibration",
     R"("deviceManufacturer": "XIAOMI", "user": {"vibration": "none"})",
     R"({"headerKey": "vibration", "timeout": "10"})", "vibration", "PASSED"},
    {"VibratingPhonePassesTheInlineVibration", NO_ANSWER,
     R"({"headerKey": "vibration", "timeout": "10"})", "vibration", "PASSED", "", false},
    {"StillPhoneFailsVibration", R"("isVibrationMotorDead": true, "user": {"vibration": "none"})",
     R"({"headerKey": "vibration", "timeout": "10"})", "vibration", "FAILED"},
    {"StillPhoneFailsTheInlineVibration", R"("isVibrationMotorDead": true)",
     R"({"headerKey": "vibration", "timeout": "10"})", "vibration", "FAILED", "", false},
    // The headset's keys.
    {"HeadsetKeysPassTheHeadsetKeys", "", R"({"headerKey": "headsetbuttons", "timeout": "10"})",
     "headsetbuttons", "PASSED", "presses the headset's volume-up key"},
    {"HeadsetKeysPassTheInlineHeadsetKeys", "",
     R"({"headerKey": "headsetbuttons", "timeout": "10"})", "headsetbuttons", "PASSED",
     "presses the headset's volume-up key", false},
    {"StuckHeadsetKeysFailTheHeadsetKeys", R"("headsetKeys": "stuck")",
     R"({"headerKey": "headsetbuttons", "timeout": "10"})", "headsetbuttons", "FAILED",
     "presses the headset's volume-down key, but the key is stuck"},
    {"HeadsetWithoutKeysFailsTheHeadsetKeys", R"("headsetKeys": "absent")",
     R"({"headerKey": "headsetbuttons", "timeout": "10"})", "headsetbuttons", "FAILED",
     "looks for the headset's keys, but it has none"},
};

// The verdict of the run's line "   12.34 s  check   key   VERDICT", or an empty text.
std::string findVerdict(const std::string& out, const std::string& key) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        double time = 0;
        std::string unit;
        std::string kind;
        std::string checkKey;
        std::string verdict;
        if (words >> time >> unit >> kind >> checkKey >> verdict && unit == "s" &&
            kind == "check" && checkKey == key) {
            return verdict;
        }
    }
    return "";
}

class PhonePartsRunTest : public ::testing::TestWithParam<PartCase> {
protected:
    void SetUp() override {
        root = temporaryFolder.getPath();
        for (const char* folder : {"shared", "history", "temporary"}) {
            fs::create_directories(root / folder);
        }
    }

    test::TemporaryFolder temporaryFolder{"host-phone-parts"};
    fs::path root;
};

TEST_P(PhonePartsRunTest, TheCheckReachesTheVerdictOfThePartsAnswer) {
    const PartCase& c = GetParam();
    const std::string members = std::string(c.phone);
    std::ofstream(root / "phone.json")
        << "{" << members << (members.empty() ? "" : ",") << PHONE_PARTS << "\n}";
    // The headset keys are marked supported, as a station does.
    std::ofstream(root / "shared" / "request.json")
        << R"({"supported-features": ["headsetbuttons"], "requests": [)" << c.entry << "]}";
    std::vector<std::string> arguments = {"run",       "--external",
                                          "--device",  (root / "phone.json").string(),
                                          "--shared",  (root / "shared").string(),
                                          "--history", (root / "history").string()};
    if (!c.isGuided) {
        arguments.emplace_back("--no-guided");
    }
    const test::ProgramRun result = test::runProgram(HOST_PROGRAM, arguments, root,
                                                     {"TMPDIR=" + (root / "temporary").string()});
    EXPECT_EQ(result.exitCode, EXIT_ENDED) << result.err;
    EXPECT_EQ(findVerdict(result.out, c.key), c.verdict) << result.out;
    EXPECT_NE(result.out.find(c.shown), std::string::npos) << c.shown << "\n" << result.out;
}

INSTANTIATE_TEST_SUITE_P(Parts, PhonePartsRunTest, testing::ValuesIn(PART_CASES),
                         [](const testing::TestParamInfo<PartCase>& param) {
                             return param.param.name;
                         });

}  // namespace
