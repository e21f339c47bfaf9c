#pragma once

#include <functional>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ListView.h"
#include "platform/engine/ui/WebView.h"

class ZyButton;

// A large modal box for reading a document: a title and either a scrolling text or a web
// page, with a radial ring while the page loads, and a close button. It is a singleton that
// sits on the current screen (the running scene's child with tag 1) at z 2; a show call on
// another screen makes a new one. When it leaves the scene graph it detaches itself and is
// forgotten with its callback, so owners assign callbackDismiss after each show. Only http
// and https links are loaded. Main thread only.
class PolicyPopup : public engine::Node {
public:
    // The singleton; a new hidden one, attached nowhere, when there is none. Nobody holds a
    // new one until it is attached, so it lasts only to the end of the frame unless it is.
    // Null when it cannot be made.
    static PolicyPopup* getInstance();
    // Makes sure the singleton sits on `parent` at `z`; a singleton elsewhere is replaced.
    static void addToParent(engine::Node* parent, int z);
    // Nothing without a current screen.
    static void show(const std::string& title, const std::string& message, bool leftAligned);
    static void showWithLink(const std::string& title, const std::string& link);

    bool init() override;
    ~PolicyPopup() override;
    void onEnter() override;
    void onExit() override;

    // The common view steps; releaseAll detaches the singleton, forgets it and empties
    // callbackDismiss.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll();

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

    bool isFirstEnter = true;
    bool isShowing = false;
    std::function<void()> callbackDismiss;

private:
    static PolicyPopup* attachToCurrentScreen();
    static PolicyPopup* attachTo(engine::Node* parent, int z);
    // The web view's load events; only the singleton's own view counts.
    static void onPageFinished(engine::ui::WebView* sender);

    void revealPage(float dt);
    void detachAndForget();

    static inline PolicyPopup* _instance = nullptr;

    // True from a load asked for until its page arrived or something else took the box.
    bool isPageAwaited = false;
    engine::Sprite* backgroundSprite = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::Label* titleLabel = nullptr;
    ZyButton* closeButton = nullptr;
    engine::ui::ListView* messageList = nullptr;
    engine::ui::WebView* webView = nullptr;
    engine::ProgressTimer* loadingRing = nullptr;
    // The node the singleton was added to; not owned, and cleared when it leaves.
    engine::Node* attachedParent = nullptr;
};
