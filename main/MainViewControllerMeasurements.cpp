// The inline flash and vibration measurements of the automatic test outside guided mode: the
// flash-by-camera cycle on the frame stream with its frame watchdog, the accelerometer vibration
// detector with its data time-out, and the switch of either check to its question.

#include <string>

#include "main/MainViewController.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyPopup.h"

namespace {

// Seconds between two motor requests while the manual vibration question is open.
constexpr float VIBRATION_INTERVAL = 1.0f;

constexpr const char* FLASH_QUESTION = "is_the_light_flashing";
constexpr const char* FLASH_HINT =
    "dont_face_the_rear_camera_to_light_source_and_keep_the_phone_stable";
constexpr const char* LIGHT_SOURCE_MESSAGE = "please_dont_face_the_camera_to_the_light_source";
constexpr const char* VIBRATION_QUESTION = "the_device_vibrating";
constexpr const char* VIBRATION_HINT = "place_the_device_on_a_flat_and_stable_surface";

engine::TimerSelector flashLightSelector() {
    return engine::timerSelector(&MainViewController::updateFlashLightTimer);
}

engine::TimerSelector imageDataFailedSelector() {
    return engine::timerSelector(&MainViewController::updateImageDataFailedTimer);
}

engine::TimerSelector vibrationSelector() {
    return engine::timerSelector(&MainViewController::updateVibrationTimer);
}

engine::TimerSelector accelerometerDataFailedSelector() {
    return engine::timerSelector(&MainViewController::updateAccelerometerDataFailedTimer);
}

}  // namespace

// Needs currentCheck to be set, as it is read without a test. A manual check blinks the light and
// asks the user; an automatic one runs the frame stream, the watchdog and the capture cycle.
void MainViewController::startFlashLight() {
    DeviceCheckObject* flashCheck = currentCheck;
    const bool isManual = flashCheck->isManual;
    // Only the countdown runs; back from a real stop, the foreground rule tries again.
    if (!isManual && !NativeUtils::isCameraEnabled()) {
        return;
    }
    // Comes before the scheduling, because the interval and the time-out below are read from the
    // measurement as this reset leaves them.
    flashMeasurement.resetForStart(isManual);
    // A start that finds the timer running leaves it alone, together with the interval it was
    // scheduled with; a new interval takes effect after an unschedule.
    if (!isScheduled(flashLightSelector())) {
        schedule(flashLightSelector(), flashMeasurement.flashInterval);
    }
    if (isManual) {
        repeatFlashLight();
        AutoTestPopup::showWithOptions(flashCheck, translate(FLASH_QUESTION), false);
        return;
    }
    // One shot: updateImageDataFailedTimer turns the check into a question if no image data has
    // come by then.
    if (!isScheduled(imageDataFailedSelector())) {
        scheduleOnce(imageDataFailedSelector(), flashMeasurement.imageDataTimeout);
    }
    NativeUtils::startBufferCamera(this, false, false, false, false);
    repeatFlashLightAndCaptureImage();
    AutoTestPopup::showWithOneOption(flashCheck, translate(FLASH_HINT), true);
}

void MainViewController::updateFlashLightTimer(float /*delta*/) {
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH)) {
        return;
    }
    if (currentCheck->isManual) {
        repeatFlashLight();
    } else {
        repeatFlashLightAndCaptureImage();
    }
}

// One cycle runs off, settle, capture, pause, on, settle, capture, pause. The second capture comes
// after both settle times and one captureDelay; a timer tick before that moment restarts the
// sequence through stopAllActions, and the lit image is not asked for.
void MainViewController::repeatFlashLightAndCaptureImage() {
    // Until the stream runs, the next tick of the flash timer tries again.
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH) || !NativeUtils::isBufferCameraStarted()) {
        return;
    }
    stopAllActions();
    runAction(
        engine::Sequence::create(createRunStep([this] { switchFlashOffStep(); }),
                                 engine::DelayTime::create(FlashMeasurement::OFF_SETTLE_SECONDS),
                                 createRunStep([this] { captureStep(); }),
                                 engine::DelayTime::create(flashMeasurement.captureDelay),
                                 createRunStep([this] { switchFlashOnStep(); }),
                                 engine::DelayTime::create(FlashMeasurement::ON_SETTLE_SECONDS),
                                 createRunStep([this] { captureStep(); }),
                                 engine::DelayTime::create(flashMeasurement.captureDelay)));
}

void MainViewController::switchFlashOffStep() {
    // The light is switched only if the measurement agrees to the step. The kind is tested again
    // because the sequence may outlast the check that started it.
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH) && flashMeasurement.switchFlashOff()) {
        NativeUtils::setFlashLightDetector(false);
    }
}

void MainViewController::captureStep() {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH) && flashMeasurement.requestCapture()) {
        NativeUtils::captureImageBufferCamera();
    }
}

void MainViewController::switchFlashOnStep() {
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH)) {
        return;
    }
    if (flashMeasurement.switchFlashOn() == FlashMeasurement::FlashOnStep::SWITCH_ON) {
        NativeUtils::setFlashLightDetector(true);
        return;
    }
    // The platform answers slowly: a longer cycle, started at once.
    unschedule(flashLightSelector());
    schedule(flashLightSelector(), flashMeasurement.flashInterval);
    // Needed besides the stop inside repeatFlashLightAndCaptureImage, which returns before its own
    // stop when the stream is not running. Without it the old sequence would go on to its second
    // capture.
    stopAllActions();
    repeatFlashLightAndCaptureImage();
}

// Blink of the manual check: dark for BLINK_OFF_SECONDS, then lit until the next tick of the flash
// timer calls this again. Stopping the actions drops an earlier switch-on that has not run yet, so
// two blinks cannot overlap.
void MainViewController::repeatFlashLight() {
    NativeUtils::setFlashLightDetector(false);
    stopAllActions();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(FlashMeasurement::BLINK_OFF_SECONDS), createRunStep([this] {
            if (isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH)) {
                NativeUtils::setFlashLightDetector(true);
            }
        })));
}

// A frame that arrives after the switch to the question is dropped. A null rgba goes on to
// takeFrame unchanged, so that is where it has to be handled.
void MainViewController::captureImageBufferCameraOutput(unsigned char* rgba, int width,
                                                        int height) {
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH) || currentCheck->isManual) {
        return;
    }
    switch (flashMeasurement.takeFrame(rgba, width, height,
                                       FlashMeasurement::OnFrameRule::RISE_AFTER_FIRST)) {
        case FlashMeasurement::FrameOutcome::LIGHT_SOURCE:
            // The request stays pending, so every later flash-on step backs off.
            stopAllActions();
            ZyPopup::show(translate("notification"), translate(LIGHT_SOURCE_MESSAGE));
            break;
        case FlashMeasurement::FrameOutcome::PASSED:
            passCheckingAutoTest();
            break;
        case FlashMeasurement::FrameOutcome::FAILED:
            failCheckingAutoTest();
            break;
        // No verdict yet: the check stays open and the flash timer goes on asking for images.
        case FlashMeasurement::FrameOutcome::IGNORED:
        case FlashMeasurement::FrameOutcome::BASELINE:
        case FlashMeasurement::FrameOutcome::RECORDED:
            break;
    }
}

void MainViewController::updateImageDataFailedTimer(float /*delta*/) {
    if (isCurrentCheckOpen() && !flashMeasurement.isImageDataReceived) {
        changeToManualInterface();
    }
}

// Needs currentCheck to be set. A manual check runs the motor and asks the user, without the
// accelerometer; an automatic one lets the samples drive the motor and decide.
void MainViewController::startVibration() {
    DeviceCheckObject* vibrationCheck = currentCheck;
    // Every inline vibration check starts from the device's band, whatever a calibration of an
    // earlier one found.
    vibrationDetector.restartFromPresets();
    if (vibrationCheck->isManual) {
        if (!isScheduled(vibrationSelector())) {
            schedule(vibrationSelector(), VIBRATION_INTERVAL);
        }
        NativeUtils::setVibrationDetector(true);
        AutoTestPopup::showWithOptions(vibrationCheck, translate(VIBRATION_QUESTION), false);
        return;
    }
    NativeUtils::setAccelerometerDetector(true);
    if (!isScheduled(accelerometerDataFailedSelector())) {
        scheduleOnce(accelerometerDataFailedSelector(), vibrationDetector.accelerometerTimeout);
    }
    // The warm-up's first sample switches the motor on.
    vibrationDetector.startWithWarmUp();
    AutoTestPopup::showWithOneOption(vibrationCheck, translate(VIBRATION_HINT), false);
}

void MainViewController::didUpdateAccelerometer(float x, float y, float z) {
    // A late sample of a check that has ended must not switch the motor.
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_VIBRATION) || currentCheck->isManual) {
        return;
    }
    // switchMotorFor acts on the detector's answer and returns true when the check has passed. Any
    // other sample leaves the check open for the next one.
    if (switchMotorFor(vibrationDetector.addSample(x, y, z))) {
        passCheckingAutoTest();
    }
}

void MainViewController::updateVibrationTimer(float /*delta*/) {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_VIBRATION)) {
        NativeUtils::setVibrationDetector(true);
    }
}

void MainViewController::updateAccelerometerDataFailedTimer(float /*delta*/) {
    if (isCurrentCheckOpen() && !vibrationDetector.isAccelerometerDataReceived) {
        changeToManualInterface();
    }
}

// Turns an automatic check into a question when its data fails to come. isManual is set at once,
// ahead of the queued restart, so a second call does nothing and late frames or samples are
// ignored in between.
void MainViewController::changeToManualInterface() {
    if (!isCurrentCheckOpen() || currentCheck->isManual) {
        return;
    }
    switch (currentCheck->type) {
        case DEVICE_CHECK_VIBRATION:
            NativeUtils::setAccelerometerDetector(false);
            currentCheck->isManual = true;
            unschedule(vibrationSelector());
            break;
        case DEVICE_CHECK_FLASH:
            // The capture steps test the kind of check but not isManual, so a sequence left
            // running would go on asking the stopped camera for images.
            stopAllActions();
            NativeUtils::stopBufferCamera();
            currentCheck->isManual = true;
            flashMeasurement.useManualTiming();
            // If this timer stayed, the isScheduled test in startFlashLight would keep it at the
            // automatic interval.
            unschedule(flashLightSelector());
            break;
        default:
            return;
    }
    // The question is dropped once the run has been stopped or another check has begun.
    performOnMainThreadIfRunning([this, run = runNumber, manualCheck = currentCheck] {
        if (runNumber == run && currentCheck == manualCheck) {
            startDetectorAutoTest(true);
        }
    });
}

// Ends the timers of both checks, so a caller need not know which one ran. A running flash
// sequence, the camera stream and the detectors are not stopped here.
void MainViewController::unscheduleMeasurementTimers() {
    for (const engine::TimerSelector timer :
         {flashLightSelector(), imageDataFailedSelector(), vibrationSelector(),
          accelerometerDataFailedSelector()}) {
        unschedule(timer);
    }
}
