#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/http/HttpClient.h"

namespace http {

class PendingRequest;

// A client for tests: it sends nothing, keeps every request, and answers when the test
// says so, through the same main-thread poster as the real client. Main thread only.
class ScriptedHttpClient final : public HttpClient {
public:
    explicit ScriptedHttpClient(MainThreadPoster poster);

    RequestHandle send(HttpRequest request, ResponseCallback callback) override;

    // Every request sent, in the order sent, whether answered, dropped or neither.
    std::vector<HttpRequest> getRequests() const;
    // Requests neither answered nor dropped.
    std::size_t getPendingCount() const;
    // False also for an index out of range.
    bool isDropped(std::size_t index) const;

    // Answers the oldest request that is neither answered nor dropped. False when there is
    // none.
    bool respondToNext(HttpResponse response);
    // Answers the request with this index in sending order. A dropped request is answered
    // too, as a late answer from the network would be, and its callback stays silent. False
    // when the index is out of range or the request was answered already.
    bool respond(std::size_t index, HttpResponse response);

private:
    struct SentRequest {
        HttpRequest request;
        std::shared_ptr<PendingRequest> pending;
        bool isAnswered = false;
    };

    MainThreadPoster postToMainThread;
    std::vector<SentRequest> sentRequests;
};

}  // namespace http
