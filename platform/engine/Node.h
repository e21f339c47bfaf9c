#pragma once

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Ref.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Types.h"

namespace engine {

class Action;
class Canvas;
class Node;

// A member-function timer: `static_cast<TimerSelector>(&Screen::countdown)`.
using TimerSelector = void (Ref::*)(float);

template <typename T>
TimerSelector timerSelector(void (T::*function)(float)) {
    return static_cast<TimerSelector>(function);
}

// A timer repeats this many times to run until unscheduled.
inline constexpr unsigned int REPEAT_FOREVER = 0xffffffffu;

// A scene-graph node. Children are kept in drawing order: by z, then by insertion.
// Positions are the anchor point's place in the parent's unscaled content coordinates.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init() { return true; }

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, std::string_view childName);
    // Removal is safe during the parent's own exit step and from the child's callbacks.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int childTag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int childTag) const;
    Node* getChildByName(std::string_view childName) const;
    const RefVector<Node>& getChildren() const { return children; }
    size_t getChildrenCount() const { return children.size(); }
    Node* getParent() const { return parent; }
    // Finds the first node, depth first, that the predicate accepts (this node included).
    Node* findNode(const std::function<bool(Node*)>& predicate);

    // Properties
    void setTag(int value) { tag = value; }
    int getTag() const { return tag; }
    void setName(std::string_view value) { name = value; }
    const std::string& getName() const { return name; }
    void setLocalZOrder(int value);
    int getLocalZOrder() const { return localZOrder; }
    virtual void setPosition(Vec2 value) { position = value; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    const Vec2& getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    virtual void setAnchorPoint(Vec2 value) { anchorPoint = value; }
    const Vec2& getAnchorPoint() const { return anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size value) { contentSize = value; }
    const Size& getContentSize() const { return contentSize; }
    void setScale(float value);
    void setScale(float x, float y);
    void setScaleX(float value) { scaleX = value; }
    void setScaleY(float value) { scaleY = value; }
    // The x scale; meaningful as one figure when both axes share it.
    float getScale() const { return scaleX; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees) { rotation = degrees; }
    float getRotation() const { return rotation; }
    virtual void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }
    // Opacity applies to this node only unless cascading is asked for.
    virtual void setOpacity(uint8_t value) { opacity = value; }
    uint8_t getOpacity() const { return opacity; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    virtual void setColor(Color3B value) { color = value; }
    const Color3B& getColor() const { return color; }
    void setUserData(void* data) { userData = data; }
    void* getUserData() const { return userData; }

    // Geometry
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    // The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // Life on stage
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running; }
    // True when this node and every ancestor are visible.
    bool isVisibleOnStage() const;
    // Stops this node's actions and timers, and those of its children.
    virtual void cleanup();

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int actionTag);
    Action* getActionByTag(int actionTag) const;
    size_t getNumberOfRunningActions() const;

    // Timers: the first tick comes one interval after scheduling, or after the delay.
    void schedule(TimerSelector selector, float interval = 0);
    void schedule(TimerSelector selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(TimerSelector selector, float delay);
    void unschedule(TimerSelector selector);
    bool isScheduled(TimerSelector selector) const;
    void schedule(const std::function<void(float)>& callback, float interval, std::string_view key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      std::string_view key);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();

    // Drawing: a renderer walks the scene through `visit`.
    virtual void visit(Canvas& canvas, const AffineTransform& parentTransform,
                       float parentOpacity);
    virtual void draw(Canvas& canvas, const AffineTransform& transform, float opacity);

    Node();

protected:
    void sortChildren();

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    Node* parent = nullptr;
    RefVector<Node> children;
    int tag = -1;
    std::string name;
    int localZOrder = 0;
    unsigned int orderOfArrival = 0;
    Vec2 position;
    Vec2 anchorPoint;
    Size contentSize;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    bool cascadeOpacity = false;
    Color3B color = Color3B::WHITE;
    void* userData = nullptr;
    bool running = false;
};

// Makes `T` with `new (std::nothrow)` and `init()`; null when either fails.
template <typename T, typename... Arguments>
T* createNode(Arguments&&... arguments) {
    T* node = new (std::nothrow) T();
    if (node && node->init(std::forward<Arguments>(arguments)...)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

}  // namespace engine
