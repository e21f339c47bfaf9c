/*
 * Keeps the scene tree, its geometry, its enter and exit steps and its drawing walk. A parent
 * lists its children and each child points back to it; additions go through `insertChild` and
 * removals through `detachChild`, which keep both sides in step. Loops that run enter, exit,
 * cleanup or visit steps go over a copy of the list, since those steps can change it. Actions and
 * timers are held by the Director's managers under the node's address, so the node has to withdraw
 * them before it dies.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"

namespace engine {
namespace {

// One counter serves all parents; it breaks ties between siblings of equal z, and a node added
// again gets a new, later number.
unsigned int nextOrderOfArrival = 0;

}  // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child can outlive its parent if something else holds it, so its back pointer must not be
    // left dangling.
    for (Node* child : children) {
        child->parent = nullptr;
    }
}

// The null test comes first because the child's stored z is read before the other overload can
// reject null.
void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder : 0); }

// A null child, or one that already has a parent, is ignored. To move a node, remove it from its
// old parent first.
void Node::addChild(Node* child, int z) {
    if (!child || child->parent) {
        return;
    }
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, int childTag) {
    if (!child || child->parent) {
        return;
    }
    // Set after the guard, so a refused child keeps its old tag.
    child->tag = childTag;
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, std::string_view childName) {
    if (!child || child->parent) {
        return;
    }
    child->name = childName;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    child->localZOrder = z;
    child->orderOfArrival = ++nextOrderOfArrival;
    child->parent = this;
    children.pushBack(child);
    sortChildren();
    // Entering comes last, so the child's enter step sees its parent and its place among the
    // siblings. Under a node that is not running, the child enters later, from this node's own
    // `onEnter`.
    if (running) {
        child->onEnter();
    }
}

// Children added with z 0, 0 and -1 end up as third, first, second. `visit` relies on this order
// to draw negative z first.
void Node::sortChildren() {
    std::vector<Node*> ordered(children.begin(), children.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const Node* left, const Node* right) {
        if (left->localZOrder != right->localZOrder) {
            return left->localZOrder < right->localZOrder;
        }
        return left->orderOfArrival < right->orderOfArrival;
    });
    RefVector<Node> sorted;
    for (Node* child : ordered) {
        sorted.pushBack(child);
    }
    children = std::move(sorted);
}

void Node::setLocalZOrder(int value) {
    localZOrder = value;
    if (parent) {
        parent->sortChildren();
    }
}

// Accepts direct children only; null or a node from elsewhere is ignored.
void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent != this) {
        return;
    }
    detachChild(child, cleanupChild);
}

void Node::detachChild(Node* child, bool cleanupChild) {
    // Erasing the child from the list can drop its last reference, and it is still used until the
    // end of this function.
    RefPtr<Node> keep(child);
    // Runs while the child is still attached, so its exit step can reach its parent.
    if (running && child->running) {
        child->onExit();
    }
    // Without cleanup the child's actions and timers stay registered, which suits a node that will
    // be added again.
    if (cleanupChild) {
        child->cleanup();
    }
    // The exit step may already have taken the child out.
    if (child->parent == this) {
        child->parent = nullptr;
        children.eraseObject(child);
    }
}

// With duplicate tags the first child in drawing order goes; with no match, `removeChild` receives
// null and does nothing.
void Node::removeChildByTag(int childTag, bool cleanupChild) {
    removeChild(getChildByTag(childTag), cleanupChild);
}

void Node::removeAllChildren() {
    // `removeChild` erases from `children`, so the loop needs its own list.
    RefVector<Node> leaving = children;
    for (Node* child : leaving) {
        removeChild(child, true);
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// The parent's reference goes here, so the node may no longer exist when this returns unless
// something else holds it.
void Node::removeFromParentAndCleanup(bool cleanupNode) {
    if (parent) {
        parent->removeChild(this, cleanupNode);
    }
}

// Looks at direct children only. Tags start at -1, so searching for -1 finds the first untagged
// child.
Node* Node::getChildByTag(int childTag) const {
    for (Node* child : children) {
        if (child->tag == childTag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view childName) const {
    for (Node* child : children) {
        if (child->name == childName) {
            return child;
        }
    }
    return nullptr;
}

// Walks the live lists, so the predicate must not add, remove or reorder nodes.
Node* Node::findNode(const std::function<bool(Node*)>& predicate) {
    if (predicate(this)) {
        return this;
    }
    for (Node* child : children) {
        if (Node* found = child->findNode(predicate)) {
            return found;
        }
    }
    return nullptr;
}

// The anchor is a fraction of the content size: (0.5, 0.5) in a 200 by 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height};
}

void Node::setScale(float value) { setScale(value, value); }

void Node::setScale(float x, float y) {
    setScaleX(x);
    setScaleY(y);
}

// Scales, then rotates, then moves so that the anchor lands on `position`. With anchor point (100,
// 50), scale 2, no rotation and position (300, 200), the anchor first maps to (200, 100), so the
// translation becomes (100, 100).
AffineTransform Node::getNodeToParentTransform() const {
    // `rotation` is clockwise, while the matrix below turns counter-clockwise for positive angles,
    // hence the minus sign.
    const float radians = -rotation * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform transform{cosine * scaleX, sine * scaleX, -sine * scaleY, cosine * scaleY,
                              0, 0};
    const Vec2 shifted = transform.apply(anchor);
    transform.tx = position.x - shifted.x;
    transform.ty = position.y - shifted.y;
    return transform;
}

// Applies the node's own transform first and then each ancestor's up to the root. Nothing is
// cached, so the cost grows with depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        transform = ancestor->getNodeToParentTransform().after(transform);
    }
    return transform;
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Needs a non-zero scale on both axes of this node and its ancestors, as the matrix has no inverse
// otherwise.
Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

// Takes a point measured from the anchor, so (0, 0) gives the anchor's place in the world.
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// Takes the extremes of all four corners, because rotation or a negative scale can make any of
// them the outermost: a 100 by 100 node turned 45 degrees gives a box about 141 wide.
Rect Node::getBoundingBox() const {
    const AffineTransform transform = getNodeToParentTransform();
    const Vec2 corners[] = {transform.apply({0, 0}),
                            transform.apply({contentSize.width, 0}),
                            transform.apply({0, contentSize.height}),
                            transform.apply({contentSize.width, contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Node::onEnter() {
    // Set before the children enter, so a child added during their enter steps is started by
    // `insertChild`. Overrides must call this version, or the subtree does not start.
    running = true;
    // A copy: a child may leave or add siblings in its own enter step.
    RefVector<Node> entering = children;
    for (Node* child : entering) {
        if (child->parent == this && !child->running) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    running = false;
    // A copy: a child may remove itself, or others, in its own exit step.
    RefVector<Node> leaving = children;
    for (Node* child : leaving) {
        // Skips children that an earlier sibling's exit step has already taken out or stopped.
        if (child->parent == this && child->running) {
            child->onExit();
        }
    }
}

bool Node::isVisibleOnStage() const {
    for (const Node* node = this; node; node = node->parent) {
        if (!node->visible) {
            return false;
        }
    }
    // A visible chain is not enough: a node outside the running scene gives false.
    return running;
}

// Event listeners are left alone here; they go in the destructor. The children stay attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    RefVector<Node> current = children;
    for (Node* child : current) {
        child->cleanup();
    }
}

Action* Node::runAction(Action* action) {
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int actionTag) {
    Director::getInstance()->getActionManager()->removeActionByTag(actionTag, this);
}

Action* Node::getActionByTag(int actionTag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(actionTag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(TimerSelector selector, float interval) {
    schedule(selector, interval, REPEAT_FOREVER, 0);
}

void Node::schedule(TimerSelector selector, float interval, unsigned int repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(this, selector, interval, repeat, delay);
}

void Node::scheduleOnce(TimerSelector selector, float delay) {
    // Interval 0 and repeat 0 make a single tick after the delay.
    Director::getInstance()->getScheduler()->schedule(this, selector, 0, 0, delay);
}

void Node::unschedule(TimerSelector selector) {
    Director::getInstance()->getScheduler()->unschedule(this, selector);
}

bool Node::isScheduled(TimerSelector selector) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, selector);
}

// Function objects cannot be compared, so `key` names the timer and the same key is needed to
// unschedule it.
void Node::schedule(const std::function<void(float)>& callback, float interval,
                    std::string_view key) {
    Director::getInstance()->getScheduler()->schedule(this, callback, key, interval,
                                                      REPEAT_FOREVER, 0);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        std::string_view key) {
    Director::getInstance()->getScheduler()->schedule(this, callback, key, 0, 0, delay);
}

void Node::unschedule(std::string_view key) {
    Director::getInstance()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(std::string_view key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::visit(Canvas& canvas, const AffineTransform& parentTransform, float parentOpacity) {
    if (!visible) {
        return;
    }
    const AffineTransform transform = parentTransform.after(getNodeToParentTransform());
    // Opacity 128 under a parent value of 1 gives about 0.5. With cascading, a child at 51 then
    // draws at about 0.1; without it the children start again from 1, so fades from higher up stop
    // here too.
    const float displayedOpacity = parentOpacity * static_cast<float>(opacity) / 255;
    const float childOpacity = cascadeOpacity ? displayedOpacity : 1.0f;
    RefVector<Node> ordered = children;
    size_t index = 0;
    // The list is sorted by z, so this stops at the first child that is not negative. Those before
    // it lie behind this node's own drawing, the rest in front.
    for (; index < ordered.size() && ordered[index]->localZOrder < 0; ++index) {
        ordered[index]->visit(canvas, transform, childOpacity);
    }
    draw(canvas, transform, displayedOpacity);
    for (; index < ordered.size(); ++index) {
        ordered[index]->visit(canvas, transform, childOpacity);
    }
}

// Draws nothing, so a plain node serves as a container; subclasses override it.
void Node::draw(Canvas&, const AffineTransform&, float) {}

}  // namespace engine
