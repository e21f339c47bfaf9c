#include "platform/http/CurlHttpClient.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "platform/http/PendingRequest.h"

namespace http {

namespace {

// How long the worker waits on the network before it looks for dropped transfers again.
constexpr int DROP_CHECK_INTERVAL_MS = 50;
constexpr char ALLOWED_PROTOCOLS[] = "http,https";
constexpr char START_FAILED_TEXT[] = "The transfer could not be set up.";
constexpr char TOO_LARGE_TEXT[] = "The response is too large.";

[[nodiscard]] bool initializeCurlOnce() {
    // libcurl's global set-up must not run twice at the same time; a function-local static is
    // initialised exactly once, whichever thread makes the first client.
    static const bool isInitialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return isInitialized;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

struct CurlHttpClient::Transfer {
    // Called by libcurl with each chunk of the response body.
    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* transfer);
    [[nodiscard]] bool addHeader(const char* line);

    std::shared_ptr<PendingRequest> pending;  // Moved into the delivery when the answer goes.
    HttpRequest request;  // Kept for the whole transfer: libcurl reads the body in place.
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    std::string responseBody;
    bool isTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t CurlHttpClient::Transfer::appendBody(char* data, std::size_t size, std::size_t count,
                                                 void* transfer) {
    Transfer& self = *static_cast<Transfer*>(transfer);
    const std::size_t length = size * count;  // libcurl always passes a size of 1.
    if (length > MAX_RESPONSE_BYTES - self.responseBody.size()) {
        self.isTooLarge = true;
        return 0;  // Anything short of length makes libcurl abort the transfer.
    }
    self.responseBody.append(data, length);
    return length;
}

bool CurlHttpClient::Transfer::addHeader(const char* line) {
    curl_slist* longer = curl_slist_append(headers.get(), line);
    if (longer == nullptr) {
        return false;  // The list is left as it was.
    }
    headers.release();  // Once the list has a head, appending returns that same head.
    headers.reset(longer);
    return true;
}

std::unique_ptr<CurlHttpClient> CurlHttpClient::create(MainThreadPoster postToMainThread,
                                                       CurlTimeouts timeouts) {
    if (!postToMainThread || !initializeCurlOnce()) {
        return nullptr;
    }
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CurlHttpClient> client(
        new (std::nothrow) CurlHttpClient(std::move(postToMainThread), timeouts, multi));
    if (!client) {
        curl_multi_cleanup(multi);
    }
    return client;
}

CurlHttpClient::CurlHttpClient(MainThreadPoster poster, CurlTimeouts limits, CURLM* multiHandle)
    : postToMainThread(std::move(poster)), timeouts(limits), multi(multiHandle) {}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex);
        isStopping = true;
    }
    wakeup.notify_one();
    curl_multi_wakeup(multi);
    worker.join();
    for (const std::unique_ptr<Transfer>& transfer : transfers) {
        curl_multi_remove_handle(multi, transfer->easy.get());
    }
    transfers.clear();
    curl_multi_cleanup(multi);
}

RequestHandle CurlHttpClient::send(HttpRequest request, ResponseCallback callback) {
    auto pending = std::make_shared<PendingRequest>(std::move(callback));
    auto transfer = std::make_unique<Transfer>();
    transfer->pending = pending;
    transfer->request = std::move(request);
    {
        std::lock_guard lock(mutex);
        queued.push_back(std::move(transfer));
    }
    wakeup.notify_one();
    // Ends a wait on the transfers already under way, so this one starts at once.
    curl_multi_wakeup(multi);
    return RequestHandle(std::move(pending));
}

void CurlHttpClient::runWorker() {
    while (true) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::unique_lock lock(mutex);
            wakeup.wait(lock,
                        [this] { return isStopping || !queued.empty() || !transfers.empty(); });
            if (isStopping) {
                return;
            }
            arrived.swap(queued);
        }
        for (std::unique_ptr<Transfer>& transfer : arrived) {
            if (transfer->pending->isDropped()) {
                continue;
            }
            if (startTransfer(*transfer)) {
                transfers.push_back(std::move(transfer));
            } else {
                HttpResponse failure;
                failure.errorText = START_FAILED_TEXT;
                deliver(*transfer, std::move(failure));
            }
        }
        abortDroppedTransfers();
        int runningCount = 0;
        curl_multi_perform(multi, &runningCount);
        collectFinishedTransfers();
        if (!transfers.empty()) {
            curl_multi_poll(multi, nullptr, 0, DROP_CHECK_INTERVAL_MS, nullptr);
        }
    }
}

bool CurlHttpClient::startTransfer(Transfer& transfer) {
    transfer.easy.reset(curl_easy_init());
    if (!transfer.easy) {
        return false;
    }
    for (const std::string& line : transfer.request.headers) {
        if (!transfer.addHeader(line.c_str())) {
            return false;
        }
    }

    CURL* easy = transfer.easy.get();
    const std::string& body = transfer.request.body;
    const bool isConfigured =
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_URL, transfer.request.url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        // Time-outs must not raise signals in a program with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(timeouts.connect.count())) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts.total.count())) ==
            CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) ==
            CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers.get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::appendBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    return isConfigured && curl_multi_add_handle(multi, easy) == CURLM_OK;
}

void CurlHttpClient::abortDroppedTransfers() {
    // Nobody waits for their answers, so they are not left to run into their time-outs.
    std::erase_if(transfers, [this](const std::unique_ptr<Transfer>& transfer) {
        if (!transfer->pending->isDropped()) {
            return false;
        }
        curl_multi_remove_handle(multi, transfer->easy.get());
        return true;
    });
}

void CurlHttpClient::collectFinishedTransfers() {
    int messagesLeft = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &messagesLeft)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message is gone once its handle is removed, so it is read first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto found = std::find_if(
            transfers.begin(), transfers.end(),
            [easy](const std::unique_ptr<Transfer>& t) { return t->easy.get() == easy; });
        if (found == transfers.end()) {
            continue;
        }
        curl_multi_remove_handle(multi, easy);
        finishTransfer(**found, result);
        transfers.erase(found);
    }
}

void CurlHttpClient::finishTransfer(Transfer& transfer, CURLcode result) {
    HttpResponse response;
    if (result == CURLE_OK) {
        long statusCode = 0;
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &statusCode);
        response.hasSucceeded = true;
        response.statusCode = static_cast<int>(statusCode);
        response.body = std::move(transfer.responseBody);
    } else if (transfer.isTooLarge) {
        response.errorText = TOO_LARGE_TEXT;
    } else if (transfer.errorBuffer[0] != '\0') {
        response.errorText = transfer.errorBuffer;
    } else {
        response.errorText = curl_easy_strerror(result);
    }
    deliver(transfer, std::move(response));
}

void CurlHttpClient::deliver(Transfer& transfer, HttpResponse response) {
    // Whether the request was dropped is decided on the main thread when the task runs, so a
    // drop that comes after this point still silences the callback.
    postToMainThread([pending = std::move(transfer.pending), response = std::move(response)] {
        pending->deliver(response);
    });
}

}  // namespace http
