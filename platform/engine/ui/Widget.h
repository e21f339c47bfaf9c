#pragma once

#include <functional>
#include <optional>

#include "platform/engine/Node.h"
#include "platform/engine/Touch.h"

namespace engine::ui {

// A node that takes the touches landing on its content rectangle and reports them to
// one handler. It claims and swallows every touch in its area, even with no handler and
// while disabled, so nothing beneath it sees those touches; it takes none while it or an
// ancestor is hidden or off stage. Anchor at its centre.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

    bool init() override;

    // One handler; a second call replaces the first. ENDED comes only for a touch lifted
    // inside the area, CANCELED for one lifted outside or cancelled by the platform.
    void addTouchEventListener(TouchEventCallback callback);
    // While either is false the handler hears nothing; the area still swallows touches.
    void setTouchEnabled(bool value) { touchEnabled = value; }
    bool isTouchEnabled() const { return touchEnabled; }
    void setEnabled(bool value);
    bool isEnabled() const { return enabled; }
    // True while a reported touch is held down inside the area.
    bool isHighlighted() const { return highlighted; }

    // The world point lies on the content rectangle and inside every clipping scroll view
    // above this widget.
    bool hitTest(Vec2 worldPoint) const;

protected:
    // The enabled or highlighted state changed.
    virtual void onStateChanged() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchFinished(Touch* touch, bool cancelled);
    void setHighlighted(bool value);
    void report(TouchEventType type);

    TouchEventCallback touchEventCallback;
    bool touchEnabled = true;
    bool enabled = true;
    bool highlighted = false;
    // The touch being reported to the handler; other touches in the area are only swallowed.
    std::optional<int> reportedTouchId;
};

}  // namespace engine::ui
