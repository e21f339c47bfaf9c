#include <benchmark/benchmark.h>

#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

namespace {

constexpr int NODE_COUNT = 1000;
constexpr float FRAME = 1.0f / 60;

class TickingNode : public engine::Node {
public:
    static TickingNode* create() { return engine::createNode<TickingNode>(); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// One frame of a scene of 1,000 nodes, each with a running action and a timer: the cost the
// stand-in adds to every frame of a busy screen.
void BM_FrameOfThousandNodes(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    for (int index = 0; index < NODE_COUNT; ++index) {
        TickingNode* node = TickingNode::create();
        scene->addChild(node, index % 7);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, {10, 0}), engine::MoveBy::create(0.5f, {-10, 0}))));
        node->schedule(engine::timerSelector(&TickingNode::tick), 0.1f * (1 + index % 10));
    }
    director->runWithScene(scene);
    director->step(FRAME);
    for (auto _ : state) {
        director->step(FRAME);
    }
    director->reset();
}
BENCHMARK(BM_FrameOfThousandNodes);

}  // namespace
