/*
 * Starts the host program as a process of its own and judges it from outside, by its exit code,
 * its two output streams and the files it leaves. A test usually writes a request into the shared
 * folder, takes the common arguments from the fixture, adds its own options and runs the program
 * to its end. The signal test interrupts it instead, and a table of command lines goes through the
 * same fixture as a parameterised suite. The temporary folder is handed to the child through its
 * environment, so looking into it afterwards shows whether the run cleaned up.
 */
#include "host/commands/RunCommand.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/AdPlugin.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"
#include "tests/host/commands/ProgramRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Also the code of a run in which checks failed or were skipped, and of the help text: it tells
// that the run ended, not that the phone is good.
constexpr int EXIT_ENDED = 0;
// The command line was understood, but a profile, the assets or a folder it names cannot be used.
constexpr int EXIT_SET_UP_FAILED = 1;
// The command line itself was refused: an unknown command or option, a missing or bad value, or
// options that exclude each other.
constexpr int EXIT_UNUSABLE = 2;
// The time given with --seconds ran out before the test ended.
constexpr int EXIT_NOT_ENDED = 3;

// GoogleTest makes a new fixture object for each test, so no test sees the files of another one.
class RunCommandTest : public ::testing::Test {
protected:
    // The folders must be there before a test body runs: an ofstream does not create the folder of
    // its file, and directory_iterator throws on a folder that is missing.
    void SetUp() override {
        root = temporaryFolder.getPath();
        for (const char* folder : {"shared", "history", "temporary"}) {
            fs::create_directories(root / folder);
        }
    }

    // The host in a process of its own, its temporary folders under the test's folder.
    test::ProgramRun run(const std::vector<std::string>& arguments) const {
        // TMPDIR points at a folder that starts empty and belongs to this test, so whatever is
        // found there after the run was left by the run.
        return test::runProgram(HOST_PROGRAM, arguments, root,
                                {"TMPDIR=" + (root / "temporary").string()});
    }

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the host is started. A second call replaces the earlier request.
    void writeRequest(const std::string& text) const {
        std::ofstream(root / "shared" / "testList.txt") << text;
    }

    // The seconds are text because they go onto the command line as they are. Every option here is
    // complete with its value, so callers can append further options at the end.
    std::vector<std::string> stationRun(const std::string& seconds = "1800") const {
        return {"run",       "--external",
                "--shared",  (root / "shared").string(),
                "--history", (root / "history").string(),
                "--seconds", seconds};
    }

    test::TemporaryFolder temporaryFolder{"host-run"};
    // Empty until SetUp fills it in.
    fs::path root;
};

// The three checks end in two ways: two pass and one is skipped, and the summary counts the
// skipped one as failed, hence 2 passed and 1 failed.
TEST_F(RunCommandTest, RunsAWholeTestOfTheStationsRequest) {
    writeRequest("proximity;volumeup;lcd_screen;\n");
    const test::ProgramRun result = run(stationRun());
    EXPECT_EQ(result.exitCode, EXIT_ENDED) << result.err;
    // Each text is searched from the start of the output, so this proves that the lines are there,
    // not their order. The padding between the columns is part of the match, so a change of the
    // column widths breaks it.
    for (const char* line :
         {"screen  MainViewController", "user    taps the start button",
          "screen  ProximityViewController", "user    covers the proximity sensor",
          "check   proximity                PASSED", "check   volumeup                 PASSED",
          "user    skips the check, which the phone cannot pass",
          "check   lcd_screen               SKIPPED", "the test has ended",
          "checks: 2 passed, 1 failed, 0 not supported, 0 not tested", "  status.txt",
          "screen  ResultViewController", "results posted: 1"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    EXPECT_EQ(test::readText(root / "shared" / "status.txt"), "Started");
    // The result screen kept the posted result and its link in the history.
    int historyFiles = 0;
    // The count belongs to the check: with an empty folder the loop body would never run and its
    // expectation could not fail.
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "history")) {
        ++historyFiles;
        // The text stops before the port number, which this test does not know in advance.
        EXPECT_NE(test::readText(entry.path()).find(R"("urlResult":"http://127.0.0.1:)"),
                  std::string::npos);
    }
    EXPECT_EQ(historyFiles, 1);
    // Nothing is left in the temporary folder.
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

TEST_F(RunCommandTest, SaysWhenTheTestDoesNotEndInTime) {
    writeRequest("multitouch;\n");
    // The limit of 6 s comes back in the message below, so the two numbers must be changed
    // together.
    const test::ProgramRun result = run(stationRun("6"));
    EXPECT_EQ(result.exitCode, EXIT_NOT_ENDED);
    EXPECT_NE(
        result.err.find("did not end within 6 s on the test's clock; give it more with --seconds"),
        std::string::npos)
        << result.err;
    // A run that is cut off by its time limit has to clean up like one that ends by itself.
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

TEST_F(RunCommandTest, RunsWithoutAResultService) {
    writeRequest("proximity;\n");
    std::vector<std::string> arguments = stationRun();
    // Without the service the test still has to reach the result screen and end with 0; only the
    // posting falls away, and the output says so.
    arguments.push_back("--no-service");
    const test::ProgramRun result = run(arguments);
    EXPECT_EQ(result.exitCode, EXIT_ENDED) << result.err;
    for (const char* line :
         {"check   proximity                PASSED         Proximity sensor", "the test has ended",
          "screen  ResultViewController", "checks: 1 passed, 0 failed",
          "result service: none (--no-service); the result was not posted"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    // The expected lines above could all be there next to a false report of a posting, so its
    // absence is checked separately.
    EXPECT_EQ(result.out.find("results posted"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

// The picture of a screen shows what it asked for as it appeared: the banner, once it loads.
TEST_F(RunCommandTest, PicturesShowTheBannerWhereItLoads) {
    struct Case {
        const char* profile;
        bool isBannerShown;
    };
    // Both directions are needed: a pixel that always had the banner's colour would pass the first
    // case alone, and one that never had it the second.
    for (const Case& c : {Case{"default.json", true}, Case{"no-ads.json", false}}) {
        SCOPED_TRACE(c.profile);
        // Each profile gets a folder of its own, so the second case cannot load a picture that the
        // first one made.
        const fs::path pictures = root / "pictures" / c.profile;
        writeRequest("proximity;\n");
        std::vector<std::string> arguments = stationRun();
        // Every option is followed at once by its value, since the loop appends them in this
        // order.
        for (const std::string& argument :
             {std::string("--device"), (fs::path(HOST_PROFILES_DIR) / c.profile).string(),
              std::string("--pictures"), pictures.string()}) {
            arguments.push_back(argument);
        }
        const test::ProgramRun result = run(arguments);
        // Fatal, because a run that did not end well gives no picture worth judging.
        ASSERT_EQ(result.exitCode, EXIT_ENDED) << result.err;

        const engine::RefPtr<engine::Texture2D> dashboard(engine::Texture2D::createWithPNGFile(
            (pictures / "002-MainViewController.png").string()));
        // The picture is made outside a frame loop; the reference above keeps it.
        engine::AutoreleasePool::getInstance().drain();
        // Stops the test when the picture is missing or unreadable, before the null reference
        // would be used below.
        ASSERT_TRUE(dashboard) << result.out;
        const std::vector<uint8_t>& pixels = dashboard->getPixels();
        // Low in the bottom strip, left of the wheel that turns in its middle while nothing shows.
        const int x = dashboard->getPixelsWide() / 4;
        const int y = dashboard->getPixelsHigh() - 20;
        // The pixels lie row by row with four bytes each, red first. In a picture 640 wide and 960
        // high, x is 160 and y is 940, so the byte is at (940 * 640 + 160) * 4 = 2407040. The cast
        // makes the product a size_t before it can grow beyond an int.
        const uint8_t red = pixels[(static_cast<size_t>(y) * dashboard->getPixelsWide() + x) * 4];
        // Comparing two truth values covers both cases in one line: grey must be there with the
        // banner and must not be there without it. The int makes a failure print a number instead
        // of a character.
        EXPECT_EQ(red == ads::AdPlugin::BANNER_GREY, c.isBannerShown) << int(red);
    }
}

// A check that the phone cannot settle: without readings the compass never turns.
TEST_F(RunCommandTest, SaysEveryTenSecondsThatACheckStillWaits) {
    writeRequest("compass;\n");
    // An empty object is a valid profile, so the run starts, but it gives the compass no readings.
    std::ofstream(root / "still.json") << "{}";
    std::vector<std::string> arguments = stationRun();
    arguments.insert(arguments.end(), {"--device", (root / "still.json").string()});
    const test::ProgramRun result = run(arguments);
    // The check fails in the end, yet the run itself came to its end, so the code is still 0.
    EXPECT_EQ(result.exitCode, EXIT_ENDED) << result.err;
    const size_t first = result.out.find("waiting compass                  10 s open");
    const size_t second = result.out.find("waiting compass                  20 s open");
    const size_t verdict = result.out.find("check   compass                  FAILED");
    // These must be fatal. npos is the largest size_t, so a missing verdict would still count as
    // coming after the second waiting line, and the last search would start past the end and find
    // nothing.
    ASSERT_NE(first, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("10 s open, no verdict yet (limit 60 s)"), std::string::npos);
    ASSERT_NE(second, std::string::npos) << result.out;
    ASSERT_NE(verdict, std::string::npos) << result.out;
    EXPECT_LT(first, second);
    EXPECT_LT(second, verdict);
    // Searching from the verdict on shows that the waiting lines stop once the check is settled.
    EXPECT_EQ(result.out.find("waiting", verdict), std::string::npos) << result.out;
}

// On the wall clock the run is still going when the signal comes; it cleans up all the same.
TEST_F(RunCommandTest, ASignalEndsTheRunAndRemovesItsFolders) {
    writeRequest("proximity;volumeup;\n");
    // All three signals would end a process at once by default, leaving its folders behind, unless
    // the program handles them.
    for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) {
        SCOPED_TRACE(signal);
        std::vector<std::string> arguments = stationRun();
        arguments.push_back("--real-time");
        // The splash screen's line is the text to wait for, so that the signal meets a run that
        // has already made its start.
        const test::ProgramRun result = test::runProgramUntil(
            HOST_PROGRAM, arguments, root, {"TMPDIR=" + (root / "temporary").string()},
            "screen  SplashViewController", signal);
        // This follows the shell's convention for a process ended by a signal: SIGINT is 2 and
        // gives 130, SIGPIPE is 13 and gives 141, SIGTERM is 15 and gives 143.
        EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
        EXPECT_NE(result.err.find("stopped by signal " + std::to_string(signal)), std::string::npos)
            << result.err;
        // The summary is still printed after the signal, with no check passed so early in the run.
        EXPECT_NE(result.out.find("checks: 0 passed"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::is_empty(root / "temporary"));
    }
}

// What a run that cannot go ahead says: its exit code, the stream it writes to and what the
// message names. "{root}" stands for the test's folder.
struct RunMistake {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    std::string name;
    std::vector<std::string> arguments;
    int exitCode;
    // Chooses the stream that is searched; the other one must stay empty unless the run got going.
    bool isOnStandardError;
    // Every text must occur on the chosen stream, in any order. An empty list asks for nothing.
    std::vector<std::string> named;
    // Texts that must not show on that stream.
    std::vector<std::string> absent = {};
};

// The entries go from the command line that is refused, through the set-up that fails, to two runs
// that do start and are stopped after one second. That last pair belongs together: the same log
// line must be missing without --verbose and present with it.
const RunMistake RUN_MISTAKES[] = {
    {"HelpLong", {"run", "--help"}, EXIT_ENDED, false, {"usage: selftest-host run", "exit status"}},
    {"HelpShort", {"run", "-h"}, EXIT_ENDED, false, {"usage: selftest-host run", "--no-service"}},
    {"UnknownOption",
     {"run", "--frobnicate"},
     EXIT_UNUSABLE,
     true,
     {"unknown option --frobnicate", "Try 'selftest-host run --help'."}},
    {"OptionWithoutValue", {"run", "--shared"}, EXIT_UNUSABLE, true, {"--shared needs a value"}},
    {"SecondsWithoutValue",
     {"run", "--seconds"},
     EXIT_UNUSABLE,
     true,
     {"--seconds needs a value", "Try 'selftest-host run --help'."}},
    {"SecondsNotANumber",
     {"run", "--seconds", "abc"},
     EXIT_UNUSABLE,
     true,
     {"--seconds needs a number of seconds above 0, not \"abc\""}},
    {"SecondsNegative",
     {"run", "--seconds", "-3"},
     EXIT_UNUSABLE,
     true,
     {"--seconds needs a number of seconds above 0"}},
    {"SecondsNotFinite",
     {"run", "--seconds", "nan"},
     EXIT_UNUSABLE,
     true,
     {"--seconds needs a number of seconds above 0"}},
    {"ExtraArgument",
     {"run", "extra"},
     EXIT_UNUSABLE,
     true,
     {"unexpected argument \"extra\": run takes options only"}},
    {"ServiceAndNoService",
     {"run", "--service", "http://127.0.0.1:1", "--no-service"},
     EXIT_UNUSABLE,
     true,
     {"--service and --no-service exclude each other"}},
    {"UnknownCommand", {"frobnicate"}, EXIT_UNUSABLE, true, {"unknown command"}},
    {"MissingProfile",
     {"run", "--device", "{root}/missing.json"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot read the device profile {root}/missing.json: No such file or directory",
      "give a JSON device profile with --device"}},
    {"ProfileIsAFolder",
     {"run", "--device", "{root}"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot read the device profile {root}: Is a directory"}},
    {"MalformedProfile",
     {"run", "--device", "{root}/malformed.json"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot read the device profile {root}/malformed.json: line 3, column 3: Missing a comma or "
      "'}' after an object member"}},
    {"ProfileNotAnObject",
     {"run", "--device", "{root}/list.json"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot read the device profile {root}/list.json: the profile must be a JSON object"}},
    {"ProfileMemberOfTheWrongType",
     {"run", "--device", "{root}/typo.json"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot read the device profile {root}/typo.json: \"isCharging\" must be true or false"}},
    {"MissingAssets",
     {"run", "--assets", "{root}/missing"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot use the assets folder {root}/missing: No such file or directory",
      "give the app's assets folder with --assets"}},
    {"SharedBelowAFile",
     {"run", "--shared", "{root}/file/shared"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot write into the shared folder {root}/file/shared: Not a directory",
      "give a writable folder with --shared"}},
    {"HistoryIsAFile",
     {"run", "--history", "{root}/file"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot write into the history folder {root}/file:", "--history"}},
    {"PicturesBelowAFile",
     {"run", "--pictures", "{root}/file/pictures"},
     EXIT_SET_UP_FAILED,
     true,
     {"cannot write pictures into {root}/file/pictures: Not a directory", "--pictures"}},
    {"QuietInitEntry", {"run", "--seconds", "1"}, EXIT_NOT_ENDED, true, {}, {"D/main"}},
    {"VerboseInitEntry",
     {"run", "--seconds", "1", "--verbose"},
     EXIT_NOT_ENDED,
     true,
     {"D/main: initApplication makes the application delegate"}},
};

// Takes the folders and run() from the fixture above and adds only the parameter, so a mistake
// meets the same surroundings as a good run.
class RunMistakeTest : public RunCommandTest, public testing::WithParamInterface<RunMistake> {
protected:
    // Works on its own copy of the text and leaves one without the marker as it is. With a root of
    // /tmp/a, "{root}/file" becomes "/tmp/a/file".
    std::string inRoot(std::string text) const {
        for (size_t at = text.find("{root}"); at != std::string::npos;
             at = text.find("{root}", at)) {
            // 6 is the length of "{root}".
            text.replace(at, 6, root.string());
        }
        return text;
    }
};

TEST_P(RunMistakeTest, SaysWhatIsWrong) {
    std::ofstream(root / "malformed.json")
        << "{\n  \"isCharging\": true\n  \"hasHomeButton\": false\n}";
    // Well-formed JSON, but an array where an object is required.
    std::ofstream(root / "list.json") << "[]";
    std::ofstream(root / "typo.json") << R"({"isCharging": "yes"})";
    // A plain file, so a path that goes on below it cannot be created, even by root, and fails
    // with "Not a directory".
    std::ofstream(root / "file") << "a file";
    const RunMistake& mistake = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : mistake.arguments) {
        arguments.push_back(inRoot(argument));
    }
    const test::ProgramRun result = run(arguments);
    EXPECT_EQ(result.exitCode, mistake.exitCode) << result.err;
    const std::string& shown = mistake.isOnStandardError ? result.err : result.out;
    const std::string& other = mistake.isOnStandardError ? result.out : result.err;
    for (const std::string& text : mistake.named) {
        // The expected text goes through inRoot too, since the message names the path as the
        // program received it.
        EXPECT_NE(shown.find(inRoot(text)), std::string::npos) << inRoot(text) << "\n" << shown;
    }
    for (const std::string& text : mistake.absent) {
        EXPECT_EQ(shown.find(text), std::string::npos) << shown;
    }
    // A run that never got going prints nothing besides its message.
    if (mistake.exitCode != EXIT_NOT_ENDED) {
        // Runs stopped by the time limit are left out because they write their ordinary progress
        // to the other stream.
        EXPECT_TRUE(other.empty()) << other;
    }
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

INSTANTIATE_TEST_SUITE_P(Mistakes, RunMistakeTest, testing::ValuesIn(RUN_MISTAKES),
                         [](const testing::TestParamInfo<RunMistake>& param) {
                             // Names each test after its entry instead of its index, as in
                             // Mistakes/RunMistakeTest.SaysWhatIsWrong/HelpLong.
                             return param.param.name;
                         });

// Root writes into any folder, whatever its mode.
TEST_F(RunCommandTest, AFolderWithoutWritePermissionIsNamedWithTheReason) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write into any folder";
    }
    fs::create_directories(root / "locked");
    // The folder can still be listed and entered, so only the attempt to write into it can fail.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const test::ProgramRun result = run({"run", "--shared", (root / "locked").string()});
    // Restored before any expectation is checked, so the folder does not stay locked whatever the
    // outcome.
    fs::permissions(root / "locked", fs::perms::owner_all);
    EXPECT_EQ(result.exitCode, EXIT_SET_UP_FAILED);
    EXPECT_NE(result.err.find("cannot write into the shared folder " + (root / "locked").string() +
                              ": Permission denied; give a writable folder with --shared"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

}  // namespace
