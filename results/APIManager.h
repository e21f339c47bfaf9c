#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/http/HttpResponse.h"
#include "platform/http/RequestHandle.h"

// Posts the result JSON to the result service, one pending request at a time, and hands its
// answer back once. Made on first use and never destroyed; main thread only.
class APIManager : public engine::Ref {
public:
    using ResponseCallback = std::function<void(const http::HttpResponse& response)>;

    // Null only when the first call cannot allocate the object.
    static APIManager* getInstance();
    APIManager(const APIManager&) = delete;
    APIManager& operator=(const APIManager&) = delete;

    // Sends the body with the one JSON header and returns at once. The request replaces the
    // pending one, which is still sent; the first answer to arrive after this call, of either
    // request, goes to this callback and ends the pending state, and the other is ignored. Only
    // http and https addresses are sent; any other, or a missing HTTP client, is answered as a
    // failed exchange in a later frame.
    void postJSON(const std::string& url, const std::string& body, ResponseCallback callback);
    // True from postJSON until its answer arrives or stopRequest runs.
    bool isRequesting() const { return _apiRequest.has_value(); }
    // Drops the pending request, whose answer then reaches no callback.
    void stopRequest();

private:
    APIManager() = default;
    // The answer to a request sent in pending period `period`.
    void onResponse(uint64_t period, const http::HttpResponse& response);
    void endPendingPeriod();

    static inline APIManager* _instance = nullptr;
    static inline std::optional<http::RequestHandle> _apiRequest;
    static inline ResponseCallback _apiCallback;
    // Counts the pending periods that ended, so that a late answer to a request of an ended
    // period cannot end a later one.
    static inline uint64_t _pendingPeriod = 0;
};
