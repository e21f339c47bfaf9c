/*
 * Moves a container node up and down behind a fixed window, driven by touches, timed animation and
 * deceleration. The listener built in init passes the followed touch to the virtual touch steps. A
 * release ends in finishDragging, which schedules either a slide back or a deceleration. Offset
 * changes made here go through moveContainer, which places the container, then runs the subclass
 * hook, then tells the delegate. Those calls may change or remove the view, so state is settled
 * before them.
 */
#include "platform/engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"

namespace engine::ui {
namespace {

// A touch that moves no farther than this, in world points, is still a tap.
constexpr float DRAG_THRESHOLD = 8;
// Seconds, for an animated setContentOffset and for the slide back after a release past the ends.
constexpr float ANIMATION_DURATION = 0.15f;
// Deceleration: each frame of 1/60 s keeps this share of the speed, and the content
// stops once a frame would move it less than the stop distance.
constexpr float DECELERATION_FRAMES_PER_SECOND = 60;
// A release step of 10 falls to the stop distance after 45 frames, 0.75 s, having moved the
// content about 180 points.
constexpr float DECELERATION_RATE = 0.95f;
constexpr float DECELERATION_STOP_DISTANCE = 1;
// Frame times add up in floating point; an animation due within this margin is done.
constexpr float TIME_EPSILON = 1e-5f;

constexpr std::string_view DECELERATION_KEY = "ScrollView.decelerate";
constexpr std::string_view ANIMATION_KEY = "ScrollView.animateOffset";

}  // namespace

// The walk starts at the parent, so a scroll view passed as the node is not tested against its own
// rectangle. Scroll views that do not clip are skipped, and a node without clipping ancestors
// gives true.
bool isInsideClippingAncestors(const Node* node, Vec2 worldPoint) {
    for (const Node* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent()) {
        const auto* scrollView = dynamic_cast<const ScrollView*>(ancestor);
        if (!scrollView || !scrollView->isClippingToBounds()) {
            continue;
        }
        const Size view = scrollView->getViewSize();
        if (!Rect(0, 0, view.width, view.height)
                 .containsPoint(scrollView->convertToNodeSpace(worldPoint))) {
            return false;
        }
    }
    return true;
}

ScrollView* ScrollView::create(Size viewSize) {
    return createNode<ScrollView>(viewSize);
}

// The container must exist before setContentSize runs, because the override writes to it.
bool ScrollView::init(Size size) {
    container = Node::create();
    auto* listener = EventListenerTouchOneByOne::create();
    if (!container || !listener) {
        return false;
    }
    // The one-argument form would pass on to this class's own and add it to itself.
    Node::addChild(container, 0);
    // Content starts as large as the view, so the one vertical offset within it is 0.
    viewSize = size;
    setContentSize(size);

    listener->setSwallowTouches(true);
    // A delegate may remove or release this view; each callback keeps it alive.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        RefPtr<ScrollView> keep(this);
        // The touch steps are virtual, so a subclass's override runs here and in the callbacks
        // below.
        return onTouchBegan(touch);
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        // An empty id equals no touch, so events that arrive after onExit or a finished drag are
        // dropped.
        if (followedTouchId == touch->getID()) {
            RefPtr<ScrollView> keep(this);
            onTouchMoved(touch);
        }
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        if (followedTouchId == touch->getID()) {
            RefPtr<ScrollView> keep(this);
            onTouchEnded(touch);
        }
    };
    listener->onTouchCancelled = [this](Touch* touch, Event*) {
        if (followedTouchId == touch->getID()) {
            RefPtr<ScrollView> keep(this);
            onTouchCancelled(touch);
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

void ScrollView::addChild(Node* child) {
    container->addChild(child);
}

void ScrollView::addChild(Node* child, int z) {
    container->addChild(child, z);
}

void ScrollView::addChild(Node* child, int z, int childTag) {
    container->addChild(child, z, childTag);
}

void ScrollView::addChild(Node* child, int z, std::string_view childName) {
    container->addChild(child, z, childName);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == container) {
        return;  // The view never works without its container.
    }
    container->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() {
    container->removeAllChildren();
}

// Without bounce, a taller view can push the offset out of range: with content 300 high, growing
// the view from 100 to 150 raises the lowest offset from -200 to -150.
void ScrollView::setViewSize(Size value) {
    viewSize = value;
    if (!bounceable) {
        moveContainer(keepWithinContent(getContentOffset()));
    }
}

// The node takes the new size first, because keepWithinContent reads it from there.
void ScrollView::setContentSize(Size value) {
    Node::setContentSize(value);
    container->setContentSize(value);
    if (!bounceable) {
        moveContainer(keepWithinContent(getContentOffset()));
    }
}

void ScrollView::setBounceable(bool value) {
    bounceable = value;
    if (!bounceable) {
        moveContainer(keepWithinContent(getContentOffset()));
    }
}

// The view's own rectangle counts even when its clipping is off; the ancestors' count only while
// they clip.
bool ScrollView::isPointInView(Vec2 worldPoint) const {
    return Rect(0, 0, viewSize.width, viewSize.height)
               .containsPoint(convertToNodeSpace(worldPoint)) &&
           isInsideClippingAncestors(this, worldPoint);
}

Vec2 ScrollView::keepWithinContent(Vec2 offset) const {
    // Content lower than the view has one place: its top at the view's top.
    const float lowest = viewSize.height - getContentSize().height;
    // A view of 100 over content of 300 allows -200 to 0, so 30 becomes 0 and -250 becomes -200.
    // With content of 60 the lowest value is 40, and taking the maximum last makes it win over 0.
    return {offset.x, std::max(lowest, std::min(0.0f, offset.y))};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATION_DURATION);
        return;
    }
    moveContainer(bounceable ? offset : keepWithinContent(offset));
}

// The target is limited once, here; the frames that follow move straight to it.
void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    const Vec2 target = bounceable ? offset : keepWithinContent(offset);
    if (seconds <= 0) {
        // The running animation goes first, or its next frame would pull the content away from the
        // target.
        unschedule(ANIMATION_KEY);
        moveContainer(target);
        return;
    }
    // A call during an animation starts from where the content is now, not from the earlier start.
    animationStart = getContentOffset();
    animationTarget = target;
    animationDuration = seconds;
    animationElapsed = 0;
    schedule([this](float dt) { animateOffset(dt); }, 0, ANIMATION_KEY);
}

// Needs no limiting, since this is the lowest offset keepWithinContent allows; the horizontal part
// stays.
void ScrollView::scrollToTop() {
    moveContainer({getContentOffset().x, viewSize.height - getContentSize().height});
}

void ScrollView::stopDeceleration() {
    unschedule(DECELERATION_KEY);
}

// Forgetting the touch makes the listener ignore the rest of it. Clearing the drag flag also tells
// onTouchMoved that its delegate call took the view away.
void ScrollView::onExit() {
    followedTouchId.reset();
    dragging = false;
    Node::onExit();
}

void ScrollView::visit(Canvas& canvas, const AffineTransform& parentTransform,
                       float parentOpacity) {
    if (!clippingToBounds || !isVisible()) {
        Node::visit(canvas, parentTransform, parentOpacity);
        return;
    }
    // The clip rectangle is in the view's own coordinates, so it needs the node's transform as
    // well as the parent's. Each push must meet its pop, or the clip would stay on for nodes drawn
    // later.
    canvas.pushClipRect(parentTransform.after(getNodeToParentTransform()),
                        Rect(0, 0, viewSize.width, viewSize.height));
    Node::visit(canvas, parentTransform, parentOpacity);
    canvas.popClip();
}

// A touch outside returns before anything changes, so it does not halt moving content.
bool ScrollView::onTouchBegan(Touch* touch) {
    if (!isPointInView(touch->getLocation())) {
        return false;
    }
    // A finger on the content holds it still.
    stopDeceleration();
    unschedule(ANIMATION_KEY);
    // A newer touch takes over; the platform may never end one whose node was hidden.
    followedTouchId = touch->getID();
    dragging = false;
    lastDragStep = 0;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    // Steps are measured in the view's coordinates, so the content keeps up with the finger when
    // the view is scaled. The threshold below is in world points instead.
    const Vec2 here = convertToNodeSpace(touch->getLocation());
    Vec2 from = convertToNodeSpace(touch->getPreviousLocation());
    if (!dragging) {
        // A finger going from 100 to 105 does nothing; at 110 it is 10 away, the drag begins and
        // the content moves the full 10.
        if (touch->getLocation().distance(touch->getStartLocation()) <= DRAG_THRESHOLD) {
            return;
        }
        dragging = true;
        // The content catches up with the finger from where the touch began.
        from = convertToNodeSpace(touch->getStartLocation());
        if (delegate) {
            delegate->scrollViewDidBeginDragging(this);
        }
        if (!dragging) {
            return;  // The delegate took the view off stage.
        }
    }
    // Kept before any limiting, because finishDragging uses it as the release speed.
    lastDragStep = here.y - from.y;
    const Vec2 offset = getContentOffset() + Vec2(0, lastDragStep);
    moveContainer(bounceable ? offset : keepWithinContent(offset));
}

void ScrollView::onTouchEnded(Touch*) {
    finishDragging();
}

void ScrollView::onTouchCancelled(Touch*) {
    finishDragging();
}

// Serves lifted and cancelled touches alike. A touch that never became a drag ends silently, so
// the delegate hears of an end only after a beginning.
void ScrollView::finishDragging() {
    followedTouchId.reset();
    if (!dragging) {
        return;
    }
    dragging = false;
    if (delegate) {
        delegate->scrollViewDidEndDragging(this);
    }
    // Read after the delegate call, which may have moved the content.
    const Vec2 offset = getContentOffset();
    const Vec2 within = keepWithinContent(offset);
    if (within != offset) {
        setContentOffsetInDuration(within, ANIMATION_DURATION);
    } else if (std::abs(lastDragStep) > DECELERATION_STOP_DISTANCE) {
        // The last step counts as the distance per 1/60 s frame, whatever time the finger took for
        // it.
        decelerationStep = lastDragStep;
        schedule([this](float dt) { decelerate(dt); }, 0, DECELERATION_KEY);
    }
}

// Scaling by the frame time keeps the motion alike at other frame rates: with dt of 1/30 s and a
// step of 10, the content moves 20 and the step becomes 10 * 0.95^2, about 9.03.
void ScrollView::decelerate(float dt) {
    const float frames = dt * DECELERATION_FRAMES_PER_SECOND;
    const Vec2 wanted = getContentOffset() + Vec2(0, decelerationStep * frames);
    const Vec2 within = keepWithinContent(wanted);
    decelerationStep *= std::pow(DECELERATION_RATE, frames);
    // Deceleration ends at the content's edge even with bounce on; only a drag or a set offset
    // goes past it.
    if (within != wanted || std::abs(decelerationStep) <= DECELERATION_STOP_DISTANCE) {
        stopDeceleration();
    }
    moveContainer(within);
}

void ScrollView::animateOffset(float dt) {
    animationElapsed += dt;
    if (animationElapsed + TIME_EPSILON >= animationDuration) {
        // Unscheduled before the move, because the delegate may start a new animation from its
        // call and a later unschedule would cancel that one. The last move uses the target itself,
        // so no rounding remains.
        unschedule(ANIMATION_KEY);
        moveContainer(animationTarget);
        return;
    }
    // In a 0.15 s animation from 0 to -90, three frames of 1/60 s give a progress of 1/3 and an
    // offset of -30.
    const float progress = animationElapsed / animationDuration;
    moveContainer(animationStart + (animationTarget - animationStart) * progress);
}

// The container moves before the hook runs, because subclasses read the new offset there. The
// early return also ends the recursion when a delegate sets the same offset again from its call.
void ScrollView::moveContainer(Vec2 offset) {
    if (offset == getContentOffset()) {
        return;
    }
    container->setPosition(offset);
    onContentOffsetChanged();
    if (delegate) {
        delegate->scrollViewDidScroll(this);
    }
}

}  // namespace engine::ui
