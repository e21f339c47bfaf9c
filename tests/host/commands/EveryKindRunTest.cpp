#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/commands/ProgramRun.h"

#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ENDED = 0;

// A request of the station that names a check of every kind, each with 10 s. "lcd" gives the
// colour tiles in guided mode and the colour sequence otherwise; "cameras" gives one check per
// camera of the phone, "microphone" one per microphone; the call is placed by the screen
// ("advance"); the mute switch and the headset keys are marked supported.
constexpr const char* EVERY_KIND_REQUEST = R"({
  "supported-features": ["muteswitch", "headsetbuttons"],
  "requests": [
    {"headerKey": "gps", "timeout": "10"},
    {"headerKey": "bluetooth", "timeout": "10"},
    {"headerKey": "proximity", "timeout": "10"},
    {"headerKey": "motion", "timeout": "10"},
    {"headerKey": "accelerometer", "timeout": "10"},
    {"headerKey": "compass", "timeout": "10"},
    {"headerKey": "lcd2", "timeout": "10"},
    {"headerKey": "lcd", "timeout": "10"},
    {"headerKey": "lcd_screen", "timeout": "10"},
    {"headerKey": "digitizer", "timeout": "10"},
    {"headerKey": "volumeup", "timeout": "10"},
    {"headerKey": "volumedown", "timeout": "10"},
    {"headerKey": "muteswitch", "timeout": "10"},
    {"headerKey": "home", "timeout": "10"},
    {"headerKey": "power", "timeout": "10"},
    {"headerKey": "flash", "timeout": "10", "headerParams": ["auto"]},
    {"headerKey": "vibration", "timeout": "10", "headerParams": ["auto"]},
    {"headerKey": "call", "timeout": "10", "headerParams": ["+15551234", "advance"]},
    {"headerKey": "speaker", "timeout": "10"},
    {"headerKey": "microphone", "timeout": "10"},
    {"headerKey": "headsetbuttons", "timeout": "10"},
    {"headerKey": "hphone", "timeout": "10"},
    {"headerKey": "touchid", "timeout": "10"},
    {"headerKey": "multitouch", "timeout": "10"},
    {"headerKey": "3dtouch", "timeout": "10"},
    {"headerKey": "earphone", "timeout": "10"},
    {"headerKey": "earandmic", "timeout": "10"},
    {"headerKey": "camera", "timeout": "10"},
    {"headerKey": "cameras", "timeout": "10"},
    {"headerKey": "wifi", "timeout": "10"},
    {"headerKey": "cellular", "timeout": "10"},
    {"headerKey": "charge", "timeout": "10"},
    {"headerKey": "wireless-charge", "timeout": "10"},
    {"headerKey": "appearance", "timeout": "10", "headerParams": ["option", "Like new", "Worn"]},
    {"headerKey": "barometer", "timeout": "10"},
    {"headerKey": "light", "timeout": "10"},
    {"headerKey": "glass", "timeout": "10"},
    {"headerKey": "placedown", "timeout": "10"}
  ]
})";

// The host's phone off Wi-Fi and with location services off, so that the Wi-Fi and GPS checks
// wait for the user instead of passing as the test starts.
constexpr const char* PHONE_OFF_WIFI_AND_LOCATION = R"({
  "deviceManufacturer": "Simulated",
  "deviceName": "Simulated phone",
  "deviceModel": "SIM-1",
  "systemVersion": "13",
  "isWifiReachable": false,
  "isGPSLocationEnabled": false,
  "cameras": [
    {"deviceType": "AVCaptureDeviceTypeBuiltInWideAngleCamera", "position": "1", "uniqueID": "0"},
    {"deviceType": "AVCaptureDeviceTypeBuiltInWideAngleCamera", "position": "2", "uniqueID": "1"}
  ],
  "microphones": [
    {"orientation": "Bottom", "dataSourceID": "1"},
    {"orientation": "Front", "dataSourceID": "2"}
  ],
  "sensors": {"latitude": 47.3769, "longitude": 8.5417, "altitude": 408, "heading": 90,
              "pressure": 1013.25, "brightness": 120, "accelerationX": 0.1,
              "accelerationY": 0.2, "accelerationZ": 9.8, "audioFrequency": 1000,
              "touchForce": 0.5}
})";

// What the run printed of one check: its verdict line and the screen that showed in the frames
// before that line.
struct Verdict {
    std::string verdict;
    std::string screen;
};

struct RunLog {
    std::map<std::string, Verdict> verdicts;
    // How often each screen appeared.
    std::map<std::string, int> screensShown;
};

// Reads the run's lines "   12.34 s  screen  Name" and "   12.34 s  check   key   VERDICT".
// A screen that appears in the frame of a verdict came after it, so a verdict belongs to the
// last screen of an earlier frame.
RunLog readRunLog(const std::string& out) {
    RunLog log;
    std::istringstream lines(out);
    std::string line;
    std::string lastScreen;
    std::string screenBeforeThisFrame;
    double lastScreenTime = -1;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        double time = 0;
        std::string unit;
        std::string kind;
        if (!(words >> time >> unit >> kind) || unit != "s") {
            continue;
        }
        if (kind == "screen") {
            if (time != lastScreenTime) {
                screenBeforeThisFrame = lastScreen;
            }
            words >> lastScreen;
            lastScreenTime = time;
            ++log.screensShown[lastScreen];
        } else if (kind == "check") {
            std::string key;
            std::string verdict;
            words >> key >> verdict;
            if (verdict == "NOT") {
                std::string second;
                words >> second;
                verdict += " " + second;
            }
            log.verdicts[key] = {verdict,
                                 time == lastScreenTime ? screenBeforeThisFrame : lastScreen};
        }
    }
    return log;
}

class EveryKindRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temporaryFolder.getPath();
        for (const char* folder : {"shared", "history", "temporary"}) {
            fs::create_directories(root / folder);
        }
        std::ofstream(root / "shared" / "request.json") << EVERY_KIND_REQUEST;
        std::ofstream(root / "phone.json") << PHONE_OFF_WIFI_AND_LOCATION;
    }

    // A whole test of the station's request on that phone, by `program` in a process of its
    // own.
    test::ProgramRun runStation(bool isGuided) const {
        std::vector<std::string> arguments = {"run",       "--external",
                                              "--device",  (root / "phone.json").string(),
                                              "--shared",  (root / "shared").string(),
                                              "--history", (root / "history").string()};
        if (!isGuided) {
            arguments.emplace_back("--no-guided");
        }
        return test::runProgram(HOST_PROGRAM, arguments, root,
                                {"TMPDIR=" + (root / "temporary").string()});
    }

    static void expectEnded(const test::ProgramRun& result, const RunLog& log, size_t checkCount) {
        EXPECT_EQ(result.exitCode, EXIT_ENDED) << result.err;
        EXPECT_NE(result.out.find("the test has ended"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(" 0 not tested"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("screen  ResultViewController"), std::string::npos);
        EXPECT_EQ(log.verdicts.size(), checkCount) << result.out;
    }

    test::TemporaryFolder temporaryFolder{"host-every-kind"};
    fs::path root;
};

struct Expected {
    const char* key;
    const char* verdict;
    // The check's own screen, or none for a check that the test settles without one.
    const char* screen;
};

TEST_F(EveryKindRunTest, GuidedTestOpensTheScreenOfEveryKindAndSettlesItThere) {
    // The pressure reaches the test as it starts, through the detector that it switches on,
    // and settles the barometer check before its turn; the start check is passed over.
    const Expected expected[] = {
        {"gps", "PASSED", "GPSViewController"},
        {"bluetooth", "PASSED", "BluetoothViewController"},
        {"proximity", "PASSED", "ProximityViewController"},
        {"motion", "PASSED", "ShakeViewController"},
        {"accelerometer", "PASSED", "ShakeViewController"},
        {"compass", "PASSED", "CompassViewController"},
        {"lcd2", "PASSED", "LCDTestViewController"},
        {"lcd", "PASSED", "LCDTestViewController"},
        // Only a skip ends the mirror check here.
        {"lcd_screen", "SKIPPED", "LCDTestViewController"},
        {"digitizer", "PASSED", "DigitizerViewController"},
        {"volumeup", "PASSED", "VolumeButtonsViewController"},
        {"volumedown", "PASSED", "VolumeButtonsViewController"},
        // No mute-switch event comes on Android: the countdown decides.
        {"muteswitch", "FAILED", "MuteSwitchViewController"},
        {"home", "PASSED", "HomeAndPowerViewController"},
        {"power", "PASSED", "HomeAndPowerViewController"},
        {"flash", "PASSED", "FlashLightViewController"},
        {"vibration", "PASSED", "VibrationViewController"},
        {"call", "PASSED", "PhoneCallViewController"},
        {"speaker", "PASSED", "SpeakerAndMicViewController"},
        {"MICBOTTOM", "PASSED", "SpeakerAndMicViewController"},
        {"MICFRONT", "PASSED", "SpeakerAndMicViewController"},
        {"headsetbuttons", "PASSED", "HeadsetViewController"},
        {"hphone", "PASSED", "HeadsetViewController"},
        {"touchid", "PASSED", "TouchIDViewController"},
        {"multitouch", "PASSED", "MultiTouchViewController"},
        {"3dtouch", "PASSED", "Touch3DViewController"},
        {"earphone", "PASSED", "EarphoneViewController"},
        {"earandmic", "PASSED", "SpeakerAndMicViewController"},
        {"CAMERA", "PASSED", "CameraViewController"},
        {"CAMWIDEANGLEREAR", "PASSED", "CameraViewController"},
        {"CAMWIDEANGLEFRONT", "PASSED", "CameraViewController"},
        {"wifi", "PASSED", "NetworkViewController"},
        {"cellular", "PASSED", "NetworkViewController"},
        {"charge", "PASSED", "ChargeViewController"},
        {"wireless-charge", "PASSED", "ChargeViewController"},
        {"appearance", "PASSED", "AppearanceViewController"},
        {"barometer", "PASSED", nullptr},
        {"light", "PASSED", "LightViewController"},
        {"glass", "PASSED", "GlassViewController"},
        {"placedown", "PASSED", "PlacedownViewController"},
    };
    const test::ProgramRun result = runStation(true);
    const RunLog log = readRunLog(result.out);
    expectEnded(result, log, std::size(expected));

    std::map<std::string, int> screensWanted;
    for (const Expected& check : expected) {
        SCOPED_TRACE(check.key);
        const auto found = log.verdicts.find(check.key);
        ASSERT_NE(found, log.verdicts.end()) << result.out;
        EXPECT_EQ(found->second.verdict, check.verdict);
        if (check.screen) {
            EXPECT_EQ(found->second.screen, check.screen) << result.out;
            ++screensWanted[check.screen];
        }
    }
    // Every check got a screen of its own, also after a check of the same kind.
    for (const auto& [screen, count] : screensWanted) {
        EXPECT_EQ(log.screensShown.at(screen), count) << screen;
    }
    EXPECT_EQ(log.screensShown.count("BarometerViewController"), 0u);
}

TEST_F(EveryKindRunTest, TestOutsideGuidedModeGivesEveryCheckItsVerdict) {
    // The main screen runs every check itself but the display, touch and camera checks, whose
    // screens it opens; the user answers its popups. The kinds without an inline procedure
    // fail at their countdown's end, and so does the mute switch, which sends no event on
    // Android.
    const Expected expected[] = {
        {"gps", "PASSED", nullptr},
        {"bluetooth", "PASSED", nullptr},
        {"proximity", "PASSED", nullptr},
        {"motion", "PASSED", nullptr},
        {"accelerometer", "PASSED", nullptr},
        {"compass", "PASSED", nullptr},
        {"lcd2", "PASSED", "LCDTestViewController"},
        {"lcd", "PASSED", "LCDTestViewController"},
        {"lcd_screen", "FAILED", nullptr},
        {"digitizer", "PASSED", "DigitizerViewController"},
        {"volumeup", "PASSED", nullptr},
        {"volumedown", "PASSED", nullptr},
        {"muteswitch", "FAILED", nullptr},
        {"home", "PASSED", nullptr},
        {"power", "PASSED", nullptr},
        // Measured by the camera's frames with the flash off and on.
        {"flash", "PASSED", nullptr},
        // Measured by the accelerometer while the motor runs.
        {"vibration", "PASSED", nullptr},
        {"call", "PASSED", nullptr},
        {"speaker", "PASSED", nullptr},
        // Each tone that the loudspeaker plays is heard.
        {"MICBOTTOM", "PASSED", nullptr},
        {"MICFRONT", "PASSED", nullptr},
        // Passed once the user has plugged the headset in and pressed its keys.
        {"headsetbuttons", "PASSED", nullptr},
        // Passed once the user has plugged the headset in.
        {"hphone", "PASSED", nullptr},
        {"touchid", "PASSED", nullptr},
        {"multitouch", "PASSED", "MultiTouchViewController"},
        {"3dtouch", "PASSED", "Touch3DViewController"},
        {"earphone", "PASSED", nullptr},
        {"earandmic", "FAILED", nullptr},
        {"CAMERA", "PASSED", "CameraViewController"},
        {"CAMWIDEANGLEREAR", "PASSED", "CameraViewController"},
        {"CAMWIDEANGLEFRONT", "PASSED", "CameraViewController"},
        {"wifi", "PASSED", nullptr},
        {"cellular", "PASSED", nullptr},
        {"charge", "PASSED", nullptr},
        {"wireless-charge", "FAILED", nullptr},
        {"appearance", "FAILED", nullptr},
        {"barometer", "PASSED", nullptr},
        {"light", "FAILED", nullptr},
        {"glass", "FAILED", nullptr},
        // The proximity event settles whatever inline check is open.
        {"placedown", "PASSED", nullptr},
    };
    const test::ProgramRun result = runStation(false);
    const RunLog log = readRunLog(result.out);
    expectEnded(result, log, std::size(expected));

    std::map<std::string, int> screensWanted = {{"SplashViewController", 1},
                                                {"ResultViewController", 1}};
    int checkScreens = 0;
    for (const Expected& check : expected) {
        SCOPED_TRACE(check.key);
        const auto found = log.verdicts.find(check.key);
        ASSERT_NE(found, log.verdicts.end()) << result.out;
        EXPECT_EQ(found->second.verdict, check.verdict);
        EXPECT_EQ(found->second.screen, check.screen ? check.screen : "MainViewController")
            << result.out;
        if (check.screen) {
            ++screensWanted[check.screen];
            ++checkScreens;
        }
    }
    // No other screen showed; the main screen came back after each pushed one.
    screensWanted["MainViewController"] = 1 + checkScreens;
    EXPECT_EQ(log.screensShown, screensWanted) << result.out;
}

}  // namespace
