#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace http {

// What the server read from one connection.
struct ReceivedRequest {
    std::string requestLine;           // "POST /path HTTP/1.1"
    std::vector<std::string> headers;  // Raw lines, without their line ends.
    std::string body;
};

// What the server answers to every request.
struct ScriptedReply {
    int statusCode = 200;
    std::string body;
    std::vector<std::string> headers;  // Extra lines, "Location: /moved".
    // Waited before answering; cut short when the client gives up.
    std::chrono::milliseconds delay{0};
};

// An HTTP/1.1 server on 127.0.0.1 at a port of the system's choice. It serves one
// connection at a time, one request per connection, and records what arrived.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(ScriptedReply answer);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The answer to the requests that arrive from now on.
    void setReply(ScriptedReply answer);
    // The answers to the next requests, one each in this order; later requests get the reply
    // that `setReply` set.
    void queueReplies(std::vector<ScriptedReply> answers);

    // 0 when the server could not start.
    int getPort() const { return port; }
    std::string getURL(const std::string& path) const;

    int getConnectionCount() const;
    std::vector<ReceivedRequest> getReceived() const;
    // Each wait is false when the count is not reached within timeout.
    bool waitForReceived(std::size_t count, std::chrono::milliseconds timeout);
    // Connections the client closed before its answer was sent.
    bool waitForAbandoned(int count, std::chrono::milliseconds timeout);

private:
    enum class WaitResult { READABLE, TIMED_OUT, STOPPED };

    void serve();
    void handle(int connection);
    // False when the client went away, stalled, or the server stops first.
    bool readRequest(int connection, ReceivedRequest& request);
    WaitResult waitForInput(int connection, int timeoutMs);
    void writeReply(int connection, const ScriptedReply& answer);

    int listener = -1;
    int stopPipe[2] = {-1, -1};  // Written once to end the serving thread.
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable changed;
    ScriptedReply reply;
    std::vector<ScriptedReply> queuedReplies;
    int connectionCount = 0;
    int abandonedCount = 0;
    std::vector<ReceivedRequest> received;

    std::thread server;
};

}  // namespace http
