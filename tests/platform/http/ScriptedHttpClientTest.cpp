/*
 * Tests the scripted HTTP client, which keeps the requests sent to it and lets a test choose when
 * each is answered and with what. The fixture gives the client a post function that only appends
 * tasks to a queue, so an answer moves in two steps: respond or respondToNext posts it, and
 * runQueue delivers it to the callback. Between the two steps a test can cancel a handle and see
 * what still arrives.
 */
#include "platform/http/ScriptedHttpClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using http::HttpRequest;
using http::HttpResponse;
using http::RequestHandle;
using http::ScriptedHttpClient;

HttpResponse okResponse(std::string body) {
    HttpResponse response;
    response.hasSucceeded = true;
    response.statusCode = 200;
    response.body = std::move(body);
    return response;
}

class ScriptedHttpClientTest : public ::testing::Test {
protected:
    // Swaps the tasks out first, so a task that posts another one does not change the vector being
    // walked; the new task waits for the next runQueue.
    void runQueue() {
        std::vector<std::function<void()>> ready;
        ready.swap(queue);
        for (const std::function<void()>& task : ready) {
            task();
        }
    }

    RequestHandle send(const std::string& body) {
        return client.send({"https://results.example/phoneapi/add", {}, body},
                           [this, body](const HttpResponse& response) {
                               answers.push_back(body + "=" + response.body);
                           });
    }

    std::vector<std::function<void()>> queue;
    ScriptedHttpClient client{[this](std::function<void()> task) { queue.push_back(task); }};
    std::vector<std::string> answers;  // "request body=response body", in delivery order.
};

TEST_F(ScriptedHttpClientTest, KeepsEveryRequestAsSent) {
    const HttpRequest request = {"https://results.example/phoneapi/add",
                                 {"Content-Type:application/json;charset=utf-8"},
                                 "{\"a\":1}"};
    client.send(request, nullptr);

    const std::vector<HttpRequest> requests = client.getRequests();

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, request.url);
    EXPECT_EQ(requests[0].headers, request.headers);
    EXPECT_EQ(requests[0].body, request.body);
}

TEST_F(ScriptedHttpClientTest, AnswersOldestFirstThroughTheQueueSkippingDropped) {
    send("a");
    RequestHandle dropped = send("b");
    send("c");
    dropped.cancel();

    ASSERT_TRUE(client.respondToNext(okResponse("1")));
    ASSERT_TRUE(client.respondToNext(okResponse("2")));
    // "a" took "1" and "c" took "2", with "b" passed over, so no request is left to answer.
    EXPECT_FALSE(client.respondToNext({}));
    EXPECT_TRUE(answers.empty());  // Nothing arrives before the main thread runs its queue.
    runQueue();

    EXPECT_EQ(answers, (std::vector<std::string>{"a=1", "c=2"}));
    // Requests are numbered from 0 in sending order, so 1 is "b".
    EXPECT_TRUE(client.isDropped(1));
    EXPECT_EQ(client.getPendingCount(), 0u);
}

TEST_F(ScriptedHttpClientTest, LateAnswerToADroppedRequestStaysSilent) {
    RequestHandle handle = send("a");
    ASSERT_TRUE(client.respond(0, okResponse("1")));
    handle.cancel();  // After the answer was posted, before it ran.
    runQueue();

    EXPECT_TRUE(answers.empty());
    // Request 0 has already had its answer and 1 was never sent, so neither can be answered.
    EXPECT_FALSE(client.respond(0, {}));
    EXPECT_FALSE(client.respond(1, {}));
}

}  // namespace
