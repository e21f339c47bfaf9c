#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/e2e/StationFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_ENDED = 0;
// Longer than two of the screens' one-second retry ticks.
constexpr std::chrono::milliseconds LATE{2500};

// The result screen posts once a second until the service takes the result; the completion
// screen of sequence mode submits once a second until then and ends the app.
struct ServiceCase {
    const char* name;
    const char* option;
    bool isHistoryKept;
};

class ResultServiceTest : public test::StationFixture,
                          public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(ResultServiceTest, AResultIsPostedAgainUntilTakenAndNeverTwiceAtOnce) {
    const ServiceCase& c = GetParam();
    writeShared("testList.txt", "proximity;");
    service.queueReplies({
        {200, R"({"status": false, "msg": "not now"})", {}, {}},
        {500, R"({"status": true})", {}, {}},
        {200, R"({"status": false, "msg": "slow"})", {}, LATE},
        test::acceptingReply(),
    });
    // A fifth answer would show a post that went out while the slow one was pending.
    service.setReply({200, "unexpected", {}, {}});
    const std::vector<std::string> options =
        c.option ? std::vector<std::string>{c.option} : std::vector<std::string>{};
    const test::ProgramRun run = runHost(options);
    ASSERT_EQ(run.exitCode, EXIT_ENDED) << run.err << run.out;

    const std::vector<std::string> posted = getPostedBodies();
    ASSERT_EQ(posted.size(), 4u) << run.out;
    for (const std::string& body : posted) {
        EXPECT_EQ(body, posted.front());
    }
    EXPECT_EQ(test::readResultJson(posted.front()), (test::Verdicts{{"proximity", "PASSED"}}));

    if (c.isHistoryKept) {
        // One file, written after every post and last with the link the service returned.
        const std::vector<fs::path> history = listHistory();
        ASSERT_EQ(history.size(), 1u);
        const std::string stored = test::readText(history.front());
        EXPECT_NE(stored.find(std::string(R"("urlResult":")") + test::RESULT_LINK + "\""),
                  std::string::npos)
            << stored;
    } else {
        EXPECT_TRUE(listHistory().empty());
        EXPECT_NE(run.out.find("; the app ended itself."), std::string::npos) << run.out;
        EXPECT_TRUE(fs::exists(getShared() / "result.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultServiceTest,
                         ::testing::Values(ServiceCase{"ResultScreen", nullptr, true},
                                           ServiceCase{"CompletionScreen", "--sequence", false}),
                         test::NameOfCase());

}  // namespace
