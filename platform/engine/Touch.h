/*
 * Carries the state of one touch and the event that goes with it. A touch remembers where it
 * began, where it was before the last move and where it is now, and `moveTo` shifts these along.
 */
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

namespace engine {

// One finger on the screen, in world coordinates.
class Touch : public Ref {
public:
    // The three positions start equal, so the delta is zero until the first move.
    Touch(int touchId, Vec2 location, float force, float maxForce)
        : id(touchId), start(location), previous(location), current(location),
          currentForce(force), maximumForce(maxForce) {}

    int getID() const { return id; }
    Vec2 getLocation() const { return current; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return current - previous; }
    float getCurrentForce() const { return currentForce; }
    float getMaxForce() const { return maximumForce; }

    void moveTo(Vec2 location, float force, float maxForce) {
        // Must come before `current` is overwritten. Moving from 0 to 10 and then 15 along x
        // leaves a delta of 5, with the start still at 0.
        previous = current;
        current = location;
        currentForce = force;
        maximumForce = maxForce;
    }

private:
    int id = 0;
    Vec2 start;
    Vec2 previous;
    Vec2 current;
    float currentForce = 0;
    float maximumForce = 0;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// What a listener is told besides the touch.
class Event {
public:
    explicit Event(TouchPhase touchPhase) : phase(touchPhase) {}
    TouchPhase getPhase() const { return phase; }
    // Only sets a flag, which nothing here clears; whoever delivers the event has to ask
    // `isStopped`.
    void stopPropagation() { stopped = true; }
    bool isStopped() const { return stopped; }

private:
    TouchPhase phase;
    bool stopped = false;
};

}  // namespace engine
