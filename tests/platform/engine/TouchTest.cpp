/*
 * Checks which listeners receive an injected touch and in what order. Most tests hang named nodes
 * into the running scene, each with a listener that writes to a shared log, then inject a touch
 * and compare the log. Order comes from the place of the nodes in the scene graph, and a listener
 * receives the end of a touch only if it claimed the beginning.
 */
#include "platform/engine/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine {
namespace {

class TouchTest : public RunningSceneTest {
protected:
    // A node whose one-by-one listener claims every touch and writes its phases.
    Node* addListeningNode(Node* parent, const std::string& nodeName, int z, bool swallow) {
        Node* node = Node::create();
        node->setName(nodeName);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is copied into the callback, since the reference passed in may be gone by the
        // time a touch arrives.
        listener->onTouchBegan = [this, nodeName](Touch*, Event*) {
            log.push_back(nodeName + " began");
            return true;
        };
        listener->onTouchEnded = [this, nodeName](Touch*, Event*) {
            log.push_back(nodeName + " ended");
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    void tap(Vec2 point) {
        director->getEventDispatcher()->injectTouch(TouchPhase::BEGAN, 1, point);
        director->getEventDispatcher()->injectTouch(TouchPhase::ENDED, 1, point);
    }

    std::vector<std::string> log;
};

TEST_F(TouchTest, FrontMostListenerFirstAndASwallowStopsTheRest) {
    addListeningNode(scene.get(), "back", 0, false);
    addListeningNode(scene.get(), "front", 5, true);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "front ended"}));
}

TEST_F(TouchTest, WithoutSwallowEveryListenerGetsTheTouchInDrawOrder) {
    Node* parent = addListeningNode(scene.get(), "parent", 0, false);
    // A negative z draws this child before its parent. Touches go in reverse draw order, front to
    // back, so it hears of the touch last.
    addListeningNode(parent, "behind parent", -1, false);
    addListeningNode(parent, "child", 1, false);
    director->getEventDispatcher()->injectTouch(TouchPhase::BEGAN, 1, {1, 1});
    EXPECT_EQ(log,
              (std::vector<std::string>{"child began", "parent began", "behind parent began"}));
}

TEST_F(TouchTest, HiddenAncestorsAndNodesOffStageReceiveNothing) {
    Node* hiddenParent = Node::create();
    scene->addChild(hiddenParent);
    // Visible itself, but its parent is not. This node and the one off stage both swallow and have
    // a higher z than the visible one, so if either took the touch, the log would lack the visible
    // node's entries.
    addListeningNode(hiddenParent, "under hidden", 0, true);
    hiddenParent->setVisible(false);
    // With no parent to keep it, the node needs this reference to stay alive during the tap.
    RefPtr<Node> offStage = Node::create();
    addListeningNode(offStage.get(), "off stage", 0, true);
    addListeningNode(scene.get(), "visible", -5, false);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"visible began", "visible ended"}));
}

TEST_F(TouchTest, MovesAndEndsReachOnlyTheListenerThatClaimedTheTouch) {
    Node* declining = Node::create();
    // In front of the claimer, so it is asked first. Declining must let the touch pass on and also
    // keep the end away from it.
    scene->addChild(declining, 9);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return false; };
    listener->onTouchEnded = [this](Touch*, Event*) { log.push_back("declined ended"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, declining);
    addListeningNode(scene.get(), "claimer", 0, false);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"claimer began", "claimer ended"}));
}

TEST_F(TouchTest, AllAtOnceListenerGetsLocationsAndForce) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerTouchAllAtOnce::create();
    std::vector<float> forces;
    Vec2 lastLocation;
    listener->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        forces.push_back(touches.front()->getCurrentForce());
        lastLocation = touches.front()->getLocation();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    auto* dispatcher = director->getEventDispatcher();
    dispatcher->injectTouch(TouchPhase::BEGAN, 3, {1, 1}, 0.1f, 6);
    // The force comes back as passed, 2.5, not as a share of the 6. The beginning adds no entry
    // because only the moved callback is set.
    dispatcher->injectTouch(TouchPhase::MOVED, 3, {4, 5}, 2.5f, 6);
    EXPECT_EQ(forces, std::vector<float>{2.5f});
    EXPECT_EQ(lastLocation, Vec2(4, 5));
}

TEST_F(TouchTest, ListenerDiesWithItsNode) {
    // Holding the node separates leaving the scene from being destroyed: the reset, not the
    // removal, gives up this reference.
    RefPtr<Node> node = addListeningNode(scene.get(), "gone", 0, true);
    node->removeFromParent();
    node.reset();
    director->step(FRAME);
    // Zero also requires that the base fixture leaves no listener of its own registered.
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    tap({1, 1});
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
