#pragma once

#include <functional>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ListView.h"
#include "platform/engine/ui/WebView.h"
#include "widgets/ScreenOverlay.h"

class ZyButton;

// A large modal box for reading a document: a title and either a scrolling text or a web
// page, with a radial ring while the page loads, and a close button. It is a singleton on the
// current screen, attached there by every show call (see ScreenOverlay); it forgets its
// callback when it leaves the scene graph, so owners assign callbackDismiss after each show.
// Only http and https links are loaded. Main thread only.
class PolicyPopup : public ScreenOverlay<PolicyPopup> {
public:
    // Nothing without a current screen.
    static void show(const std::string& title, const std::string& message, bool leftAligned);
    static void showWithLink(const std::string& title, const std::string& link);

    bool init() override;

    void setTitle(const std::string& title);
    // Shows the message in a scrolling list in place of the page.
    void setMessage(const std::string& message, bool leftAligned);
    // Loads the page with its cache cleared and runs the ring, which fills in 5 s unless
    // the page arrives first. A link that is not http or https is never loaded: the box
    // shows the full ring and no page, as after a failed load.
    void setLink(const std::string& link);
    void setShowing(bool on);
    // Closes the box, then calls callbackDismiss.
    void tapCancel();

    bool isShowing = false;
    std::function<void()> callbackDismiss;

protected:
    void forgetCallbacks() override;

private:
    // The web view's load events; only the singleton's own view counts.
    static void onPageFinished(engine::ui::WebView* sender);

    void revealPage(float dt);

    // True from a load asked for until its page arrived or something else took the box.
    bool isPageAwaited = false;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Label* titleLabel = nullptr;
    ZyButton* closeButton = nullptr;
    engine::ui::ListView* messageList = nullptr;
    engine::ui::WebView* webView = nullptr;
    engine::ProgressTimer* loadingRing = nullptr;
};
