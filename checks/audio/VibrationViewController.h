#pragma once

#include "core/VibrationDetector.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The vibration check (kind 19). Automatic form: the accelerometer runs from the first entry
// and every sample feeds the vibration detector, which switches the motor for its cycles and
// passes the check when it sees the motor run; the start opens the measurement with a warm-up.
// Manual form (the request's mode, or the fallback when no sample arrives within the data
// time-out, or the guided countdown's end): the phone vibrates every second and the user
// answers. Both forms count the check's answer time down from the start.
class VibrationViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the vibration check.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    // The band for the device's maker, at the first entry.
    void initData() override;
    void initInterface() override { CheckViewController::initInterface(); }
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
    void hideEndCheckingInterface() override;
    // The manual form's restart: the answer time again and the motor at once.
    void tapRestart() override;
    // One way: the accelerometer off and the manual start on a later pass of the main loop.
    // Nothing when the check is manual already.
    void changeToManualInterface();

protected:
    // At zero the guided automatic form turns manual; otherwise the check fails.
    void updateCountdownTimer(float delta) override;
    void startDetectors() override;
    void stopChecking() override;

private:
    void updateVibrationTimer(float delta);
    void updateAccelerometerDataFailedTimer(float delta);
    // The verdict phase's nodes, built by the first showEndCheckingInterface; false when a
    // node cannot be made.
    bool addEndCheckingLayer();
    void showHandHint();

    VibrationDetector detector;
    engine::TimerSelector vibrationSelector = nullptr;
    engine::TimerSelector accelerometerDataFailedSelector = nullptr;
    engine::Label* questionLabel = nullptr;
    engine::Sprite* inProgressPicture = nullptr;
    engine::Sprite* surfaceHintPicture = nullptr;
};
