/*
 * Sends a JSON body through the HTTP client and ties every answer to a numbered pending period.
 * postJSON stores the callback and captures the current number; onResponse accepts an answer only
 * while that number is current, then closes the period and runs the callback. stopRequest closes
 * the period and drops the callback instead.
 */
#include "results/APIManager.h"

#include <new>
#include <utility>

#include "native/WebLink.h"
#include "platform/engine/Director.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"

namespace {

constexpr const char* JSON_HEADER = "Content-Type:application/json;charset=utf-8";

}  // namespace

APIManager* APIManager::getInstance() {
    if (!_instance) {
        _instance = new (std::nothrow) APIManager();
    }
    return _instance;
}

void APIManager::postJSON(const std::string& url, const std::string& body,
                          ResponseCallback callback) {
    _apiCallback = std::move(callback);
    const uint64_t period = _pendingPeriod;
    http::HttpClient* client = http::getHttpClient();
    if (!client || !isWebLink(url)) {
        // An empty handle: there is nothing to cancel, and the queued failure checks the period.
        _apiRequest = http::RequestHandle();
        engine::Director::getInstance()->performOnMainThread(
            [period] { getInstance()->onResponse(period, http::HttpResponse()); });
        return;
    }
    _apiRequest =
        client->send({url, {JSON_HEADER}, body}, [period](const http::HttpResponse& response) {
            getInstance()->onResponse(period, response);
        });
}

void APIManager::stopRequest() {
    if (_apiRequest) {
        endPendingPeriod();
        _apiCallback = nullptr;
    }
}

void APIManager::onResponse(uint64_t period, const http::HttpResponse& response) {
    if (period != _pendingPeriod) {
        return;
    }
    // The period closes before the callback runs, so inside the callback isRequesting is already
    // false and a new post gets the new number.
    endPendingPeriod();
    // Moved out first, so a callback that posts again keeps its own new callback.
    const ResponseCallback callback = std::exchange(_apiCallback, nullptr);
    if (callback) {
        callback(response);
    }
}

void APIManager::endPendingPeriod() {
    if (_apiRequest) {
        _apiRequest->cancel();
        _apiRequest.reset();
    }
    // With period 4 pending the count becomes 5, so an answer that still carries 4 fails the check
    // in onResponse.
    ++_pendingPeriod;
}
