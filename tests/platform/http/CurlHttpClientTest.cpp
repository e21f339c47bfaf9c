/*
 * Drives a real CurlHttpClient against a loopback server and checks the answers, the bytes that
 * arrive and the moments at which callbacks may run. The client posts its answers to the fixture's
 * MainThreadQueue, and a callback runs only when the test thread runs that queue. Several tests
 * use this gap: they wait without running anything, cancel the request or destroy the client, then
 * run the queue and count the calls.
 */
#include "platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MainThreadQueue.h"
#include "RefusingPort.h"
#include "platform/http/LoopbackHttpServer.h"

namespace {

using http::CurlHttpClient;
using http::HttpRequest;
using http::HttpResponse;
using http::RequestHandle;
using namespace std::chrono_literals;

constexpr auto ANSWER_TIMEOUT = 2000ms;
// Longer than any test waits, so a client that waited for it would fail the test.
constexpr auto STALL = 1500ms;
// Far below STALL, so in the stalled case the client's own limit has to end the request at about
// 300 ms, well before the server would answer at 1500 ms.
constexpr auto SHORT_TOTAL_TIMEOUT = 300ms;
constexpr char JSON_HEADER[] = "Content-Type:application/json;charset=utf-8";
constexpr char PATH[] = "/phoneapi/add";
constexpr char REQUEST_LINE[] = "POST /phoneapi/add HTTP/1.1";

std::string toLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Returns whole lines in their original spelling, duplicates included, so comparing with a
// one-element list also proves that the header was sent just once.
std::vector<std::string> headersNamed(const http::ReceivedRequest& request,
                                      const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& line : request.headers) {
        // The colon takes part in the comparison, so a longer header name that merely begins with
        // this one does not match. A line shorter than the name yields a shorter piece, which
        // cannot match either.
        if (toLower(line.substr(0, name.size() + 1)) == toLower(name) + ":") {
            found.push_back(line);
        }
    }
    return found;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    std::unique_ptr<CurlHttpClient> makeClient(http::CurlTimeouts timeouts = {}) {
        return CurlHttpClient::create(queue.getPoster(), timeouts);
    }

    // Sends and runs the queue until the answer comes; nothing when it does not in time.
    std::optional<HttpResponse> sendAndWait(http::HttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> answer;
        // The handle that send returns is discarded here and an answer is still expected, so
        // letting go of a handle must not cancel its request.
        client.send(std::move(request),
                    [&answer](const HttpResponse& response) { answer = response; });
        queue.runUntil([&answer] { return answer.has_value(); }, ANSWER_TIMEOUT);
        return answer;
    }

    MainThreadQueue queue;  // Declared first: every client's poster points into it.
};

// hasSucceeded tells whether an exchange was completed, not whether its status was good: 500 and
// 302 expect true as well.
TEST_F(CurlHttpClientTest, HandsBackStatusAndBodyWithoutFollowingRedirects) {
    struct Case {
        int statusCode;
        std::string body;
        std::vector<std::string> headers;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {200, "{\"status\":true,\"urlResult\":\"https://example.org/r\"}", {}, "accepted"},
        {500, "<h1>Internal error</h1>", {}, "a server error is still a completed exchange"},
        {302, "", {"Location: /moved"}, "a redirect is handed back, not followed"},
        {301, "", {"Location: https://example.org/"}, "nor is one to another host"},
        {204, "", {}, "no body"},
        {200, std::string(CurlHttpClient::MAX_RESPONSE_BYTES, 'x'), {}, "a body at the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        http::LoopbackHttpServer server({c.statusCode, c.body, c.headers});
        ASSERT_NE(server.getPort(), 0);
        std::unique_ptr<CurlHttpClient> client = makeClient();
        ASSERT_NE(client, nullptr);

        const std::optional<HttpResponse> answer =
            sendAndWait(*client, {server.getURL(PATH), {JSON_HEADER}, "{}"});

        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->hasSucceeded);
        EXPECT_EQ(answer->statusCode, c.statusCode);
        EXPECT_EQ(answer->body, c.body);
        EXPECT_EQ(answer->errorText, "");
        const std::vector<http::ReceivedRequest> received = server.getReceived();
        // Following the redirect to /moved would bring a second request to this server. For the
        // redirect to another host it is the status, still 301, that shows it was not followed.
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].requestLine, REQUEST_LINE);
    }
}

TEST_F(CurlHttpClientTest, SendsTheHeaderAndBodyExactlyAsGiven) {
    http::LoopbackHttpServer server({200, "{}", {}});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    // Bytes that text handling would lose: a zero, a line end, a byte that is not UTF-8.
    const std::string body = std::string("{\"a\":\"b\0c\"}\r\n\xff", 15) + std::string(3000, 'z');

    ASSERT_TRUE(sendAndWait(*client, {server.getURL(PATH), {JSON_HEADER}, body}).has_value());

    const std::vector<http::ReceivedRequest> received = server.getReceived();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].requestLine, REQUEST_LINE);
    // libcurl gives a POST a form Content-Type of its own unless one is supplied, so the list must
    // hold the given line and nothing else.
    EXPECT_EQ(headersNamed(received[0], "Content-Type"), std::vector<std::string>{JSON_HEADER});
    // The body has 15 + 3000 bytes, so the expected value is 3015. A length measured up to the
    // first zero byte would be 7.
    EXPECT_EQ(headersNamed(received[0], "Content-Length"),
              std::vector<std::string>{"Content-Length: " + std::to_string(body.size())});
    EXPECT_EQ(received[0].body, body);
}

TEST_F(CurlHttpClientTest, ReportsFailureWithoutStatusOrBody) {
    enum class Target { SERVER, REFUSING_PORT, NONE };
    struct Case {
        std::string scheme;
        Target target;  // NONE: the address is the scheme's own, without a host.
        http::ScriptedReply reply;
        // For ftp and gopher the server really is listening, so 0 shows that the client refused
        // the scheme before connecting. The time-out and the oversized body come after a
        // connection, hence 1.
        int expectedConnections;
        const char* reason;
    };
    // The oversized body is one byte longer than the largest one the first test accepts, so the
    // two tests pin the limit from both sides.
    const std::vector<Case> cases = {
        {"http", Target::REFUSING_PORT, {}, 0, "nothing listens"},
        {"http", Target::SERVER, {200, "late", {}, STALL}, 1, "the total time-out ends it"},
        {"http",
         Target::SERVER,
         {200, std::string(CurlHttpClient::MAX_RESPONSE_BYTES + 1, 'x'), {}},
         1,
         "the body is one byte over the limit"},
        {"ftp", Target::SERVER, {}, 0, "only http and https are spoken"},
        {"gopher", Target::SERVER, {}, 0, "nor any other protocol libcurl knows"},
        {"file", Target::NONE, {}, 0, "nor are local files read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        http::LoopbackHttpServer server(c.reply);
        ASSERT_NE(server.getPort(), 0);
        RefusingPort refusing;
        ASSERT_NE(refusing.port, 0);
        const int port = c.target == Target::SERVER ? server.getPort() : refusing.port;
        const std::string url = c.target == Target::NONE
                                    ? c.scheme + ":///etc/hostname"
                                    : c.scheme + "://127.0.0.1:" + std::to_string(port) + PATH;
        std::unique_ptr<CurlHttpClient> client =
            makeClient({.connect = SHORT_TOTAL_TIMEOUT, .total = SHORT_TOTAL_TIMEOUT});
        ASSERT_NE(client, nullptr);
        const auto start = std::chrono::steady_clock::now();

        const std::optional<HttpResponse> answer = sendAndWait(*client, {url, {JSON_HEADER}, "{}"});

        ASSERT_TRUE(answer.has_value());
        // sendAndWait allows 2000 ms, which is longer than STALL, so the elapsed time needs its
        // own check: an end before 1500 ms shows that the client did not wait for the server.
        EXPECT_LT(std::chrono::steady_clock::now() - start, STALL);
        EXPECT_FALSE(answer->hasSucceeded);
        EXPECT_EQ(answer->statusCode, 0);
        EXPECT_EQ(answer->body, "");
        EXPECT_NE(answer->errorText, "");
        EXPECT_EQ(server.getConnectionCount(), c.expectedConnections);
    }
}

TEST_F(CurlHttpClientTest, AnswersOnTheThreadThatRunsTheQueueOnly) {
    http::LoopbackHttpServer server({200, "{}", {}});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    int callCount = 0;
    std::thread::id answeringThread;
    // Both variables are written without a lock, which is sound only because the callback runs on
    // this thread, inside runPending.
    client->send({server.getURL(PATH), {JSON_HEADER}, "{}"}, [&](const HttpResponse&) {
        ++callCount;
        answeringThread = std::this_thread::get_id();
    });

    ASSERT_TRUE(queue.waitForTask(ANSWER_TIMEOUT));
    EXPECT_EQ(callCount, 0);  // The answer waits in the queue until the main thread runs it.
    queue.runPending();

    EXPECT_EQ(callCount, 1);
    EXPECT_EQ(answeringThread, std::this_thread::get_id());
}

TEST_F(CurlHttpClientTest, DropAfterTheAnswerArrivedNeverCallsBack) {
    http::LoopbackHttpServer server({200, "{}", {}});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    int callCount = 0;
    RequestHandle handle = client->send({server.getURL(PATH), {JSON_HEADER}, "{}"},
                                        [&callCount](const HttpResponse&) { ++callCount; });

    ASSERT_TRUE(queue.waitForTask(ANSWER_TIMEOUT));
    // The transfer is over and its task is already queued, so there is nothing left to abort. The
    // queue cannot take a task back, so runPending still runs it, and the task itself must then
    // skip the callback.
    handle.cancel();
    queue.runPending();

    EXPECT_EQ(callCount, 0);
}

TEST_F(CurlHttpClientTest, DropDuringTheTransferAbortsItAndNeverCallsBack) {
    http::LoopbackHttpServer server({200, "late", {}, STALL});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    int callCount = 0;
    RequestHandle handle = client->send({server.getURL(PATH), {JSON_HEADER}, "{}"},
                                        [&callCount](const HttpResponse&) { ++callCount; });
    // Makes sure the request is in the middle of the server's stall. Cancelling earlier might only
    // test a request that never left the client.
    ASSERT_TRUE(server.waitForReceived(1, ANSWER_TIMEOUT));

    handle.cancel();

    // The connection closes long before the server would answer or the client time out.
    EXPECT_TRUE(server.waitForAbandoned(1, STALL / 2));
    queue.runPending();
    EXPECT_EQ(callCount, 0);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientDropsItsPendingRequests) {
    http::LoopbackHttpServer server({200, "late", {}, STALL});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    int callCount = 0;
    client->send({server.getURL(PATH), {JSON_HEADER}, "{}"},
                 [&callCount](const HttpResponse&) { ++callCount; });
    ASSERT_TRUE(server.waitForReceived(1, ANSWER_TIMEOUT));
    // A second request meanwhile waits for the busy server.
    client->send({server.getURL(PATH), {JSON_HEADER}, "{}"},
                 [&callCount](const HttpResponse&) { ++callCount; });

    // The queue has not been run yet, so any task the client posted outlives it and runs below.
    // Such a task must neither call back nor touch the destroyed client.
    client.reset();

    EXPECT_TRUE(server.waitForAbandoned(1, STALL / 2));
    queue.runPending();
    EXPECT_EQ(callCount, 0);
}

TEST_F(CurlHttpClientTest, AnswersEachOfSeveralRequestsOnce) {
    http::LoopbackHttpServer server({200, "{}", {}});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    constexpr int REQUEST_COUNT = 3;
    std::vector<int> callCounts(REQUEST_COUNT, 0);
    for (int index = 0; index < REQUEST_COUNT; ++index) {
        client->send({server.getURL(PATH), {JSON_HEADER}, std::to_string(index)},
                     [&callCounts, index](const HttpResponse&) { ++callCounts[index]; });
    }

    // Counts the slots that stand at exactly 1. A slot that reached 2 would no longer count, so a
    // double answer ends in a time-out instead of passing.
    ASSERT_TRUE(queue.runUntil(
        [&] { return std::count(callCounts.begin(), callCounts.end(), 1) == REQUEST_COUNT; },
        ANSWER_TIMEOUT));

    // Brings out a surplus answer that was queued after the last round.
    queue.runPending();
    EXPECT_EQ(callCounts, std::vector<int>(REQUEST_COUNT, 1));
    EXPECT_EQ(server.getReceived().size(), static_cast<std::size_t>(REQUEST_COUNT));
}

TEST_F(CurlHttpClientTest, CallbackMaySendTheNextRequestAndDropItsOwn) {
    http::LoopbackHttpServer server({200, "{}", {}});
    ASSERT_NE(server.getPort(), 0);
    std::unique_ptr<CurlHttpClient> client = makeClient();
    ASSERT_NE(client, nullptr);
    const HttpRequest request = {server.getURL(PATH), {JSON_HEADER}, "{}"};
    // Declared before the send because the callback captures it by reference. Its assignment is
    // complete before the callback reads it, since callbacks wait until this same thread enters
    // runUntil.
    RequestHandle handle;
    int firstCount = 0;
    int secondCount = 0;
    handle = client->send(request, [&](const HttpResponse&) {
        ++firstCount;
        handle.cancel();  // Too late to matter, and must not harm the running callback.
        // Overwrites the handle of the request being answered while its callback is still running.
        // The second answer arrives as a new task, which a later round of runUntil picks up.
        handle = client->send(request, [&secondCount](const HttpResponse&) { ++secondCount; });
    });

    ASSERT_TRUE(queue.runUntil([&] { return secondCount > 0; }, ANSWER_TIMEOUT));

    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(secondCount, 1);
    EXPECT_EQ(server.getReceived().size(), 2u);
}

}  // namespace
