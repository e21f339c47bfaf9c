/*
 * Checks how actions run on a node while the director steps frames by hand. A test hands an action
 * to the node, advances time with step or runFor, and then reads the node's state or a counter
 * raised by a callback. No real time passes, so the moments to check are chosen just before or
 * after an action is due.
 */
#include "platform/engine/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine {
namespace {

// Adds a node to the running scene, since actions only advance on stage. The fixture's own
// reference keeps the node alive when a test takes it out of the scene.
class ActionTest : public RunningSceneTest {
protected:
    void SetUp() override {
        // Must come first, because it creates the scene that the node is added to.
        RunningSceneTest::SetUp();
        node = Node::create();
        scene->addChild(node.get());
    }
    void TearDown() override {
        node.reset();
        RunningSceneTest::TearDown();
    }

    RefPtr<Node> node;
};

TEST_F(ActionTest, ZeroDelayThenCallbackCallsBackInTheNextFrameNotAtOnce) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; })));
    EXPECT_EQ(calls, 0);
    director->step(FRAME);
    EXPECT_EQ(calls, 1);
    director->step(FRAME);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, DelayedCallbackComesAfterItsDelay) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })));
    director->runFor(0.28f);
    EXPECT_EQ(calls, 0);
    director->runFor(0.03f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SequencePassesLeftOverTimeToItsNextStep) {
    node->runAction(
        Sequence::create(MoveTo::create(0.5f, {100, 0}), MoveTo::create(0.5f, {100, 100})));
    // The first move uses 0.5 of the 0.75 seconds. The other 0.25 are half of the second move,
    // which puts y at 50 within a single step.
    director->step(0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
}

TEST_F(ActionTest, CallbackMayRemoveItsOwnNode) {
    int after = 0;
    Node* child = Node::create();
    node->addChild(child);
    // The callback removes the node whose sequence is being run, so that sequence has to survive
    // until the step is over.
    child->runAction(Sequence::create(CallFunc::create([child] { child->removeFromParent(); }),
                                      CallFunc::create([&] { ++after; })));
    director->step(FRAME);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0) << "removal with clean-up stops the rest of the sequence";
    director->step(FRAME);
}

TEST_F(ActionTest, CallbackMayStopItsNodesActionsAndStartNewOnes) {
    std::vector<std::string> log;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { log.push_back("old"); }))));
    // Fires at 0.05 seconds, before the repeating sequence first logs at 0.1, and stops the very
    // sequence it is called from. Only the action started afterwards may log.
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(Sequence::create(
                                             DelayTime::create(0.1f),
                                             CallFunc::create([&] { log.push_back("new"); })));
                                     })));
    director->runFor(0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"new"});
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds take 0.3 seconds; the rest of the second would show a fourth.
    director->runFor(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, SpawnRunsSideBySideAndEndsWithTheLongest) {
    int finished = 0;
    node->runAction(
        Sequence::create(Spawn::create(MoveTo::create(0.2f, {10, 0}), FadeTo::create(0.4f, 0)),
                         CallFunc::create([&] { ++finished; })));
    // At 0.25 seconds the move of 0.2 is done but the fade of 0.4 is not, so the sequence still
    // waits. At 0.45 both are over.
    director->runFor(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(finished, 0);
    director->runFor(0.2f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(ActionTest, ActionsPauseOffStageAndResumeOnReentry) {
    node->runAction(MoveBy::create(1, {60, 0}));
    director->runFor(0.5f);
    // Passing false skips the clean-up, which would stop the move for good.
    scene->removeChild(node.get(), false);
    director->runFor(5);
    // The tolerance is one frame of movement: 60 points a second at 60 frames a second is 1 point.
    EXPECT_NEAR(node->getPositionX(), 30, 1);
    scene->addChild(node.get());
    director->runFor(0.6f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, InstantVisibilityAndTransformActionsReachTheirEndState) {
    node->runAction(Sequence::create(Hide::create(), RotateTo::create(0.1f, 90),
                                     ScaleTo::create(0.1f, 2, 3), Place::create({5, 6})));
    director->runFor(0.3f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
}

}  // namespace
}  // namespace engine
