#pragma once

#include <string>

#include "platform/engine/Application.h"

namespace engine {
class Scene;
}

// The app's object of the engine's application class, made by the init entry. It starts the app
// when the engine has finished launching, pauses and resumes it with the platform, and hands
// every platform event to the current screen (the running scene's child with tag 1) after it has
// settled the running test's background check of the event's kind. Main thread only: the JNI
// entry points queue every platform event for the main thread before it reaches this object.
class ApplicationDelegate : public engine::Application {
public:
    // A first screen's createScene: a new scene whose child with tag 1 is the screen, or null.
    using SceneFactory = engine::Scene* (*)();

    ApplicationDelegate() = default;
    // Ends the audio engine.
    ~ApplicationDelegate() override;

    // The splash and main screens' factories, which the top of the program registers before the
    // engine finishes launching, since the core cannot include a screen. Start-up runs the
    // splash screen when the option isSplashEnabled is on and the main screen otherwise; while
    // only one of them is registered it runs that one, and with neither it runs no scene.
    static void registerFirstScenes(SceneFactory splash, SceneFactory main);

    // Engine lifecycle. On Android the engine's glue calls only finished launching, did enter
    // background and will enter foreground.
    void initGLContextAttrs() override;
    // Sets the app up and runs the first scene; always true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationWillTerminate() override;
    // Only forwards the link to the current screen; nothing on Android calls it.
    void applicationOpenURL(const std::string& url);

    // Platform events, each forwarded with its values to the current screen's handler of the same
    // name after the bookkeeping on the test's checks.
    void didUpdateLocation(float latitude, float longitude, float altitude);
    void didProximitySensor(bool covered);
    // kind: 1 motion, 2 accelerometer.
    void didShakeThePhone(int kind);
    // Degrees. The first non-zero heading of a compass check only becomes its reference.
    void didUpdateHeading(float degrees);
    void didUpdateAccelerometer(float x, float y, float z);
    void didEnableBluetooth();
    void didPhoneCallConnected();
    void didPhoneCallDisconnected();
    void didVolumeDown();
    void didVolumeUp();
    void didMuteSwitch();
    void didHomeButton();
    void didPowerButton();
    void didTouchID();
    void didTouchIDNotEnrolled();
    void didTouchIDCancelled();
    void did3DTouch(float force);
    // Hertz.
    void didAudioFrequencyDetection(float hertz);
    void didWifiReached();
    void didCellularReached();
    void didNetworkNotReached();
    void didHeadsetPlugged();
    void didHeadsetUnplugged();
    void didPopupCancelled();
    void didChargeDetector(bool charging);
    void didTakeScreenshot();
    void didUpdateBarometer(float pressure);
    // The first reading of a light check only becomes its reference.
    void didUpdateBrightness(float value);

    // Set by the first did-become-active call of the process, which only sets it.
    static inline bool didFinishEnteringForegroundForTheFirstTimeLaunching = false;

private:
    static inline SceneFactory _splashSceneFactory = nullptr;
    static inline SceneFactory _mainSceneFactory = nullptr;
};
