/*
 * Runs the frame loop and keeps the scene stack in step with the scene actually running. Stack
 * calls only edit sceneStack; applySceneChange later compares its top with runningScene and makes
 * the enter, exit and cleanup calls, so a scene is not swapped in the middle of timers or actions.
 * Work posted from other threads goes through a mutex-guarded queue that step empties once a
 * frame. Ending is deferred in the same way, through a flag read at the scene change.
 */
#include "platform/engine/Director.h"

#include <cmath>

#include "platform/engine/EventDispatcher.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextureCache.h"

namespace engine {

Director* Director::getInstance() {
    static Director* director = new Director();
    return director;
}

Director::Director()
    : eventDispatcher(std::make_unique<EventDispatcher>()),
      textureCache(std::make_unique<TextureCache>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (scene) {
        sceneStack.pushBack(scene);
    }
}

void Director::popScene() {
    if (!sceneStack.empty()) {
        sceneStack.erase(sceneStack.size() - 1);
    }
}

void Director::popToRootScene() {
    while (sceneStack.size() > 1) {
        sceneStack.erase(sceneStack.size() - 1);
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (sceneStack.empty()) {
        sceneStack.pushBack(scene);
        return;
    }
    // Holds a reference across the erase, which matters when the scene being set is the very entry
    // removed.
    RefPtr<Scene> keep(scene);
    sceneStack.erase(sceneStack.size() - 1);
    sceneStack.pushBack(scene);
}

void Director::end() {
    ended = true;
}

void Director::step(float dt) {
    if (!animating) {
        return;
    }
    totalTime += dt;
    ++totalFrames;
    scheduler.update(dt);
    actionManager.update(dt);
    runQueuedFunctions();
    applySceneChange();
    if (renderer && runningScene) {
        renderer->renderFrame(runningScene.get());
    }
    AutoreleasePool::getInstance().drain();
}

void Director::runFor(float seconds) {
    // Rounds to whole frames: at 1/60 s, 1 second gives 60 steps and 0.02 seconds gives 1. The
    // loop stops early once a step clears animating, as ending does.
    const auto frames = static_cast<long>(std::lround(seconds / animationInterval));
    for (long frame = 0; frame < frames && animating; ++frame) {
        step(animationInterval);
    }
}

void Director::performOnMainThread(std::function<void()> function) {
    std::lock_guard lock(queueMutex);
    queuedFunctions.push_back(std::move(function));
}

void Director::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard lock(queueMutex);
        // Swapping under the lock lets the functions run without it, so one of them may post more
        // work without deadlock; that work waits for the next frame.
        functions.swap(queuedFunctions);
    }
    for (auto& function : functions) {
        function();
    }
}

void Director::applySceneChange() {
    if (ended) {
        if (runningScene) {
            runningScene->onExit();
            runningScene->cleanup();
        }
        runningScene.reset();
        sceneStack.clear();
        animating = false;
        return;
    }
    Scene* next = sceneStack.empty() ? nullptr : sceneStack.back();
    if (next == runningScene.get()) {
        return;
    }
    // Keeps the old scene alive through onExit, since the stack may already have dropped it.
    RefPtr<Scene> leaving = runningScene;
    runningScene = next;
    if (leaving) {
        leaving->onExit();
        // A scene covered by a push is still on the stack and will return, so it exits without
        // cleanup; a popped or replaced one gets both.
        if (!sceneStack.contains(leaving.get())) {
            leaving->cleanup();
        }
    }
    if (next) {
        next->onEnter();
    }
}

void Director::setOpenGLView(GLView* view) {
    openGLView = view;
}

void Director::setWindowSize(Size size) {
    windowSize = size;
    visibleSize = size;
    visibleOrigin = {};
}

Node* Director::getOverlay() {
    if (!overlay) {
        overlay = Node::create();
    }
    return overlay.get();
}

void Director::setVisibleRect(Vec2 origin, Size size) {
    visibleOrigin = origin;
    visibleSize = size;
}

void Director::reset() {
    if (runningScene) {
        runningScene->onExit();
        runningScene->cleanup();
    }
    runningScene.reset();
    sceneStack.clear();
    scheduler.reset();
    actionManager.reset();
    eventDispatcher->reset();
    overlay.reset();
    textureCache->removeAllTextures();
    {
        std::lock_guard lock(queueMutex);
        queuedFunctions.clear();
    }
    AutoreleasePool::getInstance().drain();
    ended = false;
    totalTime = 0;
    totalFrames = 0;
    animationInterval = 1.0f / 60;
    animating = true;
    displayStats = false;
    openGLView.reset();
    renderer = nullptr;
    windowSize = {640, 1136};
    visibleSize = windowSize;
    visibleOrigin = {};
}

}  // namespace engine
