#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/e2e/StationFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ENDED = 0;
constexpr const char* APP_ENDED = "; the app ended itself.";
constexpr const char* BROKEN_PARTS = "broken-parts.json";

// A key of every kind of the catalogue.
const std::vector<std::string> EVERY_KIND = {"gps",
                                             "bluetooth",
                                             "proximity",
                                             "motion",
                                             "accelerometer",
                                             "compass",
                                             "lcd",
                                             "lcd2",
                                             "lcd_screen",
                                             "digitizer",
                                             "volumeup",
                                             "volumedown",
                                             "muteswitch",
                                             "home",
                                             "power",
                                             "flash",
                                             "vibration",
                                             "call",
                                             "speaker",
                                             "recordback",
                                             "headsetbuttons",
                                             "hphone",
                                             "touchid",
                                             "multitouch",
                                             "3dtouch",
                                             "earphone",
                                             "earandmic",
                                             "camera",
                                             "wifi",
                                             "cellular",
                                             "charge",
                                             "wireless-charge",
                                             "appearance",
                                             "barometer",
                                             "light",
                                             "glass",
                                             "placedown"};

// How the app hands a finished test on.
enum class Flow {
    // The result screen posts the result and keeps it in the history.
    RESULT_SCREEN,
    // The main screen writes the result file and posts the result ("autosubmit").
    MAIN_SCREEN,
    // The completion screen of sequence mode writes the result file and posts the result.
    SEQUENCE,
};

struct FlowCase {
    const test::RequestFormat& format;
    Flow flow;
};

std::string nameFlowCase(const testing::TestParamInfo<FlowCase>& info) {
    static constexpr const char* FLOW_NAMES[] = {"ResultScreen", "MainScreen", "Sequence"};
    return std::string(info.param.format.name) + "_" +
           FLOW_NAMES[static_cast<int>(info.param.flow)];
}

class StationFlowTest : public test::StationFixture,
                        public ::testing::WithParamInterface<FlowCase> {};

// On the worn phone the proximity sensor works, the volume-up key is stuck and the user fails
// the glass.
TEST_P(StationFlowTest, TheStationGetsWhatTheProfileDecides) {
    const FlowCase& c = GetParam();
    writeShared(
        c.format.requestFile,
        test::writeRequest(c.format, {"proximity", "volumeup", "glass"},
                           c.flow == Flow::MAIN_SCREEN ? std::vector<std::string>{"autosubmit"}
                                                       : std::vector<std::string>{}));
    std::vector<std::string> options = {"--device", getProfile(BROKEN_PARTS)};
    if (c.flow == Flow::MAIN_SCREEN) {
        options.push_back("--main-submits");
    } else if (c.flow == Flow::SEQUENCE) {
        options.push_back("--sequence");
    }
    const test::ProgramRun run = runHost(options);
    ASSERT_EQ(run.exitCode, EXIT_ENDED) << run.err << run.out;

    const test::Verdicts verdicts = {
        {"proximity", "PASSED"}, {"volumeup", "FAILED"}, {"glass", "FAILED"}};
    // Outside the automatic test the glass shows only its skip button, a red cross as well; the
    // files count a skip as a failure.
    test::Verdicts printed = verdicts;
    if (c.flow == Flow::SEQUENCE) {
        printed["glass"] = "SKIPPED";
    }
    EXPECT_EQ(test::readPrintedVerdicts(run.out), printed) << run.out;

    // The status file marks the start of an automatic test, which a sequence is not.
    if (c.flow == Flow::SEQUENCE) {
        EXPECT_FALSE(fs::exists(getShared() / c.format.statusFile));
    } else {
        EXPECT_EQ(test::readText(getShared() / c.format.statusFile), c.format.statusText);
    }

    // The result screen writes no result file; the other two write the format's own.
    for (const test::RequestFormat* format :
         {&test::getTextRequest(), &test::getJsonRequest(), &test::getFunctionList()}) {
        const bool isExpected = c.flow != Flow::RESULT_SCREEN && format == &c.format;
        EXPECT_EQ(fs::exists(getShared() / format->resultFile), isExpected) << format->resultFile;
    }
    if (c.flow != Flow::RESULT_SCREEN) {
        EXPECT_EQ(test::readResultFile(c.format, test::readText(getShared() / c.format.resultFile)),
                  verdicts);
    }

    const std::vector<std::string> posted = getPostedBodies();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(test::readResultJson(posted.front()), verdicts);

    // Only the result screen keeps a history, and it ends with the service's link.
    const std::vector<fs::path> history = listHistory();
    if (c.flow == Flow::RESULT_SCREEN) {
        ASSERT_EQ(history.size(), 1u);
        EXPECT_NE(test::readText(history.front()).find(test::RESULT_LINK), std::string::npos);
    } else {
        EXPECT_TRUE(history.empty());
    }

    // An accepted submission ends the app; the result screen never does.
    EXPECT_EQ(run.out.find(APP_ENDED) != std::string::npos, c.flow != Flow::RESULT_SCREEN)
        << run.out;
    EXPECT_TRUE(fs::is_empty(getRoot() / "temporary"));
}

INSTANTIATE_TEST_SUITE_P(FormatsAndFlows, StationFlowTest,
                         ::testing::Values(FlowCase{test::getTextRequest(), Flow::RESULT_SCREEN},
                                           FlowCase{test::getJsonRequest(), Flow::RESULT_SCREEN},
                                           FlowCase{test::getFunctionList(), Flow::RESULT_SCREEN},
                                           FlowCase{test::getTextRequest(), Flow::MAIN_SCREEN},
                                           FlowCase{test::getJsonRequest(), Flow::MAIN_SCREEN},
                                           FlowCase{test::getFunctionList(), Flow::MAIN_SCREEN},
                                           FlowCase{test::getTextRequest(), Flow::SEQUENCE},
                                           FlowCase{test::getJsonRequest(), Flow::SEQUENCE},
                                           FlowCase{test::getFunctionList(), Flow::SEQUENCE}),
                         nameFlowCase);

// After the main screen's submission a charging phone posts nothing and ends only when the
// station leaves "done.json"; one that does not charge posts and ends once the post is taken.
enum class DoneFile { NONE, BEFORE, DURING_THE_WAIT };

struct DoneCase {
    const char* name;
    bool isCharging;
    DoneFile doneFile;
    bool isAccepted;
    size_t posts;
    bool isEnded;
};

class DoneMarkerTest : public test::StationFixture, public ::testing::WithParamInterface<DoneCase> {
protected:
    // The station leaves its file once the result file is there, as the host runs.
    std::thread leaveDoneFileAfterTheResult() const {
        return std::thread([this] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!fs::exists(getShared() / "result.txt") &&
                   std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            writeShared("done.json", "{}");
        });
    }
};

TEST_P(DoneMarkerTest, TheAppEndsAsTheStationSays) {
    const DoneCase& c = GetParam();
    const fs::path profile = getRoot() / "phone.json";
    std::ofstream(profile) << (c.isCharging ? R"({"isCharging": true})" : "{}");
    writeShared("testList.txt", "proximity;main:autosubmit;");
    if (c.doneFile == DoneFile::BEFORE) {
        writeShared("done.json", "{}");
    }
    if (!c.isAccepted) {
        service.setReply({200, R"({"status": false, "msg": "later"})", {}, {}});
    }
    std::thread station;
    if (c.doneFile == DoneFile::DURING_THE_WAIT) {
        station = leaveDoneFileAfterTheResult();
    }
    // The test ends at about 8 s; a charging phone then waits on the real clock.
    const test::ProgramRun run =
        runHost({"--device", profile.string(), "--main-submits", "--seconds", "12"});
    if (station.joinable()) {
        station.join();
    }
    ASSERT_EQ(run.exitCode, EXIT_ENDED) << run.err << run.out;
    EXPECT_EQ(
        test::readResultFile(test::getTextRequest(), test::readText(getShared() / "result.txt")),
        (test::Verdicts{{"proximity", "PASSED"}}));
    EXPECT_EQ(service.getReceived().size(), c.posts);
    EXPECT_EQ(run.out.find(APP_ENDED) != std::string::npos, c.isEnded) << run.out;
    EXPECT_EQ(run.out.find("the app waits for the station's done.json") != std::string::npos,
              c.isCharging)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    ChargingOrNot, DoneMarkerTest,
    ::testing::Values(
        DoneCase{"ChargingDoneFileAlreadyThere", true, DoneFile::BEFORE, true, 0, true},
        DoneCase{"ChargingDoneFileLeftDuringTheWait", true, DoneFile::DURING_THE_WAIT, true, 0,
                 true},
        DoneCase{"ChargingWithoutDoneFile", true, DoneFile::NONE, true, 0, false},
        DoneCase{"NotChargingAccepted", false, DoneFile::BEFORE, true, 1, true},
        DoneCase{"NotChargingRefusedIgnoresDoneFile", false, DoneFile::BEFORE, false, 1, false}),
    test::NameOfCase());

// Every kind of the catalogue on the worn phone, in the automatic test and in a sequence that
// starts each check by itself: its dead microphone, its stuck volume-up key, its missing
// fingerprint reader and the user's answers decide, and nothing else fails.
struct RunCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> flags;
};

class BrokenPartsTest : public test::StationFixture,
                        public ::testing::WithParamInterface<RunCase> {};

TEST_P(BrokenPartsTest, EveryKindFailsOnlyWhereThePhoneOrTheUserFails) {
    const RunCase& c = GetParam();
    writeShared("testList.txt", test::writeRequest(test::getTextRequest(), EVERY_KIND, c.flags));
    std::vector<std::string> options = {"--device", getProfile(BROKEN_PARTS)};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const test::ProgramRun run = runHost(options);
    ASSERT_EQ(run.exitCode, EXIT_ENDED) << run.err << run.out;

    test::Verdicts expected;
    for (const std::string& key : EVERY_KIND) {
        expected[key] = "PASSED";
    }
    // One check per camera, under the camera's key.
    expected.erase("camera");
    expected["CAMERA"] = "PASSED";
    for (const char* key : {"volumeup", "recordback", "earandmic", "glass", "appearance"}) {
        expected[key] = "FAILED";
    }
    // The mirror's picture is never judged on the host, so the user skips it.
    expected["lcd_screen"] = "SKIPPED";
    for (const char* key : {"touchid", "muteswitch", "headsetbuttons"}) {
        expected[key] = "NOT SUPPORTED";
    }
    EXPECT_EQ(test::readPrintedVerdicts(run.out), expected) << run.out;

    // The appearance check of a text request has no options, so its answer digits are none.
    test::Verdicts failedInUpload;
    for (const auto& [key, verdict] : test::readResultJson(getPostedBodies().at(0))) {
        if (verdict != "PASSED") {
            failedInUpload[key] = verdict;
        }
    }
    EXPECT_EQ(failedInUpload, (test::Verdicts{{"volumeup", "FAILED"},
                                              {"recordback", "FAILED"},
                                              {"earandmic", "FAILED"},
                                              {"glass", "FAILED"},
                                              {"appearance", ""},
                                              {"lcd_screen", "FAILED"}}));
}

INSTANTIATE_TEST_SUITE_P(Runs, BrokenPartsTest,
                         ::testing::Values(RunCase{"AutomaticTest", {}, {}},
                                           RunCase{"Sequence", {"--sequence"}, {"autostart"}}),
                         test::NameOfCase());

// The basic tablet lacks most sensors, keys and radios: their checks are settled as not
// supported without a screen, and the rest passes.
class FewSensorsTest : public test::StationFixture {};

TEST_F(FewSensorsTest, ChecksOfPartsThatAreMissingAreNotSupported) {
    writeShared("testList.txt", test::writeRequest(test::getTextRequest(), EVERY_KIND));
    const test::ProgramRun run = runHost({"--device", getProfile("few-sensors.json")});
    ASSERT_EQ(run.exitCode, EXIT_ENDED) << run.err << run.out;

    test::Verdicts expected;
    for (const std::string& key : EVERY_KIND) {
        expected[key] = "NOT SUPPORTED";
    }
    // One camera check under the camera's key; no earpiece microphone, so no check of it.
    expected.erase("camera");
    expected.erase("earandmic");
    for (const char* key : {"gps", "bluetooth", "lcd", "lcd2", "digitizer", "volumeup",
                            "volumedown", "power", "speaker", "recordback", "hphone", "multitouch",
                            "CAMERA", "wifi", "charge", "appearance", "glass", "placedown"}) {
        expected[key] = "PASSED";
    }
    expected["lcd_screen"] = "SKIPPED";
    EXPECT_EQ(test::readPrintedVerdicts(run.out), expected) << run.out;
}

}  // namespace
