/*
 * Submits result texts through checkToSubmitResult and checks the three things that come out: the
 * requests the HTTP client holds, the reports passed to the submit callback, and the message box.
 * The client is scripted, so a test submits, hands an answer to the waiting request with
 * respondToNext, and then calls step(), because the answer is judged when the next frame delivers
 * it. A retry starts from the box's OK, which posts again without a frame in between. Each test
 * starts with an empty report list and the fixture's callback in place.
 */
#include "results/Submission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SubmissionFixture.h"

namespace {

// Compared as a whole with the posted body, so a submission has to send it on unchanged.
constexpr const char* BODY = R"({"resultCount":"0"})";
// Where a post goes while _apiSubmitResult is empty.
constexpr const char* DEFAULT_ADDRESS = "https://api.quillfen.example/phoneapi/add";
const char* const ERROR_BOX = "error";
const char* const NO_INTERNET_BOX = "result_no_internet_access";

class SubmissionTest : public SubmissionFixture {
protected:
    // The base set-up runs first, so the recording callback is in place last. It turns the two
    // flags into one text: exit false with wait true becomes "stay+wait", exit true with wait
    // false becomes "exit".
    void SetUp() override {
        SubmissionFixture::SetUp();
        _callbackSubmitResult = [this](bool exit, bool wait) {
            reports.push_back(std::string(exit ? "exit" : "stay") + (wait ? "+wait" : ""));
        };
    }

    // In the order reported, so a comparison with the whole list also catches a report that came
    // twice.
    std::vector<std::string> reports;
};

// An answer is accepted when its code is 200 or 201 and its body is JSON without a refusing
// status; it then gives "exit" and no box. All other answers here give "stay" and a box, whose
// title tells a refusal from a missing exchange.
TEST_F(SubmissionTest, AnswerIsJudgedByStatusCodeAndBody) {
    struct Case {
        http::HttpResponse response;
        std::vector<std::string> reports;
        // Title and message of the box, or null for none.
        const char* boxTitle;
        // Read only when boxTitle is set, so both are null together.
        const char* boxMessage;
        const char* reason;
    };
    const std::string refused = "\"\nresult_submit_failed";
    // The NUL case passes its length of 3, because a string made from the bare literal would end
    // before the NUL and be the accepted "{}". The "%s%n" case expects the same characters back,
    // which shows that msg is inserted as text and not read as a format.
    const Case cases[] = {
        {answer(200, R"({"status":true,"urlResult":"u"})"),
         {"exit"},
         nullptr,
         nullptr,
         "status true"},
        {answer(201, "{}"), {"exit"}, nullptr, nullptr, "no status member"},
        {answer(200, " [] "), {"exit"}, nullptr, nullptr, "a value that is no object"},
        {answer(200, R"({"status":false,"msg":"device unknown"})"),
         {"stay"},
         ERROR_BOX,
         "msg = \"device unknown\"\nresult_submit_failed",
         "status false shows msg"},
        {answer(200, R"({"status":1,"msg":5})"),
         {"stay"},
         ERROR_BOX,
         "msg = \"\"\nresult_submit_failed",
         "status 1 refuses; a msg that is no text is empty"},
        {answer(200, R"({"status":"true","msg":"%s%n"})"),
         {"stay"},
         ERROR_BOX,
         "msg = \"%s%n\"\nresult_submit_failed",
         "a text true refuses; msg is no format"},
        {answer(200, "OK"), {"stay"}, ERROR_BOX, "msg = \"\"\nresult_submit_failed", "plain text"},
        {answer(200, ""), {"stay"}, ERROR_BOX, "msg = \"\"\nresult_submit_failed", "empty body"},
        {answer(200, std::string("{}\0", 3)),
         {"stay"},
         ERROR_BOX,
         "msg = \"\"\nresult_submit_failed",
         "a NUL after the object"},
        {answer(500, R"({"status":true})"),
         {"stay"},
         ERROR_BOX,
         "msg = \"\"\nresult_submit_failed",
         "a server error is no acceptance"},
        {answer(302, "{}"),
         {"stay"},
         ERROR_BOX,
         "msg = \"\"\nresult_submit_failed",
         "a redirect is not followed and not accepted"},
        {answer(404, R"({"msg":"gone"})"),
         {"stay"},
         ERROR_BOX,
         "msg = \"gone\"\nresult_submit_failed",
         "a client error keeps its msg"},
        {failure(), {"stay"}, NO_INTERNET_BOX, "result_turn_on_internet", "no exchange"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The box is one shared instance, so one left by the case before would fail the check that
        // an accepted answer shows none.
        ZyPopup::hide();
        reports.clear();

        checkToSubmitResult(BODY);
        // False would mean that no request was waiting; the steps after it would then judge
        // nothing, so the test stops here.
        ASSERT_TRUE(client.respondToNext(c.response));
        step();

        EXPECT_EQ(reports, c.reports);
        if (c.boxTitle) {
            EXPECT_TRUE(isBoxShowing(c.boxTitle, c.boxMessage));
        } else {
            EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
        }
    }
}

// The address is changed while the first request is still unanswered, and that request keeps the
// default one. The first answer must arrive before the second submission, since one in flight
// blocks the next.
TEST_F(SubmissionTest, PostsTheBodyToTheServiceOrTheStationsAddress) {
    checkToSubmitResult(BODY);
    _apiSubmitResult = "https://station.example/upload";
    client.respondToNext(answer(200, "{}"));
    step();
    checkToSubmitResult(BODY);

    ASSERT_EQ(client.getRequests().size(), 2u);
    EXPECT_EQ(client.getRequests()[0].url, DEFAULT_ADDRESS);
    EXPECT_EQ(client.getRequests()[0].body, BODY);
    EXPECT_EQ(client.getRequests()[0].headers,
              std::vector<std::string>{"Content-Type:application/json;charset=utf-8"});
    EXPECT_EQ(client.getRequests()[1].url, "https://station.example/upload");
}

// The failure comes without any answer from the client, yet it is reported like a lost connection:
// "stay" and the no-internet box.
TEST_F(SubmissionTest, ServiceSettingThatIsNotWebFailsWithoutAPost) {
    SettingManager* settings = SettingManager::getInstance();
    const std::string previous = settings->resultServiceAddress;
    settings->resultServiceAddress = "file:///sdcard";

    checkToSubmitResult(BODY);
    step();
    // Put back before the checks, because the setting belongs to a singleton that other tests
    // share, but after the step, so the whole submission sees the changed value.
    settings->resultServiceAddress = previous;

    EXPECT_EQ(client.getRequests().size(), 0u);
    EXPECT_EQ(reports, std::vector<std::string>{"stay"});
    EXPECT_TRUE(isBoxShowing(NO_INTERNET_BOX, "result_turn_on_internet"));
}

// The reports grow step by step: the failure gives "stay", OK adds "stay+wait", the refused retry
// adds "stay", and Cancel adds a last "stay" without a third request.
TEST_F(SubmissionTest, OkRetriesTheSameBodyAndCancelGivesUp) {
    checkToSubmitResult(BODY);
    client.respondToNext(failure());
    step();
    ASSERT_TRUE(ZyPopup::getInstance()->isShowing);

    ZyPopup::getInstance()->tapOk();
    // There is no step() between the tap and these checks: OK reports the wait and posts within
    // the tap itself.
    EXPECT_EQ(reports, (std::vector<std::string>{"stay", "stay+wait"}));
    ASSERT_EQ(client.getRequests().size(), 2u);
    EXPECT_EQ(client.getRequests()[1].body, BODY);

    client.respondToNext(answer(200, R"({"status":false})"));
    step();
    ASSERT_TRUE(isBoxShowing(ERROR_BOX, "msg = \"\"\nresult_submit_failed"));
    ZyPopup::getInstance()->tapCancel();
    EXPECT_EQ(reports, (std::vector<std::string>{"stay", "stay+wait", "stay", "stay"}));
    EXPECT_EQ(client.getRequests().size(), 2u);

    // Giving up leaves nothing in flight, so a new submission is posted and can still end in
    // "exit".
    checkToSubmitResult(BODY);
    client.respondToNext(answer(200, "{}"));
    step();
    EXPECT_EQ(reports.back(), "exit");
}

TEST_F(SubmissionTest, RetryPostsToTheAddressOfThatMoment) {
    _apiSubmitResult = "https://station.example/upload";
    checkToSubmitResult(BODY);
    client.respondToNext(failure());
    step();
    // Cleared while the box is up, so a retry that had kept the first address would post to the
    // station again.
    _apiSubmitResult.clear();

    ZyPopup::getInstance()->tapOk();

    ASSERT_EQ(client.getRequests().size(), 2u);
    EXPECT_EQ(client.getRequests()[1].url, DEFAULT_ADDRESS);
}

// The two phases differ: a first submission while charging is dropped without a report, while a
// retry reports its wait before the charging state holds back the post.
TEST_F(SubmissionTest, NothingIsPostedWhileCharging) {
    phone->getProfile().isCharging = true;
    checkToSubmitResult(BODY);
    step();
    EXPECT_EQ(client.getRequests().size(), 0u);
    EXPECT_TRUE(reports.empty());

    phone->getProfile().isCharging = false;
    checkToSubmitResult(BODY);
    client.respondToNext(failure());
    step();
    phone->getProfile().isCharging = true;
    ZyPopup::getInstance()->tapOk();

    // The one request is the submission made while unplugged.
    EXPECT_EQ(client.getRequests().size(), 1u);
    EXPECT_EQ(reports, (std::vector<std::string>{"stay", "stay+wait"}))
        << "the retry reports a wait although nothing was posted";
}

TEST_F(SubmissionTest, SecondSubmitWhileOneIsInFlightSendsNothing) {
    checkToSubmitResult(BODY);
    checkToSubmitResult(R"({"resultCount":"1"})");
    EXPECT_EQ(client.getRequests().size(), 1u);

    client.respondToNext(answer(200, "{}"));
    step();
    EXPECT_EQ(reports, std::vector<std::string>{"exit"}) << "judged once";

    // A total of two, not three, shows that the blocked body was dropped and not queued behind the
    // first.
    checkToSubmitResult(BODY);
    EXPECT_EQ(client.getRequests().size(), 2u) << "the next submission goes out again";
}

TEST_F(SubmissionTest, EmptyCallbackDropsTheReportButStillShowsTheBox) {
    _callbackSubmitResult = nullptr;
    checkToSubmitResult(BODY);
    client.respondToNext(failure());
    step();
    EXPECT_TRUE(isBoxShowing(NO_INTERNET_BOX, "result_turn_on_internet"));
}

TEST_F(SubmissionTest, WriteAndSubmitReportsToItsOwnCallback) {
    std::vector<std::string> own;
    // The lambda refers to the local `own`, which therefore has to live until step() has delivered
    // the report.
    DataManager::getResultStringWithWriteAndSubmit(
        {}, nullptr, [&](bool exit, bool) { own.push_back(exit ? "exit" : "stay"); }, true);
    ASSERT_EQ(client.getRequests().size(), 1u);
    client.respondToNext(answer(200, R"({"status":true})"));
    step();

    EXPECT_EQ(own, std::vector<std::string>{"exit"});
    // There is one callback slot, _callbackSubmitResult, and this call overwrites it.
    EXPECT_TRUE(reports.empty()) << "the fixture's callback was replaced";
}

}  // namespace
