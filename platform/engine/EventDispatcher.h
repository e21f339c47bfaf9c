#pragma once

#include <map>
#include <vector>

#include "platform/engine/EventListener.h"
#include "platform/engine/RefPtr.h"

namespace engine {

// Hands touches to listeners, the front-most node first. Listeners of nodes that are
// off stage, hidden or under a hidden ancestor receive nothing.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    size_t getListenerCount() const { return listeners.size(); }

    // Touch input in world coordinates, as the platform reports it.
    void injectTouch(TouchPhase phase, int touchId, Vec2 location, float force = 0,
                     float maxForce = 0);

    void reset();

private:
    std::vector<EventListener*> listenersFrontFirst() const;
    void dispatchOneByOne(EventListenerTouchOneByOne* listener, Touch* touch, Event& event,
                          bool& swallowed);

    std::vector<RefPtr<EventListener>> listeners;
    std::map<int, RefPtr<Touch>> activeTouches;
};

}  // namespace engine
