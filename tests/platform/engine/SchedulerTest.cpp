/*
 * Checks node timers against the director's clock: when ticks fall, how many come, and what stops
 * or pauses them. The fixture puts one CountingNode into the running scene; a test schedules its
 * tick or a keyed lambda on it, moves time on with runFor, then looks at the ticks and at what is
 * still scheduled.
 */
#include "platform/engine/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine {
namespace {

class CountingNode : public Node {
public:
    static CountingNode* create() { return createNode<CountingNode>(); }

    // Records the director's clock rather than the float argument, so a test can compare ticks
    // with a start time read from the same clock.
    void tick(float) {
        ticks.push_back(Director::getInstance()->getTotalTime());
        if (unscheduleAfter > 0 && static_cast<int>(ticks.size()) == unscheduleAfter) {
            unschedule(timerSelector(&CountingNode::tick));
        }
    }

    std::vector<double> ticks;
    // Zero leaves the timer running; n makes the nth tick cancel its own timer from inside the
    // callback.
    int unscheduleAfter = 0;
};

class SchedulerTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        node = CountingNode::create();
        scene->addChild(node.get());
    }
    void TearDown() override {
        node.reset();
        RunningSceneTest::TearDown();
    }

    // A reference of its own keeps the node alive while a test has it out of the scene.
    RefPtr<CountingNode> node;
};

TEST_F(SchedulerTest, FirstTickComesOneIntervalAfterScheduling) {
    const double scheduledAt = director->getTotalTime();
    node->schedule(timerSelector(&CountingNode::tick), 1.0f);
    director->runFor(0.99f);
    EXPECT_TRUE(node->ticks.empty());
    // The runs add up to 3.04 s, so the ticks due at 1, 2 and 3 s have come and the fourth has
    // not.
    director->runFor(2.05f);
    ASSERT_EQ(node->ticks.size(), 3u);
    EXPECT_NEAR(node->ticks[0] - scheduledAt, 1.0, FRAME / 2);
    EXPECT_NEAR(node->ticks[2] - scheduledAt, 3.0, FRAME / 2);
}

TEST_F(SchedulerTest, DelayAndRepeatCountGiveRepeatPlusOneTicks) {
    const double scheduledAt = director->getTotalTime();
    // Repeat 2 with a 2 s delay ticks at 2, 2.5 and 3 s: the delay takes the place of the first
    // interval, and the repeats come on top of the first tick.
    node->schedule(timerSelector(&CountingNode::tick), 0.5f, 2, 2.0f);
    director->runFor(10);
    ASSERT_EQ(node->ticks.size(), 3u);
    EXPECT_NEAR(node->ticks[0] - scheduledAt, 2.0, FRAME / 2);
    EXPECT_NEAR(node->ticks[1] - scheduledAt, 2.5, FRAME / 2);
    EXPECT_FALSE(node->isScheduled(timerSelector(&CountingNode::tick)));
}

TEST_F(SchedulerTest, ScheduleOnceTicksOnce) {
    node->scheduleOnce(timerSelector(&CountingNode::tick), 0.3f);
    director->runFor(2);
    EXPECT_EQ(node->ticks.size(), 1u);
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfStops) {
    node->unscheduleAfter = 2;
    node->schedule(timerSelector(&CountingNode::tick), 0.3f);
    director->runFor(3);
    EXPECT_EQ(node->ticks.size(), 2u);
    EXPECT_FALSE(node->isScheduled(timerSelector(&CountingNode::tick)));
}

TEST_F(SchedulerTest, TimerCanRescheduleItselfWithANewInterval) {
    int ticks = 0;
    node->schedule(
        [&](float) {
            if (++ticks == 1) {
                node->unschedule("poll");
                node->schedule([&](float) { ++ticks; }, 1.0f, "poll");
            }
        },
        0.3f, "poll");
    director->runFor(0.35f);
    EXPECT_EQ(ticks, 1);
    // The new interval counts from the tick near 0.3 s, so it ends near 1.3 s: not yet at 1.25 s,
    // but passed at 1.45 s. The old timer would have ticked again by 0.6 s.
    director->runFor(0.9f);
    EXPECT_EQ(ticks, 1);
    director->runFor(0.2f);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, TimersPauseWhileTheNodeIsOffStage) {
    node->schedule(timerSelector(&CountingNode::tick), 1.0f);
    director->runFor(0.5f);
    scene->removeChild(node.get(), false);
    director->runFor(5);
    EXPECT_TRUE(node->ticks.empty());
    scene->addChild(node.get());
    // The 0.5 s gathered before the removal still counts: 0.5 + 0.55 passes the interval, while a
    // timer started afresh would not be due yet.
    director->runFor(0.55f);
    EXPECT_EQ(node->ticks.size(), 1u);
}

TEST_F(SchedulerTest, CoveredSceneTimersPauseUntilItIsShownAgain) {
    node->schedule(timerSelector(&CountingNode::tick), 1.0f);
    director->pushScene(Scene::create());
    director->step(FRAME);
    director->runFor(5);
    EXPECT_TRUE(node->ticks.empty());
    director->popScene();
    // Exactly one tick shows that the 5 s under the other scene are not made up for.
    director->runFor(1.1f);
    EXPECT_EQ(node->ticks.size(), 1u);
}

TEST_F(SchedulerTest, RemovalWithCleanupUnschedulesEverything) {
    node->schedule(timerSelector(&CountingNode::tick), 1.0f);
    node->schedule([](float) {}, 1.0f, "other");
    scene->removeChild(node.get(), true);
    EXPECT_FALSE(node->isScheduled(timerSelector(&CountingNode::tick)));
    EXPECT_FALSE(node->isScheduled("other"));
}

}  // namespace
}  // namespace engine
