#pragma once

#include <atomic>

#include "platform/http/HttpClient.h"

namespace http {

// What a client and the handle it gave out share about one request until its answer is
// delivered. Only isDropped may be called off the main thread.
class PendingRequest {
public:
    explicit PendingRequest(ResponseCallback answer);

    // Releases the callback at once; it is never called afterwards.
    void drop();
    bool isDropped() const;

    // Calls the callback with the answer unless the request was dropped; at most once.
    void deliver(const HttpResponse& response);

private:
    std::atomic<bool> wasDropped = false;
    bool wasDelivered = false;
    ResponseCallback callback;
};

}  // namespace http
