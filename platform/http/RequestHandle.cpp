/*
 * Forwards a cancel to the PendingRequest shared with the client; an empty handle skips it.
 */
#include "platform/http/RequestHandle.h"

#include <utility>

#include "platform/http/PendingRequest.h"

namespace http {

RequestHandle::RequestHandle(std::shared_ptr<PendingRequest> request)
    : pending(std::move(request)) {}

void RequestHandle::cancel() {
    if (pending) {
        pending->drop();
    }
}

}  // namespace http
