#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Types.h"

class DeviceCheckObject;
class ZyIndicator;

// The base of every screen: builds the common frame (background, banner strip with its
// spinner, the centred 640 x 1136 content layer, top bar and port-index bar) and declares the
// virtual interface through which the application delegate hands every lifecycle and platform
// event to the current screen, and through which a check screen gives its verdict. The base's
// handlers and verdicts do nothing. A screen's createScene adds it to its scene with tag 1,
// which is how the delegate finds the current screen. Main thread only.
class BaseViewController : public engine::Layer {
public:
    using engine::Layer::init;

    // Touches. Unless a screen needs more, the one-by-one handlers only keep the touch point,
    // in the screen's own coordinates, in touchLocation; began claims the touch. A screen that
    // wants them calls listenToTouches.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // For screens that read several fingers at once through a listener of their own.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& /*touches*/,
                                engine::Event* /*event*/) {}
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& /*touches*/,
                                engine::Event* /*event*/) {}
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& /*touches*/,
                                engine::Event* /*event*/) {}
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& /*touches*/,
                                    engine::Event* /*event*/) {}

    // Builds the frame. `check` may be null; a full screen has neither banner strip nor
    // port-index bar. False only when the engine layer cannot be initialised.
    virtual bool init(DeviceCheckObject* check, bool isFullScreen);

    // Application lifecycle; on Android only the background and foreground ones arrive.
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}
    // Keeps the text after the link's first "=" as DataManager's additionalInfo and pushes the
    // device-information screen made by the factory that registerDeviceInfoScene took.
    virtual void applicationOpenURL(const std::string& url);

    // Platform events; the base ignores them all.
    virtual void didUpdateLocation(float /*latitude*/, float /*longitude*/, float /*altitude*/) {}
    virtual void didProximitySensor(bool /*covered*/) {}
    // kind: 1 motion, 2 accelerometer.
    virtual void didShakeThePhone(int /*kind*/) {}
    // Degrees.
    virtual void didUpdateHeading(float /*degrees*/) {}
    virtual void didUpdateAccelerometer(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void didEnableBluetooth() {}
    virtual void didPhoneCallConnected() {}
    virtual void didPhoneCallDisconnected() {}
    virtual void didVolumeDown() {}
    virtual void didVolumeUp() {}
    virtual void didMuteSwitch() {}
    virtual void didHomeButton() {}
    virtual void didPowerButton() {}
    virtual void didTouchID() {}
    virtual void didTouchIDNotEnrolled() {}
    virtual void didTouchIDCancelled() {}
    virtual void did3DTouch(float /*force*/) {}
    virtual void didAudioFrequencyDetection(float /*hertz*/) {}
    virtual void didWifiReached() {}
    virtual void didCellularReached() {}
    virtual void didNetworkNotReached() {}
    virtual void didHeadsetPlugged() {}
    virtual void didHeadsetUnplugged() {}
    virtual void didPopupCancelled() {}
    virtual void didChargeDetector(bool /*charging*/) {}
    virtual void didTakeScreenshot() {}
    // Pressure as the Java side reports it.
    virtual void didUpdateBarometer(float /*pressure*/) {}
    virtual void didUpdateBrightness(float /*value*/) {}

    // Verdicts.
    virtual void passChecking() {}
    virtual void skipChecking() {}
    virtual void pauseChecking() {}
    virtual void failChecking() {}

    // Refresh steps of the screen's own bands.
    virtual void updateTopLayers() {}
    virtual void updateContentLayers() {}
    virtual void updateBottomLayers() {}

    // Bottom banner and port-index bar.
    virtual void showBottomAd();
    virtual void hideBottomAd();
    // Shows the bar with SettingManager's portIndexText.
    virtual void showPortIndex();
    virtual void hidePortIndex();

    // View steps: the first enter runs initData then initInterface, every later enter loadData
    // then loadInterface. A screen that also needs loadInterface on its first entry calls it at
    // the end of initInterface. releaseAll is the screen's own clean-up, which the base never
    // calls.
    virtual void initData() {}
    virtual void initInterface() {}
    virtual void loadData() {}
    virtual void loadInterface() {}
    virtual void releaseAll() {}

    // Engine steps. The enter step asks for Bluetooth while a sequence runs whose start check
    // has not seen it, shows or hides the banner and the port-index bar, then runs the view
    // steps. Overrides call the base's first.
    void onEnter() override;

    // The close operation for a control in the top bar: click, mark the shown check closed,
    // then failChecking, after which the flow puts the check back to state 0 and returns to
    // the main screen.
    void tapTopClose();

    // Makes the device-information screen for applicationOpenURL; the top of the program
    // registers it, since the base cannot include a screen. Until then the link is only kept.
    using SceneFactory = engine::Scene* (*)();
    static void registerDeviceInfoScene(SceneFactory factory);
    // A new device-information screen from that factory; null while none is registered.
    static engine::Scene* createDeviceInfoScene();

    // The tag of the screen in its scene, by which the delegate finds the current screen.
    static constexpr int SCREEN_TAG = 1;
    // The running scene's child with SCREEN_TAG; null when no scene runs or that child is no
    // screen.
    static BaseViewController* getCurrentScreen();

    // The screen's state, read and written directly by the screens.
    // True from init until the first enter has run the first-time view steps.
    bool isFirstEnter = false;
    engine::Vec2 touchLocation;
    // Visible width / 640 and visible height / 1136; screens scale uniformly by the smaller.
    engine::Size designScale;
    // The check the screen shows; not owned, null for screens without one.
    DeviceCheckObject* check = nullptr;
    // Kept so that a verdict can unschedule the countdown.
    engine::TimerSelector countdownSelector = nullptr;
    bool isFullScreen = false;
    // Registered by listenToTouches; the dispatcher holds it.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    // The frame's nodes, owned by their parents.
    engine::LayerColor* backgroundLayer = nullptr;
    // 640 x 1136 design units at the uniform scale, centred above the banner strip; screens
    // build into it.
    engine::LayerColor* contentLayer = nullptr;
    engine::LayerColor* topBarLayer = nullptr;
    engine::LayerColor* underTopBarLayer = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Sprite* logoSprite = nullptr;
    ZyIndicator* bannerIndicator = nullptr;
    engine::LayerColor* portIndexLayer = nullptr;
    engine::Label* portIndexLabel = nullptr;
    // The physics world of the screen's scene, kept by createScene.
    engine::PhysicsWorld* physicsWorld = nullptr;

protected:
    // Registers touchListener, which hands this screen's touches to the one-by-one handlers;
    // false when the listener cannot be made.
    bool listenToTouches();

    // Runs `work` on the main thread in a later frame unless the screen has left the stage by
    // then; the queue holds the screen until it runs. For events that arrive on another thread
    // and steps that must not run inside the current one.
    void performOnMainThreadIfRunning(std::function<void()> work);

    // The body of every screen's createScene: a new scene holding a new Screen, set up with the
    // arguments, as its child with SCREEN_TAG; null when allocation or set-up fails.
    template <typename Screen, typename... Arguments>
    static engine::Scene* makeScene(Arguments... arguments) {
        engine::Scene* scene = engine::Scene::create();
        if (!scene) {
            return nullptr;
        }
        Screen* screen = new (std::nothrow) Screen();
        if (!screen || !screen->init(arguments...)) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        screen->physicsWorld = scene->getPhysicsWorld();
        scene->addChild(screen, SCREEN_Z_ORDER, SCREEN_TAG);
        return scene;
    }

private:
    static constexpr int SCREEN_Z_ORDER = 0;

    static inline SceneFactory _deviceInfoSceneFactory = nullptr;
};
