#include "host/commands/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/commands/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ENDED = 0;
constexpr int EXIT_SET_UP_FAILED = 1;
constexpr int EXIT_UNUSABLE = 2;
constexpr int EXIT_NOT_ENDED = 3;

class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) /
               ("host-run-" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        for (const char* folder : {"shared", "history", "temporary"}) {
            fs::create_directories(root / folder);
        }
    }
    void TearDown() override { fs::remove_all(root); }

    // The host in a process of its own, its temporary folders under the test's folder.
    test::ProgramRun run(const std::vector<std::string>& arguments) const {
        return test::runProgram(HOST_PROGRAM, arguments, root,
                                {"TMPDIR=" + (root / "temporary").string()});
    }

    void writeRequest(const std::string& text) const {
        std::ofstream(root / "shared" / "testList.txt") << text;
    }

    std::vector<std::string> stationRun(const std::string& seconds = "1800") const {
        return {"run",       "--external",
                "--shared",  (root / "shared").string(),
                "--history", (root / "history").string(),
                "--seconds", seconds};
    }

    fs::path root;
};

TEST_F(RunCommandTest, RunsAWholeTestOfTheStationsRequest) {
    writeRequest("proximity;volumeup;lcd_screen;\n");
    const test::ProgramRun result = run(stationRun());
    EXPECT_EQ(result.exitCode, EXIT_ENDED) << result.err;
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
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "history")) {
        ++historyFiles;
        EXPECT_NE(test::readText(entry.path()).find(R"("urlResult":"http://127.0.0.1:)"),
                  std::string::npos);
    }
    EXPECT_EQ(historyFiles, 1);
    // Nothing is left in the temporary folder.
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

TEST_F(RunCommandTest, SaysWhenTheTestDoesNotEndInTime) {
    writeRequest("multitouch;\n");
    const test::ProgramRun result = run(stationRun("6"));
    EXPECT_EQ(result.exitCode, EXIT_NOT_ENDED);
    EXPECT_NE(result.err.find("did not end within 6 s of engine time; give it more with --seconds"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::is_empty(root / "temporary"));
}

TEST_F(RunCommandTest, HelpGoesToStandardOutput) {
    const test::ProgramRun result = run({"run", "--help"});
    EXPECT_EQ(result.exitCode, EXIT_ENDED);
    EXPECT_EQ(result.out.rfind("usage: selftest-host run", 0), 0u) << result.out;
    EXPECT_TRUE(result.err.empty());
}

TEST_F(RunCommandTest, CommandLinesThatCannotBeUsed) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"run", "--bogus"}, "unknown option --bogus"},
        {{"run", "--shared"}, "--shared needs a value"},
        {{"run", "--seconds", "-3"}, "--seconds needs a number of seconds above 0"},
        {{"run", "--seconds", "nan"}, "--seconds needs a number of seconds above 0"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const test::ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, EXIT_UNUSABLE);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(RunCommandTest, AProfileThatCannotBeReadStopsTheRun) {
    std::ofstream(root / "profile.json") << "{ not json";
    for (const fs::path& profile : {root / "missing.json", root / "profile.json"}) {
        SCOPED_TRACE(profile);
        const test::ProgramRun result = run({"run", "--device", profile.string()});
        EXPECT_EQ(result.exitCode, EXIT_SET_UP_FAILED);
        EXPECT_NE(result.err.find("cannot read the device profile"), std::string::npos);
    }
}

}  // namespace
