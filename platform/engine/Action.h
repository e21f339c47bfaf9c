/*
 * Models changes to a node as a tree of actions: intervals and instants are the leaves, and
 * Sequence, Spawn, Repeat and RepeatForever own other actions and drive them through the same
 * interface. A run goes from startWithTarget() through repeated advance() calls until isDone(),
 * and starting again resets it. The state of a run lives in the action itself, so one object
 * cannot serve two nodes at the same time. ActionManager holds its actions by reference count and
 * their nodes by plain pointer.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Types.h"

namespace engine {

// An action changes its target over time. It first advances in the frame after it was
// started; time left over when a step of a sequence ends goes on to the next step.
class Action : public Ref {
public:
    // Overrides call their base version first, since it sets the target and resets the run before
    // start values are read from the node.
    virtual void startWithTarget(Node* node);
    // Ends a run early. Containers override it to pass the stop on to their children, so that
    // nested ones give up too.
    virtual void stop();
    // Advances by `dt` seconds and gives back the time left over once the action is done.
    virtual float advance(float dt) = 0;
    bool isDone() const { return done; }
    Node* getTarget() const { return target; }
    void setTag(int value) { tag = value; }
    int getTag() const { return tag; }
    virtual float getDuration() const { return 0; }

protected:
    // Not owned, and null until the first start; the node must outlive the run.
    Node* target = nullptr;
    bool done = false;
    // Kept apart from `done`, so that a container can tell a child's normal end from its own
    // cancellation.
    bool stopped = false;

private:
    // An action without a tag has -1, so looking up tag -1 finds the first untagged one.
    int tag = -1;
};

using ActionList = std::vector<RefPtr<Action>>;

// An action that moves through its duration, with progress from 0 to 1.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* node) override;
    float advance(float dt) override;
    float getDuration() const override { return duration; }
    // May end beyond the duration: a 0.5 s action advanced once by 0.7 reports 0.7.
    float getElapsed() const { return elapsed; }

protected:
    explicit ActionInterval(float seconds);
    // Gets values below 1 while the action runs and exactly 1 at its end. It is not called at the
    // start, so a target changes only with the first advance.
    virtual void update(float progress) = 0;

private:
    float duration = 0;
    float elapsed = 0;
};

// An action that happens at once when it first advances.
class ActionInstant : public Action {
public:
    float advance(float dt) override;

protected:
    virtual void execute() = 0;
};

// Changes nothing on the target; its use is the time it takes up, mostly between the steps of a
// Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);
    explicit DelayTime(float seconds) : ActionInterval(seconds) {}

protected:
    void update(float) override {}
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    explicit CallFunc(std::function<void()> functionValue) : function(std::move(functionValue)) {}

protected:
    void execute() override;

private:
    std::function<void()> function;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

// Sets the position in one go, where MoveTo takes time to reach it.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    explicit Place(Vec2 positionValue) : position(positionValue) {}

protected:
    void execute() override;

private:
    Vec2 position;
};

// Runs its actions one after another.
class Sequence : public Action {
public:
    static Sequence* create(const ActionList& actions);
    // Wraps each pointer in a RefPtr, so the sequence keeps its children alive beyond their
    // autorelease. None may be null, as children are used without a check.
    template <typename... Actions>
    static Sequence* create(Action* first, Actions*... rest) {
        return create(ActionList{RefPtr<Action>(first), RefPtr<Action>(rest)...});
    }
    explicit Sequence(ActionList actionsValue) : actions(std::move(actionsValue)) {}

    void startWithTarget(Node* node) override;
    void stop() override;
    float advance(float dt) override;
    float getDuration() const override;

private:
    ActionList actions;
    // Index of the running child; equal to the number of actions once all are finished.
    size_t current = 0;
};

// Runs its actions side by side; done when the longest is done.
class Spawn : public Action {
public:
    static Spawn* create(const ActionList& actions);
    template <typename... Actions>
    static Spawn* create(Action* first, Actions*... rest) {
        return create(ActionList{RefPtr<Action>(first), RefPtr<Action>(rest)...});
    }
    explicit Spawn(ActionList actionsValue) : actions(std::move(actionsValue)) {}

    void startWithTarget(Node* node) override;
    void stop() override;
    float advance(float dt) override;
    float getDuration() const override;

private:
    ActionList actions;
};

// Restarts one and the same action object for each round instead of making copies.
class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned int times);
    Repeat(Action* actionValue, unsigned int timesValue) : action(actionValue), times(timesValue) {}

    void startWithTarget(Node* node) override;
    void stop() override;
    float advance(float dt) override;
    // The planned length over all rounds, not what is left: three rounds of 0.5 s give 1.5 at any
    // moment.
    float getDuration() const override { return action->getDuration() * times; }

private:
    RefPtr<Action> action;
    unsigned int times = 0;
    // Rounds finished in the current run; set back to 0 at each start, so a Repeat can itself be
    // repeated.
    unsigned int completed = 0;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    explicit RepeatForever(Action* actionValue) : action(actionValue) {}

    void startWithTarget(Node* node) override;
    void stop() override;
    // Returns 0 in every case, as an endless action has no time to hand on.
    float advance(float dt) override;

private:
    RefPtr<Action> action;
};

// Goes from the position the node has at the start to a fixed point. Each update sets an absolute
// position, so a move made by other code during the run is overwritten.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float seconds, Vec2 position);
    MoveTo(float seconds, Vec2 position) : ActionInterval(seconds), end(position) {}
    void startWithTarget(Node* node) override;

protected:
    void update(float progress) override;
    Vec2 start;
    Vec2 end;
};

// Reuses MoveTo's stepping and only supplies an end that depends on where the node stands.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float seconds, Vec2 offset);
    // The end passed to MoveTo is a filler until startWithTarget() replaces it.
    MoveBy(float seconds, Vec2 offsetValue) : MoveTo(seconds, {}), offset(offsetValue) {}
    void startWithTarget(Node* node) override;

private:
    Vec2 offset;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float seconds, float degrees);
    RotateTo(float seconds, float degrees) : ActionInterval(seconds), end(degrees) {}
    void startWithTarget(Node* node) override;

protected:
    void update(float progress) override;
    float start = 0;
    float end = 0;
};

// Turns by an amount instead of to an angle: from 30 degrees a delta of 90 ends at 120. The sum is
// not wrapped at 360.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float seconds, float degrees);
    RotateBy(float seconds, float degrees) : RotateTo(seconds, 0), delta(degrees) {}
    void startWithTarget(Node* node) override;

private:
    float delta = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    ScaleTo(float seconds, float scaleX, float scaleY)
        : ActionInterval(seconds), end(scaleX, scaleY) {}
    void startWithTarget(Node* node) override;

protected:
    void update(float progress) override;
    Vec2 start;
    Vec2 end;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float scale);
    static ScaleBy* create(float seconds, float scaleX, float scaleY);
    // The end of (1, 1) is not used, since the start computes it from the node's scale and the
    // factor.
    ScaleBy(float seconds, float scaleX, float scaleY)
        : ScaleTo(seconds, 1, 1), factor(scaleX, scaleY) {}
    void startWithTarget(Node* node) override;

private:
    Vec2 factor;
};

// Starts from the node's present opacity, so a FadeIn on a half-visible node begins there and not
// at 0.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    FadeTo(float seconds, uint8_t opacity) : ActionInterval(seconds), end(opacity) {}
    void startWithTarget(Node* node) override;

protected:
    void update(float progress) override;
    uint8_t start = 0;
    uint8_t end = 0;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    explicit FadeIn(float seconds) : FadeTo(seconds, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    explicit FadeOut(float seconds) : FadeTo(seconds, 0) {}
};

// Frames for a sprite's frame animation, each shown for `delayPerUnit` seconds.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<RefPtr<Texture2D>>& frames, float delayPerUnit);
    Animation(std::vector<RefPtr<Texture2D>> framesValue, float delay)
        : frames(std::move(framesValue)), delayPerUnit(delay) {}

    const std::vector<RefPtr<Texture2D>>& getFrames() const { return frames; }
    float getDelayPerUnit() const { return delayPerUnit; }
    // Follows from the frame count: 4 frames of 0.25 s last 1 s, and no frames last 0 s.
    float getDuration() const { return delayPerUnit * static_cast<float>(frames.size()); }

private:
    std::vector<RefPtr<Texture2D>> frames;
    float delayPerUnit = 0;
};

// Shows an animation's frames on a sprite target.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    // Reads the animation's duration while constructing, so the pointer must not be null; create()
    // checks that first.
    explicit Animate(Animation* animationValue);
    Animation* getAnimation() const { return animation.get(); }

protected:
    void update(float progress) override;

private:
    RefPtr<Animation> animation;
};

// Runs every node's actions; a node's actions advance only while it is on stage.
class ActionManager {
public:
    // Does nothing if either pointer is null. Otherwise the action is started right away.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // Removes the first match in the order of adding; others with the same tag keep running.
    void removeActionByTag(int tag, Node* target);
    // The pointer is not owned by the caller and may become invalid once the action ends or is
    // removed.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);
    void reset();

private:
    struct Entry {
        RefPtr<Action> action;
        // Does not keep the node alive, so its actions have to be removed before it is destroyed.
        Node* target = nullptr;
        // Marks an entry that lookups and update() skip until compact() erases it.
        bool removed = false;
    };

    void compact();

    std::vector<Entry> entries;
    // True while update() walks the entries, which blocks compact() from shifting them.
    bool updating = false;
};

}  // namespace engine
