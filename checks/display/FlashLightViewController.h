#pragma once

#include "core/FlashMeasurement.h"
#include "native/BufferCameraDelegate.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/ManualFallbackViewController.h"

class DeviceCheckObject;

// The flashlight check (kind 18). Automatic form: the flash goes off and on while the camera
// frame stream gives one frame at a time, and a clear change of brightness between an off-frame
// and an on-frame passes the check. Manual form (the request's mode, or the fallback when no
// frame arrives, when the measurement finds no change in guided mode, or at the guided
// countdown's end): the flash blinks every second and the user answers. Both forms count the
// check's answer time down from the start; the countdown runs from the first entry.
class FlashLightViewController : public ManualFallbackViewController, public BufferCameraDelegate {
public:
    using ManualFallbackViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the flashlight check.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    // Leaving also gives up the frame stream's delegate slot when it still holds the screen.
    void onExit() override;

    void initData() override {}
    void initInterface() override { ManualFallbackViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the cycle's timing, the message box on this screen, the labels, then the
    // start under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}

    // Back from a stopped app, a start that has not run yet runs under the auto flags.
    void applicationWillEnterForeground() override;
    void didPopupCancelled() override;

    // Pause and resume switch the flash and its timer; a running cycle and the frame watchdog
    // go on. Nothing once the check is finished.
    void pauseChecking() override;

    // Nothing in the automatic form while the camera may not be used.
    void tapStart(bool automatic) override;
    void showEndCheckingInterface() override;
    // Measures again from the answer time; nothing in the automatic form while the camera may
    // not be used.
    void tapRestart() override;

    // One frame of the stream, read at once and not kept.
    void captureImageBufferCameraOutput(unsigned char* data, int width, int height) override;

protected:
    void stopChecking() override;
    // The frame stream off and the cycle's timing manual.
    void stopMeasurement() override;
    void showHandHint() override;

private:
    void updateFlashLightTimer(float delta);
    void updateImageDataFailedTimer(float delta);
    // One automatic cycle: flash off, a frame, flash on, a frame.
    void repeatFlashLightAndCaptureImage();
    // The manual blink: the flash off, and on again 0.3 s later.
    void repeatFlashLight();
    void switchFlashOffStep();
    void captureStep();
    void switchFlashOnStep();
    // The verdict phase's nodes, built by the first showEndCheckingInterface; false when a
    // node cannot be made.
    bool addEndCheckingLayer();

    FlashMeasurement measurement;
    // A start has run; the foreground rule tests it.
    bool isStarted = false;
    engine::TimerSelector flashLightSelector = nullptr;
    engine::TimerSelector imageDataFailedSelector = nullptr;
    engine::Sprite* obstacleHintPicture = nullptr;
};
