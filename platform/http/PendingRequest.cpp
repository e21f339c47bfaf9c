#include "platform/http/PendingRequest.h"

#include <utility>

namespace http {

PendingRequest::PendingRequest(ResponseCallback answer) : callback(std::move(answer)) {}

void PendingRequest::drop() {
    wasDropped = true;
    callback = nullptr;
}

bool PendingRequest::isDropped() const {
    return wasDropped;
}

void PendingRequest::deliver(const HttpResponse& response) {
    if (wasDropped || wasDelivered) {
        return;
    }
    wasDelivered = true;
    // Moved out first, so a callback that drops or replaces this request cannot destroy
    // itself while it runs.
    ResponseCallback answer = std::move(callback);
    callback = nullptr;
    if (answer) {
        answer(response);
    }
}

}  // namespace http
