/*
 * Drives a SimulatedDevice through the java::call functions and checks what comes back. Calls name
 * a class path, a method and a signature; the device registered with java::setJavaSide answers
 * them from its DeviceProfile, from folders on the host, or through callbacks that a test has set.
 * The files sit in a temporary folder of this process, so a result can be checked both through a
 * Java call and straight on disk. Set-up must register the device before the first call, and
 * tear-down takes it out again before it is destroyed.
 */
#include "platform/device/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace device {
namespace {

using java::JavaArgument;
using Texts = std::vector<std::string>;

constexpr std::string_view CLASS_PATH = "com/base/NativeUtilsAndroid";
constexpr std::string_view TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr std::string_view TWO_TEXTS_TO_VOID = "(Ljava/lang/String;Ljava/lang/String;)V";

// Gives an empty string for a file that can't be opened as well as for an empty one, so the tests
// compare its result with text that is not empty.
std::string readHostFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SimulatedDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Ids are reused, so
        // what an earlier run may have left under the same name is removed first.
        root = std::filesystem::temp_directory_path() /
               ("simulated_device_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        DeviceProfile profile;
        profile.sharedFolder = (root / "shared").string();
        profile.historyFolder = (root / "history").string();
        profile.otherFolder = (root / "other").string();
        profile.cameras = {R"({"id":"0"})", R"({"id":"1"})"};
        simulatedDevice = std::make_unique<SimulatedDevice>(profile);
        // The Java side gets a bare pointer while the fixture keeps ownership, so the device has
        // to outlive its registration.
        java::setJavaSide(simulatedDevice.get());
    }

    void TearDown() override {
        // Unregister first: the fixture's members are destroyed after this method, and the pointer
        // would then dangle.
        java::setJavaSide(nullptr);
        std::filesystem::remove_all(root);
    }

    // The default signature fits a query without arguments that returns a boolean. A call with
    // arguments must pass its own, such as "(I)Z" for one int.
    static bool ask(std::string_view method, std::span<const JavaArgument> arguments = {},
                    std::string_view signature = "()Z") {
        return java::callBool(CLASS_PATH, method, signature, arguments);
    }

    static std::string readShared(const std::string& name) {
        const JavaArgument arguments[] = {name};
        return java::callString(CLASS_PATH, "readTextFromSharing", TEXT_TO_TEXT, arguments);
    }

    static void writeShared(const std::string& content, const std::string& name) {
        // Content comes before the name. Both are strings, so swapping them would still fit the
        // signature and only show up as a wrong file.
        const JavaArgument arguments[] = {content, name};
        java::callVoid(CLASS_PATH, "writeTextToSharing", TWO_TEXTS_TO_VOID, arguments);
    }

    std::filesystem::path root;
    std::unique_ptr<SimulatedDevice> simulatedDevice;
};

// The profile is changed after the device was built and registered, so a device that copied the
// flags once at the start would fail here.
TEST_F(SimulatedDeviceTest, QueriesReadTheProfileAtTheTimeOfTheCall) {
    EXPECT_FALSE(ask("isHeadsetPluggedIn"));
    simulatedDevice->getProfile().isHeadsetPluggedIn = true;
    EXPECT_TRUE(ask("isHeadsetPluggedIn"));
    simulatedDevice->getProfile().isAccelerometerNotSupported = true;
    struct Case {
        int kind;
        bool expected;
        const char* reason;
    };
    // The answer is negated: true means that the sensor is missing. With only the accelerometer
    // marked as unsupported, kind 1 gives false and kind 2 gives true.
    const Case cases[] = {
        {1, false, "motion is there"},
        {2, true, "the accelerometer is not"},
        {3, true, "an unknown kind has no sensor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const JavaArgument arguments[] = {int32_t{c.kind}};
        EXPECT_EQ(ask("isShakeNotSupported", arguments, "(I)Z"), c.expected);
    }
}

// One write and two reads must leave exactly one outcome, so reading, even of a missing file, does
// not report to the write callback.
TEST_F(SimulatedDeviceTest, SharedFilesLiveInTheHostFolder) {
    std::vector<std::pair<bool, std::string>> outcomes;
    simulatedDevice->onSharingFileWritten(
        [&](bool ok, std::string message) { outcomes.emplace_back(ok, std::move(message)); });
    writeShared("Started", "status.txt");
    EXPECT_EQ(readHostFile(root / "shared" / "status.txt"), "Started");
    EXPECT_EQ(readShared("status.txt"), "Started");
    EXPECT_EQ(readShared("missing.txt"), "");
    // Stops the test here if nothing was reported, because the next line indexes the first entry.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].first);
}

// Real files are put where a careless path join would end up: "../secret.txt" taken from the
// shared folder is secret.txt in the root. A name that got through would therefore return text or
// change a file.
TEST_F(SimulatedDeviceTest, NamesThatAreNotPlainAddressNoFile) {
    std::filesystem::create_directories(root / "shared" / "sub");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // device looks for it. The folders have to exist already, as a stream does not create them.
    std::ofstream(root / "secret.txt") << "outside";
    std::ofstream(root / "shared" / "sub" / "inner.txt") << "inner";
    std::ofstream(root / "shared" / ".hidden") << "hidden";
    int failures = 0;
    simulatedDevice->onSharingFileWritten([&](bool ok, std::string) { failures += ok ? 0 : 1; });
    // The length of 3 keeps the zero byte inside the last name; without it the string would end
    // after "a".
    const std::string names[] = {
        "../secret.txt",       "sub/inner.txt", "sub\\inner.txt", ".hidden", "", "..",
        std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readShared(name), "");
        writeShared("overwritten", name);
    }
    // Every refused write must be reported once, so seven names make seven failures.
    EXPECT_EQ(failures, static_cast<int>(std::size(names)));
    EXPECT_EQ(readHostFile(root / "secret.txt"), "outside");
    EXPECT_EQ(readHostFile(root / "shared" / "sub" / "inner.txt"), "inner");
}

TEST_F(SimulatedDeviceTest, NamedFoldersSitInTheOtherFolder) {
    // The order is content, folder, file name. The test creates no folder itself, so the write
    // also has to make "languages".
    const JavaArgument write[] = {std::string("{}"), std::string("languages"),
                                  std::string("base.json")};
    java::callVoid(CLASS_PATH, "writeTextToFolder",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", write);
    EXPECT_EQ(readHostFile(root / "other" / "languages" / "base.json"), "{}");
    const JavaArgument read[] = {std::string("languages"), std::string("base.json")};
    EXPECT_EQ(java::callString(CLASS_PATH, "readTextFromFolder",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", read),
              "{}");
    const JavaArgument escape[] = {std::string(".."), std::string("base.json")};
    EXPECT_EQ(java::callString(CLASS_PATH, "readTextFromFolder",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", escape),
              "");
}

// The callbacks run before callVoid returns, which is why each list is checked right after its
// request without waiting. The outer vectors count the answers, the inner ones hold what was in
// them.
TEST_F(SimulatedDeviceTest, ListsAreAnsweredInsideTheirRequest) {
    std::filesystem::create_directories(root / "history");
    // Created in reverse order, since the expected answer is sorted by name.
    std::ofstream(root / "history" / "b.json") << "{}";
    std::ofstream(root / "history" / "a.json") << "{}";
    std::vector<Texts> cameras;
    std::vector<Texts> microphones;
    std::vector<Texts> historyFiles;
    simulatedDevice->onCamerasRequested([&](Texts list) { cameras.push_back(std::move(list)); });
    simulatedDevice->onMicrophonesRequested(
        [&](Texts list) { microphones.push_back(std::move(list)); });
    simulatedDevice->onHistoryFilesRequested(
        [&](Texts list) { historyFiles.push_back(std::move(list)); });
    java::callVoid(CLASS_PATH, "getCameras", "()V");
    EXPECT_EQ(cameras, (std::vector<Texts>{{R"({"id":"0"})", R"({"id":"1"})"}}));
    java::callVoid(CLASS_PATH, "getMicrophones", "()V");
    // One answer holding an empty list, which differs from no answer at all.
    EXPECT_EQ(microphones, std::vector<Texts>{Texts{}});
    java::callVoid(CLASS_PATH, "getHistoryFiles", "()V");
    EXPECT_EQ(historyFiles, (std::vector<Texts>{{"a.json", "b.json"}}));
}

// Stopping the flash light goes through a method of its own but is reported under
// "setFlashLightDetector" with false, so both calls act on one stored state. Detectors switched
// without a kind report 0, and one that was never switched counts as off.
TEST_F(SimulatedDeviceTest, DetectorSwitchesAreKeptAndReported) {
    std::vector<std::tuple<std::string, bool, int>> switches;
    simulatedDevice->onDetectorSwitched([&](const DetectorSwitch& change) {
        switches.emplace_back(change.method, change.isOn, change.kind);
    });
    const JavaArgument on[] = {true};
    const JavaArgument shake[] = {true, int32_t{2}};
    java::callVoid(CLASS_PATH, "setGPSDetector", "(Z)V", on);
    java::callVoid(CLASS_PATH, "setShakeDetector", "(ZI)V", shake);
    java::callVoid(CLASS_PATH, "setFlashLightDetector", "(Z)V", on);
    java::callVoid(CLASS_PATH, "stopFlashLightDetector", "()V");
    EXPECT_TRUE(simulatedDevice->isDetectorOn("setGPSDetector"));
    EXPECT_TRUE(simulatedDevice->isDetectorOn("setShakeDetector"));
    EXPECT_FALSE(simulatedDevice->isDetectorOn("setFlashLightDetector"));
    EXPECT_FALSE(simulatedDevice->isDetectorOn("setCompassDetector"));
    EXPECT_EQ(switches, (std::vector<std::tuple<std::string, bool, int>>{
                            {"setGPSDetector", true, 0},
                            {"setShakeDetector", true, 2},
                            {"setFlashLightDetector", true, 0},
                            {"setFlashLightDetector", false, 0}}));
}

TEST_F(SimulatedDeviceTest, FrameStreamRunsOnlyWithTheCamera) {
    const JavaArgument flags[] = {false, false, false, false};
    java::callVoid(CLASS_PATH, "startBufferCamera", "(ZZZZ)V", flags);
    EXPECT_TRUE(ask("isBufferCameraStarted"));
    java::callVoid(CLASS_PATH, "stopBufferCamera", "()V");
    EXPECT_FALSE(ask("isBufferCameraStarted"));
    // Changed only after the stream has stopped, so the last answer shows that the new start had
    // no effect.
    simulatedDevice->getProfile().isCameraEnabled = false;
    java::callVoid(CLASS_PATH, "startBufferCamera", "(ZZZZ)V", flags);
    EXPECT_FALSE(ask("isBufferCameraStarted"));
}

}  // namespace
}  // namespace device
