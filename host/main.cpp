#include <cstdio>
#include <cstring>

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "run") != 0) {
        std::fprintf(stderr, "usage: %s run\n", argv[0]);
        return 2;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setWindowSize({1080, 1920});
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B::WHITE));
    director->runWithScene(scene);
    director->runFor(1.0f);
    std::printf("Ran %llu frames of one scene on the engine stand-in.\n",
                static_cast<unsigned long long>(director->getTotalFrames()));
    return 0;
}
