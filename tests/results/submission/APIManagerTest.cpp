/*
 * Tests how posts are sent and how their answers reach a single pending callback. The tests post
 * through the shared APIManager, let the fixture's client answer a request by its index or in
 * turn, and run step to deliver the answer on the main thread. Until that step the answer is only
 * queued, which leaves room to try a stop in between.
 */
#include "results/APIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SubmissionFixture.h"

namespace {

constexpr const char* URL = "https://api.example/phoneapi/add";

class APIManagerTest : public SubmissionFixture {
protected:
    // Posts, recording "tag:body" for each answer that reaches the callback.
    void post(const std::string& tag, const std::string& url = URL) {
        // The tag is captured by value because the callback runs after post has returned.
        APIManager::getInstance()->postJSON(url, "{}", [this, tag](const http::HttpResponse& r) {
            answers.push_back(tag + ":" + (r.hasSucceeded ? r.body : "failed"));
        });
    }

    std::vector<std::string> answers;
};

TEST_F(APIManagerTest, PostsTheBodyWithTheOneJsonHeader) {
    APIManager::getInstance()->postJSON(URL, R"({"a":"\u00e9"})", nullptr);

    ASSERT_EQ(client.getRequests().size(), 1u);
    const http::HttpRequest request = client.getRequests()[0];
    EXPECT_EQ(request.url, URL);
    EXPECT_EQ(request.headers,
              std::vector<std::string>{"Content-Type:application/json;charset=utf-8"});
    EXPECT_EQ(request.body, R"({"a":"\u00e9"})");
}

TEST_F(APIManagerTest, IsRequestingUntilTheAnswerArrives) {
    APIManager* api = APIManager::getInstance();
    EXPECT_FALSE(api->isRequesting());
    post("a");
    EXPECT_TRUE(api->isRequesting());
    client.respondToNext(answer(200, "x"));
    EXPECT_TRUE(api->isRequesting()) << "the answer waits for the main thread";

    step();

    EXPECT_FALSE(api->isRequesting());
    EXPECT_EQ(answers, std::vector<std::string>{"a:x"});
}

TEST_F(APIManagerTest, StoppedRequestNeverCallsBack) {
    post("a");
    client.respondToNext(answer(200, "late"));  // Already queued when the stop comes.
    APIManager::getInstance()->stopRequest();
    step();

    EXPECT_FALSE(APIManager::getInstance()->isRequesting());
    EXPECT_TRUE(client.isDropped(0));
    EXPECT_TRUE(answers.empty());
}

TEST_F(APIManagerTest, FirstAnswerOfEitherPostGoesToTheNewestCallbackOnce) {
    struct Case {
        std::size_t firstAnswered;
        std::vector<std::string> answers;
        const char* reason;
    };
    const Case cases[] = {
        {0, {"b:0"}, "the older request answers first"},
        {1, {"b:1"}, "the newer request answers first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The client keeps its requests across the cases, so indexes count from the current size.
        // Further down, base + 1 - firstAnswered names the other request: offset 1 for 0 and 0 for
        // 1.
        const std::size_t base = client.getRequests().size();
        answers.clear();
        post("a");
        post("b");
        ASSERT_EQ(client.getRequests().size(), base + 2) << "both are sent";

        // The second post replaced a's callback, so b's receives this answer even when it belongs
        // to a's request.
        client.respond(base + c.firstAnswered, answer(200, std::to_string(c.firstAnswered)));
        step();
        client.respond(base + 1 - c.firstAnswered, answer(200, "other"));
        step();

        EXPECT_EQ(answers, c.answers);
        EXPECT_FALSE(APIManager::getInstance()->isRequesting());
    }
}

TEST_F(APIManagerTest, LateAnswerOfAnEndedPeriodLeavesANewPostPending) {
    post("a");
    post("b");
    client.respond(1, answer(200, "1"));
    step();
    // The answer to request 1 ended the wait, so c begins a new one. The leftover request 0 must
    // neither reach c's callback nor end its wait.
    post("c");

    client.respond(0, answer(200, "stale"));
    step();
    EXPECT_TRUE(APIManager::getInstance()->isRequesting()) << "a's answer belongs to no one";
    client.respond(2, answer(200, "2"));
    step();

    EXPECT_EQ(answers, (std::vector<std::string>{"b:1", "c:2"}));
}

TEST_F(APIManagerTest, CallbackThatPostsAgainKeepsItsNewCallback) {
    APIManager::getInstance()->postJSON(URL, "{}", [this](const http::HttpResponse&) {
        answers.push_back("first");
        // Posts from inside the callback: a manager that cleared its callback after the call, not
        // before it, would lose this new one.
        post("second");
    });
    client.respondToNext(answer(200, ""));
    step();
    client.respondToNext(answer(200, "x"));
    step();

    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second:x"}));
}

TEST_F(APIManagerTest, AddressThatIsNotWebFailsWithoutBeingSent) {
    const char* const addresses[] = {"ftp://api.example/add", "file:///etc/passwd", "",
                                     "api.example/phoneapi/add"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        answers.clear();
        post("a", address);
        // A refused address counts as pending until the next frame, so callers meet the same order
        // of events as with a sent request.
        EXPECT_TRUE(APIManager::getInstance()->isRequesting());
        EXPECT_TRUE(answers.empty()) << "the failure arrives in a later frame";
        step();
        EXPECT_EQ(answers, std::vector<std::string>{"a:failed"});
    }
    EXPECT_EQ(client.getRequests().size(), 0u);
}

TEST_F(APIManagerTest, NoClientFailsInTheNextFrame) {
    // Without a client the failure must still come through the callback, as it does for a refused
    // address.
    http::setHttpClient(nullptr);
    post("a");
    step();
    EXPECT_EQ(answers, std::vector<std::string>{"a:failed"});
}

}  // namespace
