/*
 * Moves actions forward by frame time: ActionManager::update calls advance() on each entry whose
 * node is running, intervals turn the time into progress, instants execute once, and containers
 * pass the time to their children. The time that advance() returns as left over feeds the next
 * step of a Sequence or Repeat, so chains do not drift at frame borders. startWithTarget() has to
 * come before advance(), since it sets the target and records start values. A step may run code
 * that stops or removes the running action, so containers hold a reference to themselves and test
 * `stopped` after each child, and the manager erases entries only after its loop.
 */
#include "platform/engine/Action.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/engine/Sprite.h"

namespace engine {
namespace {

// Frame times add up in floating point; an action due within this margin is done.
constexpr float TIME_EPSILON = 1e-5f;

// Creates an autoreleased action, so a caller that wants to keep it must take a reference, as the
// containers and the manager do with RefPtr. If memory runs out the result is null.
template <typename T, typename... Arguments>
T* make(Arguments&&... arguments) {
    T* action = new (std::nothrow) T(std::forward<Arguments>(arguments)...);
    if (action) {
        action->autorelease();
    }
    return action;
}

float lerp(float from, float to, float progress) { return from + (to - from) * progress; }

}  // namespace

// Clears the flags of an earlier run, which is what lets Repeat and RepeatForever start the same
// object again.
void Action::startWithTarget(Node* node) {
    target = node;
    done = false;
    stopped = false;
}

// Leaves `done` alone: a stopped action did not finish. The flag tells an advance() further up the
// call stack to give up.
void Action::stop() { stopped = true; }

// A negative duration becomes 0, so the action ends at its first advance.
ActionInterval::ActionInterval(float seconds) : duration(std::max(0.0f, seconds)) {}

void ActionInterval::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    elapsed = 0;
}

float ActionInterval::advance(float dt) {
    elapsed += dt;
    // Being done is tested first, which also keeps a duration of 0 away from the division below.
    // With a duration of 1, an elapsed time of 0.999995 already counts as done, and max() turns
    // the tiny negative rest into 0.
    if (elapsed + TIME_EPSILON >= duration) {
        done = true;
        // The last step uses exactly 1, so the target lands on its end value however the frames
        // fell.
        update(1);
        return std::max(0.0f, elapsed - duration);
    }
    update(elapsed / duration);
    return 0;
}

float ActionInstant::advance(float dt) {
    done = true;
    execute();
    // An instant uses no time, so the whole frame goes on to the next step.
    return dt;
}

DelayTime* DelayTime::create(float seconds) { return make<DelayTime>(seconds); }

CallFunc* CallFunc::create(std::function<void()> function) {
    return make<CallFunc>(std::move(function));
}

void CallFunc::execute() {
    if (function) {
        // A copy: the function may stop this action or remove its own node.
        auto call = function;
        call();
    }
}

Show* Show::create() { return make<Show>(); }
void Show::execute() { target->setVisible(true); }

Hide* Hide::create() { return make<Hide>(); }
void Hide::execute() { target->setVisible(false); }

Place* Place::create(Vec2 position) { return make<Place>(position); }
void Place::execute() { target->setPosition(position); }

Sequence* Sequence::create(const ActionList& actions) { return make<Sequence>(actions); }

// Starts the first action only. Each later one is started when its turn comes, so it reads the
// node's state as its predecessor left it.
void Sequence::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    current = 0;
    if (!actions.empty()) {
        actions.front()->startWithTarget(node);
    }
}

void Sequence::stop() {
    Action::stop();
    // After the last step `current` equals the size, and nothing is left to stop.
    if (current < actions.size()) {
        actions[current]->stop();
    }
}

// Runs as many steps as the time allows. With steps of 0.5 s and 1 s and a first dt of 0.7, the
// first step returns 0.2 and the second advances by that in the same frame. An empty sequence is
// done at once and returns all of dt.
float Sequence::advance(float dt) {
    RefPtr<Action> self(this);
    float remaining = dt;
    while (current < actions.size()) {
        Action* step = actions[current].get();
        remaining = step->advance(remaining);
        // Checked before anything else, because the step itself may have stopped this sequence;
        // starting the next action would then undo the stop.
        if (stopped) {
            return 0;
        }
        if (!step->isDone()) {
            return 0;
        }
        ++current;
        if (current < actions.size()) {
            actions[current]->startWithTarget(target);
        }
    }
    done = true;
    return remaining;
}

// Instant actions add 0, and so does a RepeatForever, which does not override getDuration().
float Sequence::getDuration() const {
    float total = 0;
    for (const auto& action : actions) {
        total += action->getDuration();
    }
    return total;
}

Spawn* Spawn::create(const ActionList& actions) { return make<Spawn>(actions); }

void Spawn::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    for (auto& action : actions) {
        action->startWithTarget(node);
    }
}

void Spawn::stop() {
    Action::stop();
    for (auto& action : actions) {
        action->stop();
    }
}

// Advances each unfinished child by the full dt. The child that needs longest leaves the least
// time, so the minimum is what remains: children of 0.25 s and 0.5 s with a dt of 1 leave 0.75 and
// 0.5, and 0.5 is returned.
float Spawn::advance(float dt) {
    RefPtr<Action> self(this);
    float leastRemaining = dt;
    bool allDone = true;
    for (auto& action : actions) {
        // A child that finished in an earlier frame, or a Repeat of zero times, must not advance
        // again.
        if (action->isDone()) {
            continue;
        }
        const float remaining = action->advance(dt);
        if (stopped) {
            return 0;
        }
        if (action->isDone()) {
            leastRemaining = std::min(leastRemaining, remaining);
        } else {
            allDone = false;
        }
    }
    if (!allDone) {
        return 0;
    }
    done = true;
    return leastRemaining;
}

float Spawn::getDuration() const {
    float longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

// A null action gives a null result, as the other methods use the action without a check.
Repeat* Repeat::create(Action* action, unsigned int times) {
    return action ? make<Repeat>(action, times) : nullptr;
}

void Repeat::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    completed = 0;
    // With zero rounds the action is never started, and the repeat is done before its first
    // advance.
    if (times == 0) {
        done = true;
        return;
    }
    action->startWithTarget(node);
}

void Repeat::stop() {
    Action::stop();
    action->stop();
}

// Spends the time over several rounds. Three rounds of 0.5 s with a dt of 1.2 leave 0.7, then 0.2,
// and the third round starts with 0.2 already used.
float Repeat::advance(float dt) {
    RefPtr<Action> self(this);
    if (times == 0) {
        done = true;
        return dt;
    }
    float remaining = dt;
    while (true) {
        remaining = action->advance(remaining);
        if (stopped || !action->isDone()) {
            return 0;
        }
        if (++completed >= times) {
            done = true;
            return remaining;
        }
        // The restart reads the start values anew, so a repeated MoveBy goes on from where the
        // last round ended.
        action->startWithTarget(target);
        // Steps of no length all run in this frame; others wait for time to spare.
        if (remaining <= 0 && action->getDuration() > 0) {
            return 0;
        }
    }
}

RepeatForever* RepeatForever::create(Action* action) {
    return action ? make<RepeatForever>(action) : nullptr;
}

void RepeatForever::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    action->startWithTarget(node);
}

void RepeatForever::stop() {
    Action::stop();
    action->stop();
}

// Never sets `done`, so a Sequence does not get past it and only stop() or removal ends it.
float RepeatForever::advance(float dt) {
    RefPtr<Action> self(this);
    float remaining = dt;
    // An action of no length would loop for ever within one frame: once a frame is enough.
    for (int round = 0; round < 1000; ++round) {
        remaining = action->advance(remaining);
        if (stopped || !action->isDone()) {
            return 0;
        }
        action->startWithTarget(target);
        if (remaining <= 0 || action->getDuration() <= 0) {
            return 0;
        }
    }
    return 0;
}

MoveTo* MoveTo::create(float seconds, Vec2 position) { return make<MoveTo>(seconds, position); }

void MoveTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    start = node->getPosition();
}

void MoveTo::update(float progress) {
    target->setPosition(Vec2(lerp(start.x, end.x, progress), lerp(start.y, end.y, progress)));
}

MoveBy* MoveBy::create(float seconds, Vec2 offset) { return make<MoveBy>(seconds, offset); }

void MoveBy::startWithTarget(Node* node) {
    MoveTo::startWithTarget(node);
    // The end is worked out at each start: from (10, 0) an offset of (5, 0) ends at (15, 0), and
    // when repeated at (20, 0).
    end = start + offset;
}

RotateTo* RotateTo::create(float seconds, float degrees) {
    return make<RotateTo>(seconds, degrees);
}

void RotateTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    start = node->getRotation();
}

void RotateTo::update(float progress) { target->setRotation(lerp(start, end, progress)); }

RotateBy* RotateBy::create(float seconds, float degrees) {
    return make<RotateBy>(seconds, degrees);
}

void RotateBy::startWithTarget(Node* node) {
    RotateTo::startWithTarget(node);
    end = start + delta;
}

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return make<ScaleTo>(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return make<ScaleTo>(seconds, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    start = Vec2(node->getScaleX(), node->getScaleY());
}

void ScaleTo::update(float progress) {
    target->setScale(lerp(start.x, end.x, progress), lerp(start.y, end.y, progress));
}

ScaleBy* ScaleBy::create(float seconds, float scale) {
    return make<ScaleBy>(seconds, scale, scale);
}

ScaleBy* ScaleBy::create(float seconds, float scaleX, float scaleY) {
    return make<ScaleBy>(seconds, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* node) {
    ScaleTo::startWithTarget(node);
    // Factors multiply the scale found at the start, so 2 applied to 1.5 ends at 3; an axis with
    // scale 0 stays 0.
    end = Vec2(start.x * factor.x, start.y * factor.y);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return make<FadeTo>(seconds, opacity); }

void FadeTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    start = node->getOpacity();
}

void FadeTo::update(float progress) {
    // Rounds to the nearest level instead of cutting off: halfway from 0 to 255 is 127.5 and gives
    // 128. Progress stays within 0 to 1, so the result fits a byte.
    target->setOpacity(static_cast<uint8_t>(std::lround(lerp(start, end, progress))));
}

FadeIn* FadeIn::create(float seconds) { return make<FadeIn>(seconds); }
FadeOut* FadeOut::create(float seconds) { return make<FadeOut>(seconds); }

Animation* Animation::create(const std::vector<RefPtr<Texture2D>>& frames, float delayPerUnit) {
    return make<Animation>(frames, delayPerUnit);
}

Animate* Animate::create(Animation* animation) {
    return animation ? make<Animate>(animation) : nullptr;
}

Animate::Animate(Animation* animationValue)
    : ActionInterval(animationValue->getDuration()), animation(animationValue) {}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    const auto& frames = animation->getFrames();
    // The target may be a node that is not a sprite, which is left unchanged. The test for no
    // frames must come before size() - 1, which would wrap around.
    if (!sprite || frames.empty()) {
        return;
    }
    // Four frames at progress 0.5 give index 2. Progress 1 gives 4, which the limit brings back to
    // 3, the last frame.
    const size_t index = std::min(frames.size() - 1,
                                  static_cast<size_t>(progress * static_cast<float>(frames.size())));
    sprite->setTexture(frames[index].get());
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        return;
    }
    // The entry takes its reference before the start. The same action added twice gets two
    // entries, as no check for duplicates is made.
    entries.push_back({RefPtr<Action>(action), target, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& entry : entries) {
        if (!entry.removed && entry.action.get() == action) {
            // Entries are only marked, because this may be called from inside update(), whose loop
            // relies on the indexes staying put.
            entry.removed = true;
            entry.action->stop();
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& entry : entries) {
        if (!entry.removed && entry.target == target) {
            entry.removed = true;
            entry.action->stop();
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& entry : entries) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            entry.removed = true;
            entry.action->stop();
            break;
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : entries) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

// Also counts actions that are waiting because their node is not on stage.
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::update(float dt) {
    updating = true;
    // Actions started during this step are appended and first advance next frame.
    const size_t count = entries.size();
    for (size_t index = 0; index < count; ++index) {
        // Entries are reached by index throughout, since an action added during the loop may
        // reallocate the vector and leave references dangling.
        if (entries[index].removed || !entries[index].target->isRunning()) {
            continue;
        }
        // Both are held for the length of the step, as the action may release its own node or
        // itself.
        RefPtr<Node> keepTarget(entries[index].target);
        RefPtr<Action> action = entries[index].action;
        action->advance(dt);
        if (action->isDone() && !entries[index].removed) {
            entries[index].removed = true;
        }
    }
    updating = false;
    compact();
}

void ActionManager::compact() {
    // During a step the erasing is put off; update() calls this again after clearing the flag.
    if (updating) {
        return;
    }
    std::erase_if(entries, [](const Entry& entry) { return entry.removed; });
}

// Drops the entries without calling stop() on their actions.
void ActionManager::reset() { entries.clear(); }

}  // namespace engine
