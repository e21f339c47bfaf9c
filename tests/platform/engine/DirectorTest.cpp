/*
 * Checks the director's scene stack, its main thread queue and the release of autoreleased
 * objects, all of which do their work in step. Requests made between frames are only noted: a test
 * asks for a change, confirms that nothing has happened yet, steps one frame and checks the
 * result. Scenes write their enter and exit steps into a shared log, which makes the order
 * visible.
 */
#include "platform/engine/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {
namespace {

// Global so that lambdas without captures can write to it as well. It outlives a single test, so
// set-up has to clear it.
std::vector<std::string> lifecycleLog;

// A scene that writes its enter and exit steps into the log.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(const std::string& sceneName) {
        auto* scene = createNode<LoggingScene>();
        scene->setName(sceneName);
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        lifecycleLog.push_back("enter " + getName());
    }
    void onExit() override {
        Scene::onExit();
        lifecycleLog.push_back("exit " + getName());
    }
};

// The director is a single shared instance, so it is reset on both sides of a test to keep scenes
// and queued work from leaking into the next one.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        lifecycleLog.clear();
    }
    void TearDown() override { director->reset(); }

    Director* director = Director::getInstance();
};

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    auto* first = LoggingScene::create("A");
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->step(0.016f);
    EXPECT_EQ(director->getRunningScene(), first);

    auto* second = LoggingScene::create("B");
    director->pushScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    director->step(0.016f);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    // The old scene leaves before the new one enters, so the two never run at the same time.
    EXPECT_EQ(lifecycleLog, (std::vector<std::string>{"enter A", "exit A", "enter B"}));
}

TEST_F(DirectorTest, ExitAndEnterStepsFollowEachStackChange) {
    struct Case {
        const char* reason;
        // A plain function pointer, so the lambdas can't capture anything and get the director as
        // an argument.
        void (*change)(Director*);
        std::vector<std::string> expectedLog;
        size_t expectedCount;
        const char* expectedRunning;
    };
    // Each case starts with A, B and C on the stack and C running. Popping to the root leaves out
    // B, which is uncovered for no frame and so logs neither step.
    const Case cases[] = {
        {"pop reveals the covered scene, which enters again",
         [](Director* d) { d->popScene(); }, {"exit C", "enter B"}, 2, "B"},
        {"pop to root reveals the first scene", [](Director* d) { d->popToRootScene(); },
         {"exit C", "enter A"}, 1, "A"},
        {"replace swaps the top scene",
         [](Director* d) { d->replaceScene(LoggingScene::create("D")); }, {"exit C", "enter D"},
         3, "D"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        director->reset();
        director->runWithScene(LoggingScene::create("A"));
        director->pushScene(LoggingScene::create("B"));
        director->pushScene(LoggingScene::create("C"));
        director->step(0.016f);
        // Drops the entries from building the stack, so that the log holds the tested change
        // alone.
        lifecycleLog.clear();

        testCase.change(director);
        director->step(0.016f);
        EXPECT_EQ(lifecycleLog, testCase.expectedLog);
        EXPECT_EQ(director->getSceneCount(), testCase.expectedCount);
        EXPECT_EQ(director->getRunningScene()->getName(), testCase.expectedRunning);
    }
}

// The test holds one reference to each scene, so a higher count means that someone else keeps it
// too. The covered scene must have such a holder although it is not running; the popped one must
// be back to 1 after the frame.
TEST_F(DirectorTest, PoppedSceneIsReleasedAndCoveredSceneIsKept) {
    RefPtr<Scene> covered = LoggingScene::create("A");
    RefPtr<Scene> popped = LoggingScene::create("B");
    director->runWithScene(covered.get());
    director->pushScene(popped.get());
    director->step(0.016f);
    const uint32_t heldByTest = 1;
    EXPECT_GT(covered->getReferenceCount(), heldByTest);

    director->popScene();
    director->step(0.016f);
    EXPECT_EQ(popped->getReferenceCount(), heldByTest);
    EXPECT_FALSE(popped->isRunning());
    EXPECT_TRUE(covered->isRunning());
}

TEST_F(DirectorTest, EndLeavesTheRunningSceneAndStopsTheLoop) {
    director->runWithScene(LoggingScene::create("A"));
    director->step(0.016f);
    // Like a scene change, this takes effect in the next step, which also lets the running scene
    // log its exit.
    director->end();
    director->step(0.016f);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(lifecycleLog.back(), "exit A");
}

// Order is promised within each thread, not between threads. Values carry their origin: 1203
// divided by 500 gives thread 2, with index 203 left over.
TEST_F(DirectorTest, MainThreadQueueKeepsTheOrderOfEveryPoster) {
    std::vector<int> ran;
    static constexpr int PER_THREAD = 500;
    std::vector<std::thread> posters;
    for (int thread = 0; thread < 4; ++thread) {
        posters.emplace_back([&, thread] {
            for (int index = 0; index < PER_THREAD; ++index) {
                // The numbers are copied because the loop has moved on when the work runs. The
                // vector needs no lock, as it is filled during step on the test's own thread.
                director->performOnMainThread([&ran, thread, index] {
                    ran.push_back(thread * PER_THREAD + index);
                });
            }
        });
    }
    for (auto& poster : posters) {
        // All posters must be done before the frame, or part of the 2000 entries could miss it.
        poster.join();
    }
    EXPECT_TRUE(ran.empty()) << "queued work waits for a frame";
    director->step(0.016f);
    ASSERT_EQ(ran.size(), 4u * PER_THREAD);
    // Starts at -1 so that value 0, the first of thread 0, passes the strict comparison.
    std::vector<int> lastOfThread(4, -1);
    for (int value : ran) {
        const int thread = value / PER_THREAD;
        EXPECT_GT(value, lastOfThread[thread]);
        lastOfThread[thread] = value;
    }
}

// A step runs only the work that was queued when it began on the queue. Work that posts itself
// again therefore can't keep a frame from ending.
TEST_F(DirectorTest, WorkPostedWhileRunningTheQueueWaitsForTheNextFrame) {
    std::vector<std::string> ran;
    director->performOnMainThread([&] {
        ran.push_back("first");
        director->performOnMainThread([&] { ran.push_back("posted inside"); });
    });
    director->step(0.016f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    director->step(0.016f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted inside"}));
}

// Queued work sees the stage as it was before the change, even if the change was requested first.
TEST_F(DirectorTest, QueuedWorkRunsBeforeTheSceneChangeOfItsFrame) {
    director->runWithScene(LoggingScene::create("A"));
    director->performOnMainThread([] { lifecycleLog.push_back("queued"); });
    director->step(0.016f);
    EXPECT_EQ(lifecycleLog, (std::vector<std::string>{"queued", "enter A"}));
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    Node* node = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(node));
    // Takes a reference of its own before the frame ends. The pool gives up its reference at that
    // point, and without this one the node would be destroyed before its count is read.
    RefPtr<Node> held(node);
    director->step(0.016f);
    EXPECT_FALSE(AutoreleasePool::getInstance().contains(node));
    EXPECT_EQ(node->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace engine
