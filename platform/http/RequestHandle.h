#pragma once

#include <memory>

namespace http {

class PendingRequest;

// The sender's hold on a request it sent. Copies refer to the same request; an empty
// handle refers to none. A handle may outlive the client that gave it.
class RequestHandle {
public:
    RequestHandle() = default;
    explicit RequestHandle(std::shared_ptr<PendingRequest> request);

    // Drops the request: its callback is never called, even when its answer has already
    // arrived and waits in the main thread's queue. Main thread only; nothing happens
    // once the answer was delivered, or on an empty handle.
    void cancel();

private:
    std::shared_ptr<PendingRequest> pending;
};

}  // namespace http
