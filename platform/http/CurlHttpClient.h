#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http/HttpClient.h"

namespace http {

// Zero leaves connecting to libcurl's own limit of 300 s, and the whole exchange unlimited.
struct CurlTimeouts {
    std::chrono::milliseconds connect{10'000};
    std::chrono::milliseconds total{30'000};  // The whole exchange, connecting included.
};

// The real client: libcurl on one worker thread of its own, which runs its transfers
// side by side. Follows no redirects and speaks only http and https.
class CurlHttpClient final : public HttpClient {
public:
    // Null when libcurl cannot be set up. The poster is called on the worker thread.
    static std::unique_ptr<CurlHttpClient> create(MainThreadPoster postToMainThread,
                                                  CurlTimeouts timeouts = {});
    // Drops every request whose answer is not yet in the main thread's queue and joins the
    // worker; a transfer under way is aborted, not waited for.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestHandle send(HttpRequest request, ResponseCallback callback) override;

    // A longer answer body fails the transfer, so a faulty server cannot fill the memory.
    static constexpr std::size_t MAX_RESPONSE_BYTES = 1 << 20;

private:
    struct Transfer;

    CurlHttpClient(MainThreadPoster poster, CurlTimeouts limits, CURLM* multiHandle);

    // Worker thread.
    void runWorker();
    [[nodiscard]] bool startTransfer(Transfer& transfer);
    void abortDroppedTransfers();
    void collectFinishedTransfers();
    void finishTransfer(Transfer& transfer, CURLcode result);
    void deliver(Transfer& transfer, HttpResponse response);

    MainThreadPoster postToMainThread;
    CurlTimeouts timeouts;
    CURLM* multi = nullptr;  // Owned; used by the worker only, apart from curl_multi_wakeup.

    std::mutex mutex;  // Guards queued and isStopping.
    std::condition_variable wakeup;
    std::vector<std::unique_ptr<Transfer>> queued;
    bool isStopping = false;

    // Transfers under way. Only the worker touches them until it is joined; the destructor
    // then frees the rest on the main thread, where the callbacks belong.
    std::vector<std::unique_ptr<Transfer>> transfers;

    std::thread worker{&CurlHttpClient::runWorker, this};  // Last: starts once the rest is set.
};

}  // namespace http
