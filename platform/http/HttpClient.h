#pragma once

#include <functional>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/RequestHandle.h"

namespace http {

using ResponseCallback = std::function<void(const HttpResponse& response)>;

// Hands a task to the main thread's run-on-main-thread queue. Called from other threads,
// so it must be safe to call from any thread.
using MainThreadPoster = std::function<void(std::function<void()> task)>;

// Sends POST requests asynchronously and delivers each answer on the main thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Returns at once. The callback runs once on the main thread with the answer, unless
    // the returned handle is cancelled first. Main thread only.
    virtual RequestHandle send(HttpRequest request, ResponseCallback callback) = 0;
};

// The process-wide client, set by the program when it starts and not owned here; null
// until then. Main thread only.
void setHttpClient(HttpClient* client);
HttpClient* getHttpClient();

}  // namespace http
