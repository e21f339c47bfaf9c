#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace engine::ui {

// The platform's browser view over a rectangle of the screen. The stand-in loads nothing:
// it records each link it is asked to load, and the platform side, or a test in its
// place, reports how a load ended. Anchor at its centre.
class WebView : public Node {
public:
    using LoadCallback = std::function<void(WebView* sender, const std::string& url)>;

    struct LoadRequest {
        std::string url;
        bool cleanCachedData = false;
        bool operator==(const LoadRequest&) const = default;
    };

    static WebView* create();
    bool init() override;

    void loadURL(const std::string& url, bool cleanCachedData = false);
    // Every load asked for, oldest first.
    const std::vector<LoadRequest>& getLoadRequests() const { return loadRequests; }

    void setOnDidFinishLoading(LoadCallback callback) { onDidFinishLoading = std::move(callback); }
    void setOnDidFailLoading(LoadCallback callback) { onDidFailLoading = std::move(callback); }

    // The platform side, called on the main thread: the page finished or failed loading.
    // The callback runs in the next frame, and the view stays alive until then.
    void finishLoading(const std::string& url);
    void failLoading(const std::string& url);

private:
    void deliver(LoadCallback WebView::*callback, const std::string& url);

    std::vector<LoadRequest> loadRequests;
    LoadCallback onDidFinishLoading;
    LoadCallback onDidFailLoading;
};

}  // namespace engine::ui
