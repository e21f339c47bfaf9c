#pragma once

#include <optional>

#include "platform/engine/Node.h"
#include "platform/engine/Touch.h"

namespace engine::ui {

class ScrollView;

// Told when a scroll view's content moves.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed: by a drag, a deceleration, an animation or a call.
    // Setting the offset it already has reports nothing.
    virtual void scrollViewDidScroll(ScrollView*) {}
    // A touch moved far enough to become a drag.
    virtual void scrollViewDidBeginDragging(ScrollView*) {}
    // The dragging finger was lifted, or the platform cancelled the touch.
    virtual void scrollViewDidEndDragging(ScrollView*) {}
};

// A vertically scrolling window, the view, onto a container. The node's position is the
// view's lower-left corner; the node's content size is the size of the scrolled content,
// which is the container's. Children added to the scroll view go into the container.
// The content offset is the container's position in the view: (0, 0) shows the bottom of
// the content and (0, view height - content height) its top. While clipping is on, the
// content draws only inside the view rectangle, and touches outside it miss the content.
//
// A touch in the view that moves more than a few points drags the content with the
// finger; released while moving, the content decelerates over the next frames. Without
// bounce the offset always stays within the content; with it, a drag may pull the
// content past its ends, and it slides back on release.
class ScrollView : public Node {
public:
    static ScrollView* create(Size viewSize);
    bool init(Size viewSize);

    // Tree
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view childName) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    Node* getContainer() const { return container; }

    // Geometry
    virtual void setViewSize(Size value);
    Size getViewSize() const { return viewSize; }
    void setContentSize(Size value) override;
    void setBounceable(bool value);
    bool isBounceable() const { return bounceable; }
    void setClippingToBounds(bool value) { clippingToBounds = value; }
    bool isClippingToBounds() const { return clippingToBounds; }
    // The world point lies in the view and inside every clipping scroll view above it.
    bool isPointInView(Vec2 worldPoint) const;

    // Offsets. Only the vertical part is kept within the content.
    // An animated change takes 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves the content evenly over `seconds` of the director's clock.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const { return container->getPosition(); }
    // Shows the top of the content at once.
    void scrollToTop();
    // Stops the content moving on after a drag; nothing happens when it does not.
    void stopDeceleration();

    void setDelegate(ScrollViewDelegate* value) { delegate = value; }
    ScrollViewDelegate* getDelegate() const { return delegate; }

    void onExit() override;
    void visit(Canvas& canvas, const AffineTransform& parentTransform,
               float parentOpacity) override;

protected:
    // Touch steps for a touch in the view; only the touch being followed reaches the
    // moved, ended and cancelled steps.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    bool isDragging() const { return dragging; }
    // Runs after every change of the offset, before the delegate is told.
    virtual void onContentOffsetChanged() {}

private:
    Vec2 keepWithinContent(Vec2 offset) const;
    void moveContainer(Vec2 offset);
    void finishDragging();
    void decelerate(float dt);
    void animateOffset(float dt);

    Node* container = nullptr;
    Size viewSize;
    bool bounceable = true;
    bool clippingToBounds = true;
    ScrollViewDelegate* delegate = nullptr;
    std::optional<int> followedTouchId;
    bool dragging = false;
    // Vertical distances in the view's coordinates: the last drag step, and what the
    // decelerating content moves in the next frame of 1/60 s.
    float lastDragStep = 0;
    float decelerationStep = 0;
    Vec2 animationStart;
    Vec2 animationTarget;
    float animationDuration = 0;
    float animationElapsed = 0;
};

// True when the world point lies inside the view of every clipping scroll view that
// holds `node`.
bool isInsideClippingAncestors(const Node* node, Vec2 worldPoint);

}  // namespace engine::ui
