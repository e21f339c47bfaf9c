/*
 * Turns raw touches into began, moved, ended and cancelled reports for one handler. init registers
 * a one-by-one listener whose callbacks lead to the private touch methods. These share
 * reportedTouchId: the began step sets it, and the later steps act only on a touch that matches
 * it. Highlight changes reach onStateChanged before the handler is called.
 */
#include "platform/engine/ui/Widget.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ui/ScrollView.h"

namespace engine::ui {

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) {
        return false;
    }
    listener->setSwallowTouches(true);
    // The handler may remove or release this widget; each callback keeps it alive.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        RefPtr<Widget> keep(this);
        return onTouchBegan(touch);
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        RefPtr<Widget> keep(this);
        onTouchMoved(touch);
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        RefPtr<Widget> keep(this);
        onTouchFinished(touch, false);
    };
    listener->onTouchCancelled = [this](Touch* touch, Event*) {
        RefPtr<Widget> keep(this);
        onTouchFinished(touch, true);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

void Widget::addTouchEventListener(TouchEventCallback callback) {
    touchEventCallback = std::move(callback);
}

void Widget::setEnabled(bool value) {
    enabled = value;
    // Disabling in mid-touch forgets the touch, so its later moves and its end fail the id check
    // and reach no handler.
    if (!enabled) {
        reportedTouchId.reset();
        highlighted = false;
    }
    // Runs even when the value is unchanged, unlike the call in setHighlighted.
    onStateChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local) &&
           isInsideClippingAncestors(this, worldPoint);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!hitTest(touch->getLocation())) {
        return false;
    }
    if (touchEnabled && enabled) {
        reportedTouchId = touch->getID();
        setHighlighted(true);
        report(TouchEventType::BEGAN);
    }
    // Claimed even when nothing was reported, since only a claimed touch is swallowed.
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    // An empty reportedTouchId equals no id, so touches that were only swallowed stop here too.
    if (reportedTouchId != touch->getID()) {
        return;
    }
    setHighlighted(hitTest(touch->getLocation()));
    report(TouchEventType::MOVED);
}

void Widget::onTouchFinished(Touch* touch, bool cancelled) {
    if (reportedTouchId != touch->getID()) {
        return;
    }
    // The touch counts as over before onStateChanged and the handler run.
    reportedTouchId.reset();
    const bool inside = !cancelled && hitTest(touch->getLocation());
    setHighlighted(false);
    report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

// The hook runs only on a real change, so a finger moving about inside the area does not repeat
// it.
void Widget::setHighlighted(bool value) {
    if (highlighted != value) {
        highlighted = value;
        onStateChanged();
    }
}

void Widget::report(TouchEventType type) {
    if (touchEnabled && touchEventCallback) {
        auto callback = touchEventCallback;  // The handler may replace itself.
        callback(this, type);
    }
}

}  // namespace engine::ui
