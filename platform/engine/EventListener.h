/*
 * Holds the callbacks a user fills in and the private bookkeeping that EventDispatcher keeps on
 * each listener. The dispatcher tells the two kinds apart by their type and reads their state
 * directly as a friend.
 */
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    Node* getNode() const { return node; }

private:
    friend class EventDispatcher;
    // Not an owning reference; set on registration and cleared on removal.
    Node* node = nullptr;
    bool enabled = true;
    bool registered = false;
};

// Gets touches one at a time; a touch reaches its moved, ended and cancelled
// callbacks only after `onTouchBegan` claimed it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool value) { swallowTouches = value; }
    bool isSwallowTouches() const { return swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    // Friendship is not inherited, so the base class's declaration does not cover these fields.
    friend class EventDispatcher;
    bool swallowTouches = false;
    // Ids accepted by onTouchBegan and not yet ended or cancelled; several touches can be claimed
    // at once.
    std::vector<int> claimedTouchIds;
};

// Gets every touch of a phase together.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

}  // namespace engine
