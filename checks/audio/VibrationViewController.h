#pragma once

#include "core/VibrationDetector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/ManualFallbackViewController.h"

class DeviceCheckObject;

// The vibration check (kind 19). Automatic form: the accelerometer runs from the first entry
// and every sample feeds the vibration detector, which switches the motor for its cycles and
// passes the check when it sees the motor run; the start opens the measurement with a warm-up.
// Manual form (the request's mode, or the fallback when no sample arrives within the data
// time-out, or the guided countdown's end): the phone vibrates every second and the user
// answers. Both forms count the check's answer time down from the start.
class VibrationViewController : public ManualFallbackViewController {
public:
    using ManualFallbackViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the vibration check.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    // The band for the device's maker, at the first entry.
    void initData() override;
    void initInterface() override { ManualFallbackViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the labels, then the start under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}

    // Samples of a finished check are ignored, so that none switches the motor on again.
    void didUpdateAccelerometer(float x, float y, float z) override;

    // Pause and resume switch the motor and its timer, in either form; the accelerometer and
    // the detector run on. Nothing once the check is finished.
    void pauseChecking() override;

    // The verdict phase of the form, without the template's stop of the countdown.
    void tapStart(bool automatic) override;
    void showEndCheckingInterface() override;
    // The manual form's restart: the answer time again and the motor at once.
    void tapRestart() override;

protected:
    void startDetectors() override;
    void stopChecking() override;
    // The accelerometer off.
    void stopMeasurement() override;
    void showHandHint() override;

private:
    void updateVibrationTimer(float delta);
    void updateAccelerometerDataFailedTimer(float delta);
    // The verdict phase's nodes, built by the first showEndCheckingInterface; false when a
    // node cannot be made.
    bool addEndCheckingLayer();

    VibrationDetector detector;
    engine::TimerSelector vibrationSelector = nullptr;
    engine::TimerSelector accelerometerDataFailedSelector = nullptr;
    engine::Sprite* inProgressPicture = nullptr;
};
