/*
 * Queues load requests and reports their results to callbacks on the main thread. loadURL only
 * records the request; finishLoading and failLoading both go through deliver, which picks the
 * callback by member pointer.
 */
#include "platform/engine/ui/WebView.h"

#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"

namespace engine::ui {

WebView* WebView::create() {
    return createNode<WebView>();
}

bool WebView::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void WebView::loadURL(const std::string& url, bool cleanCachedData) {
    loadRequests.push_back({url, cleanCachedData});
}

void WebView::finishLoading(const std::string& url) {
    deliver(&WebView::onDidFinishLoading, url);
}

void WebView::failLoading(const std::string& url) {
    deliver(&WebView::onDidFailLoading, url);
}

void WebView::deliver(LoadCallback WebView::*callback, const std::string& url) {
    // The reference keeps the view alive until the task has run. The callback is looked up then,
    // so one set in the meantime is used, and an empty one is skipped.
    RefPtr<WebView> self(this);
    Director::getInstance()->performOnMainThread([self, callback, url] {
        if (const LoadCallback& function = self.get()->*callback) {
            auto call = function;  // The callback may replace itself.
            call(self.get(), url);
        }
    });
}

}  // namespace engine::ui
