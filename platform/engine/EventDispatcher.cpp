/*
 * Turns injected touches into listener callbacks. A touch that begins is stored by id and the same
 * object is updated by later phases until it ends or is cancelled. For each phase the listeners
 * are ranked by the draw order of their nodes in the running scene, then one-by-one listeners are
 * served first and all-at-once listeners after them, unless the touch was swallowed or the event
 * stopped. Callbacks may add or remove listeners, so dispatch works on a snapshot and checks each
 * listener's registration again just before calling it.
 */
#include "platform/engine/EventDispatcher.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace engine {
namespace {

template <typename T>
T* makeListener() {
    // The new listener is handed to the autorelease pool, so it must be registered or retained
    // before the pool drains. Returns null when allocation fails.
    T* listener = new (std::nothrow) T();
    if (listener) {
        listener->autorelease();
    }
    return listener;
}

// Numbers nodes in the order they draw: children behind their parent (negative z)
// first, then the parent, then the rest.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& children = node->getChildren();
    size_t index = 0;
    // Relies on the children being sorted by z, as the loop stops at the first one that is not
    // negative. A parent with children at z -1 and 0 numbers them 0 and 2, and itself 1.
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        numberInDrawOrder(children[index], order, next);
    }
    order[node] = next++;
    for (; index < children.size(); ++index) {
        numberInDrawOrder(children[index], order, next);
    }
}

}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeListener<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return makeListener<EventListenerTouchAllAtOnce>();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener,
                                                             Node* node) {
    // A listener belongs to one node at a time; adding it again is ignored until it has been
    // removed.
    if (!listener || !node || listener->registered) {
        return;
    }
    listener->node = node;
    listener->registered = true;
    listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    std::erase_if(listeners, [&](const RefPtr<EventListener>& entry) {
        if (entry.get() == listener) {
            // Clearing these fields matters beyond the list: a dispatch under way still holds the
            // listener in its snapshot and skips it by this flag.
            entry->registered = false;
            entry->node = nullptr;
            return true;
        }
        return false;
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(listeners, [&](const RefPtr<EventListener>& entry) {
        if (entry->node == node) {
            entry->registered = false;
            entry->node = nullptr;
            return true;
        }
        return false;
    });
}

std::vector<EventListener*> EventDispatcher::listenersFrontFirst() const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        numberInDrawOrder(scene, order, next);
    }
    std::vector<std::pair<int, EventListener*>> ranked;
    for (const auto& listener : listeners) {
        Node* node = listener->node;
        if (!listener->enabled || !node || !node->isVisibleOnStage()) {
            continue;
        }
        // Nodes outside the running scene's tree were never numbered, so their listeners drop out
        // here.
        auto found = order.find(node);
        if (found != order.end()) {
            ranked.emplace_back(found->second, listener.get());
        }
    }
    // Front-most first; listeners on one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& left, const auto& right) { return left.first > right.first; });
    std::vector<EventListener*> ordered;
    for (const auto& [rank, listener] : ranked) {
        ordered.push_back(listener);
    }
    return ordered;
}

void EventDispatcher::injectTouch(TouchPhase phase, int touchId, Vec2 location, float force,
                                  float maxForce) {
    RefPtr<Touch> touch;
    if (phase == TouchPhase::BEGAN) {
        touch = new (std::nothrow) Touch(touchId, location, force, maxForce);
        if (!touch) {
            return;
        }
        touch->release();  // The handle holds the only reference.
        // A second BEGAN with an id still in use replaces the earlier touch.
        activeTouches[touchId] = touch;
    } else {
        auto found = activeTouches.find(touchId);
        // A move or end without a known beginning is dropped.
        if (found == activeTouches.end()) {
            return;
        }
        touch = found->second;
        touch->moveTo(location, force, maxForce);
        if (phase != TouchPhase::MOVED) {
            // The id is freed before the callbacks run; the local handle keeps the touch alive
            // until they finish.
            activeTouches.erase(found);
        }
    }

    // Listeners are kept alive for the dispatch: a callback may remove any of them.
    std::vector<RefPtr<EventListener>> ordered;
    for (EventListener* listener : listenersFrontFirst()) {
        ordered.emplace_back(listener);
    }
    Event event(phase);
    bool swallowed = false;
    for (const auto& listener : ordered) {
        if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener.get())) {
            dispatchOneByOne(oneByOne, touch.get(), event, swallowed);
            if (swallowed || event.isStopped()) {
                break;
            }
        }
    }
    if (swallowed || event.isStopped()) {
        return;
    }
    // Touches are injected singly, so the list passed on always holds one touch.
    const std::vector<Touch*> touches{touch.get()};
    for (const auto& listener : ordered) {
        auto* allAtOnce = dynamic_cast<EventListenerTouchAllAtOnce*>(listener.get());
        // Checked again because an earlier callback in this dispatch may have removed this
        // listener or hidden its node.
        if (!allAtOnce || !allAtOnce->registered || !allAtOnce->node ||
            !allAtOnce->node->isVisibleOnStage()) {
            continue;
        }
        const auto& callback = phase == TouchPhase::BEGAN   ? allAtOnce->onTouchesBegan
                               : phase == TouchPhase::MOVED ? allAtOnce->onTouchesMoved
                               : phase == TouchPhase::ENDED ? allAtOnce->onTouchesEnded
                                                            : allAtOnce->onTouchesCancelled;
        if (callback) {
            // Calls a copy, so a callback that reassigns its own slot does not destroy the
            // function being run.
            auto call = callback;
            call(touches, &event);
        }
        if (event.isStopped()) {
            return;
        }
    }
}

void EventDispatcher::dispatchOneByOne(EventListenerTouchOneByOne* listener, Touch* touch,
                                       Event& event, bool& swallowed) {
    if (!listener->registered || !listener->node || !listener->node->isVisibleOnStage()) {
        return;
    }
    auto& claimed = listener->claimedTouchIds;
    const int touchId = touch->getID();
    if (event.getPhase() == TouchPhase::BEGAN) {
        if (!listener->onTouchBegan) {
            return;
        }
        auto began = listener->onTouchBegan;
        // Returning true claims the touch, which is what lets its later phases through. Only a
        // claim can swallow, so a listener that declines leaves the touch to those behind it.
        if (began(touch, &event)) {
            claimed.push_back(touchId);
            swallowed = listener->swallowTouches;
        }
        return;
    }
    auto found = std::find(claimed.begin(), claimed.end(), touchId);
    if (found == claimed.end()) {
        return;
    }
    if (event.getPhase() != TouchPhase::MOVED) {
        // The claim is given up before the callback and even when no callback is set, so a later
        // touch reusing the id starts unclaimed.
        claimed.erase(found);
    }
    const auto& callback = event.getPhase() == TouchPhase::MOVED   ? listener->onTouchMoved
                           : event.getPhase() == TouchPhase::ENDED ? listener->onTouchEnded
                                                                   : listener->onTouchCancelled;
    if (callback) {
        auto call = callback;
        call(touch, &event);
    }
    // A claimed touch is swallowed in each later phase too, whether or not a callback was set for
    // it.
    swallowed = listener->swallowTouches;
}

void EventDispatcher::reset() {
    for (auto& listener : listeners) {
        // Listeners may outlive the list through other references; clearing their state lets them
        // be registered again.
        listener->registered = false;
        listener->node = nullptr;
    }
    listeners.clear();
    activeTouches.clear();
}

}  // namespace engine
