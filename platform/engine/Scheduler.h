#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

// Timers of nodes, advanced by the director's clock. A node's timers tick only while
// the node is on stage. A timer scheduled during a frame first counts in the next one.
class Scheduler {
public:
    void schedule(Node* target, TimerSelector selector, float interval, unsigned int repeat,
                  float delay);
    void schedule(Node* target, const std::function<void(float)>& callback, std::string_view key,
                  float interval, unsigned int repeat, float delay);
    void unschedule(Node* target, TimerSelector selector);
    void unschedule(Node* target, std::string_view key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, TimerSelector selector) const;
    bool isScheduled(const Node* target, std::string_view key) const;
    size_t getTimerCount() const;

    void update(float dt);
    void reset();

private:
    struct Timer {
        Node* target = nullptr;
        TimerSelector selector = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        bool delayPassed = false;
        bool removed = false;
    };

    void add(Timer timer);
    Timer* find(const Node* target, TimerSelector selector, std::string_view key);
    const Timer* find(const Node* target, TimerSelector selector, std::string_view key) const;
    // Fires what is due; false once the timer has run its course.
    bool advance(Timer& timer, double dt);
    void compact();

    std::vector<Timer> timers;
    std::vector<Timer> added;
    bool updating = false;
};

}  // namespace engine
