#pragma once

#include "platform/engine/Node.h"

namespace engine {

// Kept for screens that ask their scene for it; it simulates nothing.
class PhysicsWorld {};

// The root of a screen's tree; its anchor is its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    PhysicsWorld* getPhysicsWorld() { return &physicsWorld; }

private:
    PhysicsWorld physicsWorld;
};

}  // namespace engine
