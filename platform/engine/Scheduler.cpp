/*
 * Runs timed callbacks for nodes, identified by target plus either a member function or a string
 * key. `update` passes the frame time to `advance`, which decides how many ticks are due and fires
 * them. Callbacks may change the timers while `update` walks them, so during that time new ones
 * wait in `added` and removals only set a flag; `compact` erases flagged timers once the walk is
 * over.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/RefPtr.h"

namespace engine {
namespace {

// Frame times add up in floating point; a tick due within this margin counts as due.
constexpr double TIME_EPSILON = 1e-6;

}  // namespace

void Scheduler::schedule(Node* target, TimerSelector selector, float interval,
                         unsigned int repeat, float delay) {
    if (Timer* existing = find(target, selector, {})) {
        // Scheduling again changes the interval alone: the elapsed time, repeat count and delay of
        // the running timer stay.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Timer timer;
    timer.target = target;
    timer.selector = selector;
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    add(std::move(timer));
}

void Scheduler::schedule(Node* target, const std::function<void(float)>& callback,
                         std::string_view key, float interval, unsigned int repeat, float delay) {
    if (Timer* existing = find(target, nullptr, key)) {
        // The new callback is ignored as well; the timer goes on calling its first one.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = callback;
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    add(std::move(timer));
}

void Scheduler::add(Timer timer) {
    if (updating) {
        // Growing `timers` now could move its elements and break the reference that `advance`
        // holds.
        added.push_back(std::move(timer));
    } else {
        timers.push_back(std::move(timer));
    }
}

Scheduler::Timer* Scheduler::find(const Node* target, TimerSelector selector,
                                  std::string_view key) {
    return const_cast<Timer*>(std::as_const(*this).find(target, selector, key));
}

const Scheduler::Timer* Scheduler::find(const Node* target, TimerSelector selector,
                                        std::string_view key) const {
    auto matches = [&](const Timer& timer) {
        // A flagged timer does not match, so a callback can unschedule itself and schedule anew in
        // the same frame. The key counts only for timers without a selector.
        return !timer.removed && timer.target == target && timer.selector == selector &&
               (selector != nullptr || timer.key == key);
    };
    // Timers still waiting in `added` are found too, so scheduling the same one twice within an
    // update makes no duplicate.
    for (const auto* list : {&timers, &added}) {
        auto found = std::find_if(list->begin(), list->end(), matches);
        if (found != list->end()) {
            return &*found;
        }
    }
    return nullptr;
}

void Scheduler::unschedule(Node* target, TimerSelector selector) {
    if (Timer* timer = find(target, selector, {})) {
        timer->removed = true;
    }
    compact();
}

void Scheduler::unschedule(Node* target, std::string_view key) {
    if (Timer* timer = find(target, nullptr, key)) {
        timer->removed = true;
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto* list : {&timers, &added}) {
        for (Timer& timer : *list) {
            if (timer.target == target) {
                timer.removed = true;
            }
        }
    }
    compact();
}

bool Scheduler::isScheduled(const Node* target, TimerSelector selector) const {
    return find(target, selector, {}) != nullptr;
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    return find(target, nullptr, key) != nullptr;
}

size_t Scheduler::getTimerCount() const {
    auto live = [](const Timer& timer) { return !timer.removed; };
    return static_cast<size_t>(std::count_if(timers.begin(), timers.end(), live) +
                               std::count_if(added.begin(), added.end(), live));
}

void Scheduler::update(float dt) {
    updating = true;
    // Timers are addressed by index: a callback may schedule more, which wait in `added`.
    for (size_t index = 0; index < timers.size(); ++index) {
        // A target that is not running gathers no elapsed time, so its timers resume where they
        // stopped.
        if (timers[index].removed || !timers[index].target->isRunning()) {
            continue;
        }
        // A callback may drop the last other reference to the node, which `advance` still asks
        // afterwards whether it is running.
        RefPtr<Node> keepAlive(timers[index].target);
        if (!advance(timers[index], dt)) {
            timers[index].removed = true;
        }
    }
    updating = false;
    // New timers join after the walk, so they get no share of the current frame's time.
    for (Timer& timer : added) {
        timers.push_back(std::move(timer));
    }
    added.clear();
    compact();
}

// Returns false when the timer is finished. With interval 0.5, no delay and a first frame of 1.2,
// it fires at 0.5 and 1.0 and carries 0.2 over.
bool Scheduler::advance(Timer& timer, double dt) {
    timer.elapsed += dt;
    if (!timer.delayPassed) {
        // A delay replaces the first interval instead of adding to it: delay 2 and interval 0.5
        // give ticks at 2, 2.5 and 3.
        const double firstWait = timer.delay > 0 ? timer.delay : timer.interval;
        if (timer.elapsed + TIME_EPSILON < firstWait) {
            return true;
        }
        timer.delayPassed = true;
        timer.elapsed -= firstWait;
    } else if (timer.elapsed + TIME_EPSILON < timer.interval) {
        return true;
    } else {
        timer.elapsed -= timer.interval;
    }
    // One tick per due interval, so a long frame does not lose ticks. A callback may
    // unschedule or reschedule its own timer; `timers` does not grow during update.
    const Node* target = timer.target;
    TimerSelector selector = timer.selector;
    std::string key = timer.key;
    auto fire = [&] {
        // A timer without an interval fires once a frame and gets the frame time; others get their
        // nominal interval, however late the tick is.
        const float tickTime = static_cast<float>(timer.interval > 0 ? timer.interval : dt);
        ++timer.timesFired;
        if (selector) {
            (timer.target->*selector)(tickTime);
        } else {
            // The local copy keeps the function alive while it runs, whatever happens to the
            // timer's own.
            auto callback = timer.callback;
            callback(tickTime);
        }
    };
    while (true) {
        fire();
        Timer* self = &timer;
        // The callback may have unscheduled this timer, so the flag is read again before another
        // tick.
        if (self->removed || self->target != target || self->selector != selector ||
            self->key != key) {
            return !self->removed;
        }
        // `repeat` counts the ticks after the first: 2 gives three, 0 gives one.
        if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) {
            return false;
        }
        // Interval 0 must leave here, since the loop would otherwise never end. A callback that
        // stops its node also ends the catching up.
        if (timer.interval <= 0 || timer.elapsed + TIME_EPSILON < timer.interval ||
            !timer.target->isRunning()) {
            return true;
        }
        timer.elapsed -= timer.interval;
    }
}

void Scheduler::compact() {
    // Erasing would shift the indices that `update` is walking; it calls this again when done.
    if (updating) {
        return;
    }
    std::erase_if(timers, [](const Timer& timer) { return timer.removed; });
}

void Scheduler::reset() {
    timers.clear();
    added.clear();
}

}  // namespace engine
