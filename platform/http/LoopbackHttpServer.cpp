/*
 * Answers HTTP requests on the loopback address with scripted replies. The constructor opens the
 * listening socket and starts one thread, which accepts a connection, reads and records its
 * request, sends an answer and closes the connection before taking the next. Calling threads and
 * that thread share the counts, records and replies under one mutex, and changed wakes the waiting
 * calls when a count or record grows. A byte in the stop pipe ends the serving thread's polls,
 * which lets the destructor join it.
 */
#include "platform/http/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <utility>

namespace http {

namespace {

// How long a client may take to send its whole request.
constexpr int READ_TIMEOUT_MS = 2000;
constexpr char HEADER_END[] = "\r\n\r\n";
constexpr char LINE_END[] = "\r\n";
constexpr char CONTENT_LENGTH[] = "content-length:";

std::string toLower(std::string text) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Finds the first Content-Length header, in upper or lower case, and reads the digits after it. In
// "Content-Length: 12" the prefix takes 15 characters, so the number starts at index 16 and 12 is
// returned. A missing header, or a value that does not parse or fit, gives 0, which means no body.
std::size_t readContentLength(const std::vector<std::string>& headers) {
    const std::string prefix = CONTENT_LENGTH;
    for (const std::string& line : headers) {
        if (toLower(line.substr(0, prefix.size())) != prefix) {
            continue;
        }
        const std::size_t start = line.find_first_not_of(' ', prefix.size());
        std::size_t length = 0;
        if (start != std::string::npos) {
            std::from_chars(line.data() + start, line.data() + line.size(), length);
        }
        return length;
    }
    return 0;
}

}  // namespace

// Each early return leaves port at 0 and server without a thread. The thread starts last, so it
// finds the listener and the reply already set.
LoopbackHttpServer::LoopbackHttpServer(ScriptedReply answer) : reply(std::move(answer)) {
    if (pipe2(stopPipe, O_CLOEXEC) != 0) {
        return;
    }
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // The system picks a free port.
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port = ntohs(address.sin_port);
    server = std::thread(&LoopbackHttpServer::serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    if (server.joinable()) {
        const char stop = 0;
        const ssize_t written = write(stopPipe[1], &stop, 1);
        static_cast<void>(written);  // A full pipe already says stop.
        server.join();
    }
    // Closed only after the join, since the serving thread polls these descriptors; -1 marks one
    // that was never opened.
    for (int descriptor : {listener, stopPipe[0], stopPipe[1]}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

std::string LoopbackHttpServer::getURL(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

int LoopbackHttpServer::getConnectionCount() const {
    std::lock_guard lock(mutex);
    return connectionCount;
}

std::vector<ReceivedRequest> LoopbackHttpServer::getReceived() const {
    std::lock_guard lock(mutex);
    return received;
}

bool LoopbackHttpServer::waitForReceived(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    // The count is cumulative, so requests recorded before the call satisfy it too. The lock is
    // released while waiting, which lets the serving thread record more.
    return changed.wait_for(lock, timeout, [&] { return received.size() >= count; });
}

bool LoopbackHttpServer::waitForAbandoned(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return abandonedCount >= count; });
}

void LoopbackHttpServer::serve() {
    while (true) {
        pollfd watched[2] = {{listener, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The stop byte is never read, so it stays visible to later polls, here and in
        // waitForInput.
        if (watched[1].revents != 0) {
            return;
        }
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        {
            // Counted before reading, so a connection that never sends a whole request counts too.
            std::lock_guard lock(mutex);
            ++connectionCount;
        }
        changed.notify_all();
        handle(connection);
        close(connection);
    }
}

void LoopbackHttpServer::handle(int connection) {
    ReceivedRequest request;
    if (!readRequest(connection, request)) {
        return;
    }
    ScriptedReply answer;
    {
        // The request is recorded and its answer picked under one lock, so a caller that returns
        // from waitForReceived and then calls setReply changes only later requests.
        std::lock_guard lock(mutex);
        received.push_back(std::move(request));
        if (queuedReplies.empty()) {
            answer = reply;
        } else {
            answer = std::move(queuedReplies.front());
            queuedReplies.erase(queuedReplies.begin());
        }
    }
    changed.notify_all();
    // The delay is spent watching the connection; without a delay no abandonment is counted.
    if (answer.delay.count() > 0) {
        const WaitResult waited = waitForInput(connection, static_cast<int>(answer.delay.count()));
        if (waited == WaitResult::STOPPED) {
            return;
        }
        if (waited == WaitResult::READABLE) {
            // The request is complete, so input now can only be the client closing.
            {
                std::lock_guard lock(mutex);
                ++abandonedCount;
            }
            changed.notify_all();
            return;
        }
    }
    writeReply(connection, answer);
}

// Collects chunks until the header block and the announced body length are there. A chunk may end
// anywhere, even inside the header end, so the search runs over all data so far.
bool LoopbackHttpServer::readRequest(int connection, ReceivedRequest& request) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    while (true) {
        if (headerEnd == std::string::npos) {
            headerEnd = data.find(HEADER_END);
            if (headerEnd != std::string::npos) {
                std::size_t start = 0;
                // With a 14-character request line and one header "A:b", headerEnd is 19: the
                // first line spans 0 to 14, the next 16 to 19, and start becomes 21, which ends
                // the loop.
                while (start < headerEnd) {
                    std::size_t end = data.find(LINE_END, start);
                    end = std::min(end, headerEnd);
                    std::string line = data.substr(start, end - start);
                    if (start == 0) {
                        request.requestLine = std::move(line);
                    } else {
                        request.headers.push_back(std::move(line));
                    }
                    start = end + 2;
                }
                bodyLength = readContentLength(request.headers);
            }
        }
        if (headerEnd != std::string::npos) {
            // The header end is four characters long, so bodyStart never passes data.size() and
            // the subtraction below cannot wrap.
            const std::size_t bodyStart = headerEnd + 4;
            if (data.size() - bodyStart >= bodyLength) {
                request.body = data.substr(bodyStart, bodyLength);
                return true;
            }
        }
        if (waitForInput(connection, READ_TIMEOUT_MS) != WaitResult::READABLE) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(count));
    }
}

LoopbackHttpServer::WaitResult LoopbackHttpServer::waitForInput(int connection, int timeoutMs) {
    pollfd watched[2] = {{connection, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    const int ready = poll(watched, 2, timeoutMs);
    if (ready == 0) {
        return WaitResult::TIMED_OUT;
    }
    if (ready < 0 || watched[1].revents != 0) {
        return WaitResult::STOPPED;
    }
    // A hang-up or error on the connection lands here too, because poll reports those unasked;
    // handle relies on this to notice a client that left.
    return WaitResult::READABLE;
}

void LoopbackHttpServer::setReply(ScriptedReply answer) {
    std::lock_guard lock(mutex);
    reply = std::move(answer);
}

void LoopbackHttpServer::queueReplies(std::vector<ScriptedReply> answers) {
    std::lock_guard lock(mutex);
    // Answers still queued from an earlier call are discarded.
    queuedReplies = std::move(answers);
}

void LoopbackHttpServer::writeReply(int connection, const ScriptedReply& answer) {
    // The length counts only the body, so "ok" gives 2. Connection: close matches serve, which
    // closes the connection after one answer.
    std::string text = "HTTP/1.1 " + std::to_string(answer.statusCode) +
                       " Scripted\r\nContent-Length: " + std::to_string(answer.body.size()) +
                       "\r\nConnection: close\r\n";
    for (const std::string& line : answer.headers) {
        text += line + LINE_END;
    }
    text += LINE_END;
    text += answer.body;
    std::size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL: a client that gave up must not kill the test with SIGPIPE.
        const ssize_t count =
            ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        // send may take only part of the text, so the next round continues from there.
        sent += static_cast<std::size_t>(count);
    }
}

}  // namespace http
