/*
 * Takes the place of the network by keeping each sent request beside the PendingRequest that its
 * handle shares. An answer marks the entry first and then posts the delivery, so the callback runs
 * when the poster runs that task. Entries are never removed, which keeps an index valid for the
 * client's life.
 */
#include "platform/http/ScriptedHttpClient.h"

#include <algorithm>
#include <utility>

#include "platform/http/PendingRequest.h"

namespace http {

ScriptedHttpClient::ScriptedHttpClient(MainThreadPoster poster)
    : postToMainThread(std::move(poster)) {}

RequestHandle ScriptedHttpClient::send(HttpRequest request, ResponseCallback callback) {
    auto pending = std::make_shared<PendingRequest>(std::move(callback));
    sentRequests.push_back({std::move(request), pending});
    // The entry above holds its own reference, so the request can still be answered after the
    // caller lets go of the handle.
    return RequestHandle(std::move(pending));
}

std::vector<HttpRequest> ScriptedHttpClient::getRequests() const {
    std::vector<HttpRequest> requests;
    for (const SentRequest& sent : sentRequests) {
        requests.push_back(sent.request);
    }
    return requests;
}

std::size_t ScriptedHttpClient::getPendingCount() const {
    return static_cast<std::size_t>(std::count_if(
        sentRequests.begin(), sentRequests.end(),
        [](const SentRequest& sent) { return !sent.isAnswered && !sent.pending->isDropped(); }));
}

bool ScriptedHttpClient::isDropped(std::size_t index) const {
    return index < sentRequests.size() && sentRequests[index].pending->isDropped();
}

bool ScriptedHttpClient::respondToNext(HttpResponse response) {
    for (std::size_t index = 0; index < sentRequests.size(); ++index) {
        if (!sentRequests[index].isAnswered && !sentRequests[index].pending->isDropped()) {
            return respond(index, std::move(response));
        }
    }
    return false;
}

bool ScriptedHttpClient::respond(std::size_t index, HttpResponse response) {
    if (index >= sentRequests.size() || sentRequests[index].isAnswered) {
        return false;
    }
    // Marked before posting, so a poster that runs the task at once cannot let the callback answer
    // this entry again.
    sentRequests[index].isAnswered = true;
    postToMainThread([pending = sentRequests[index].pending, response = std::move(response)] {
        pending->deliver(response);
    });
    return true;
}

}  // namespace http
