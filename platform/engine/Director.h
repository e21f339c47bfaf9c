#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Types.h"

namespace engine {

class EventDispatcher;
class GLView;
class Node;
class Scene;
class TextureCache;

// Draws a frame of the running scene; attached by a host or test that wants pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void renderFrame(Scene* scene) = 0;
};

// The frame loop and scene stack. Frames are driven explicitly with `step`, so the same
// inputs give the same run. A frame: advance the clock, run due timers and actions, run
// the functions queued for the main thread, apply a pending scene change, draw, and
// release what was autoreleased.
class Director {
public:
    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Scene stack: changes show at the next frame.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void replaceScene(Scene* scene);
    void end();
    bool isEnded() const { return ended; }
    Scene* getRunningScene() const { return runningScene.get(); }
    size_t getSceneCount() const { return sceneStack.size(); }

    // Frames
    void step(float dt);
    // Steps frames of the animation interval until `seconds` have passed.
    void runFor(float seconds);
    double getTotalTime() const { return totalTime; }
    uint64_t getTotalFrames() const { return totalFrames; }
    void setAnimationInterval(float seconds) { animationInterval = seconds; }
    float getAnimationInterval() const { return animationInterval; }
    void startAnimation() { animating = true; }
    void stopAnimation() { animating = false; }
    bool isAnimating() const { return animating; }
    void setDisplayStats(bool enabled) { displayStats = enabled; }
    bool isDisplayStats() const { return displayStats; }

    // Any thread may post; the functions run on the main thread in the next frame, in order.
    void performOnMainThread(std::function<void()> function);

    // Window
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return openGLView.get(); }
    void setWindowSize(Size size);
    void setVisibleRect(Vec2 origin, Size size);
    Size getWinSize() const { return windowSize; }
    Size getVisibleSize() const { return visibleSize; }
    Vec2 getVisibleOrigin() const { return visibleOrigin; }

    // Services
    Scheduler* getScheduler() { return &scheduler; }
    ActionManager* getActionManager() { return &actionManager; }
    EventDispatcher* getEventDispatcher() { return eventDispatcher.get(); }
    TextureCache* getTextureCache() { return textureCache.get(); }
    void setRenderer(Renderer* value) { renderer = value; }
    Renderer* getRenderer() const { return renderer; }
    // Drawn over every scene, in window points, as the platform's own views (an ad banner,
    // say) lie over the engine's surface: renderers draw it after the running scene, and
    // off-screen drawings of a scene leave it out.
    Node* getOverlay();

    // Back to a fresh director: no scenes, timers, actions, listeners or queued work.
    void reset();

private:
    Director();
    ~Director();
    void applySceneChange();
    void runQueuedFunctions();

    RefVector<Scene> sceneStack;
    RefPtr<Scene> runningScene;
    bool ended = false;
    double totalTime = 0;
    uint64_t totalFrames = 0;
    float animationInterval = 1.0f / 60;
    bool animating = true;
    bool displayStats = false;
    RefPtr<GLView> openGLView;
    Size windowSize{640, 1136};
    Size visibleSize{640, 1136};
    Vec2 visibleOrigin;
    Scheduler scheduler;
    ActionManager actionManager;
    std::unique_ptr<EventDispatcher> eventDispatcher;
    std::unique_ptr<TextureCache> textureCache;
    Renderer* renderer = nullptr;
    RefPtr<Node> overlay;
    std::mutex queueMutex;
    std::vector<std::function<void()>> queuedFunctions;
};

}  // namespace engine
