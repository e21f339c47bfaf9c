/*
 * Judges the vibration motor, either from accelerometer samples or by asking the user. In the
 * automatic form each sample goes through the detector, whose answer switches the motor and can
 * pass the check; in the manual form a one-second timer keeps the motor going until the user
 * answers. A one-time time-out links the two: if no sample has arrived when it fires, the screen
 * changes to the manual form. Both forms share the verdict panel and the motor switch, so pause,
 * restart and stop have to handle the timer and the motor together.
 */
#include "checks/audio/VibrationViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "widgets/ViewParts.h"

namespace {

// Content band before the start: the instruction message.
constexpr const char* MESSAGE_KEY = "device_will_start_to_vibrate";
constexpr float MESSAGE_Y = 492.5f;

// Content band of the verdict phase: the motor picture above the question.
constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_vibration_in_progress.png";
constexpr engine::Vec2 IN_PROGRESS_CENTRE{320, 702};
constexpr engine::Vec2 QUESTION_ORIGIN{88, 377.5f};
constexpr const char* MANUAL_QUESTION_KEY = "the_device_vibrating";
constexpr const char* AUTOMATIC_QUESTION_KEY = "place_the_device_on_a_flat_and_stable_surface";

// The guided hand lays a phone on the surface, coming from the upper left.
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_iphone5.png";
constexpr engine::Vec2 HAND_FROM{120, 717};
constexpr engine::Vec2 HAND_TO{320, 467};

constexpr int PICTURE_Z_ORDER = 0;

constexpr float TICK_SECONDS = 1.0f;

}  // namespace

engine::Scene* VibrationViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<VibrationViewController>(shownCheck);
}

void VibrationViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_VIBRATION, &createScene);
}

bool VibrationViewController::init(DeviceCheckObject* shownCheck) {
    if (!ManualFallbackViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(MESSAGE_KEY, MESSAGE_Y) || !addStartButtons()) {
        return false;
    }
    // Both selectors are set before the screen is entered, since pausing, restarting and stopping
    // use them without a null test.
    vibrationSelector = engine::timerSelector(&VibrationViewController::updateVibrationTimer);
    accelerometerDataFailedSelector =
        engine::timerSelector(&VibrationViewController::updateAccelerometerDataFailedTimer);
    return true;
}

// Picks the detector's thresholds for this device before samples are judged against them.
void VibrationViewController::initData() {
    detector.chooseThresholds(NativeUtils::getDeviceManufacturer(), NativeUtils::isIphonePlus());
}

void VibrationViewController::loadInterface() {
    ManualFallbackViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void VibrationViewController::didUpdateAccelerometer(float x, float y, float z) {
    if (check->isFinished()) {
        return;
    }
    // The detector's answer drives the motor through switchMotorFor, which returns true when that
    // answer means a pass.
    if (switchMotorFor(detector.addSample(x, y, z))) {
        passChecking();
    }
}

void VibrationViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    // The base call toggles the state, so the new state read below tells whether this was a pause
    // or a resume.
    ManualFallbackViewController::pauseChecking();
    if (check->state == DEVICE_CHECK_STATE_RESUMED) {
        if (!isScheduled(vibrationSelector)) {
            schedule(vibrationSelector, TICK_SECONDS);
        }
        // Starts the motor at once; the timer's first tick comes only a second later.
        NativeUtils::setVibrationDetector(true);
        return;
    }
    // The timer has to go along with the motor, or its next tick would switch the motor on again
    // during the pause.
    unschedule(vibrationSelector);
    NativeUtils::setVibrationDetector(false);
}

void VibrationViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // The instruction gives way to the verdict panel, which uses the same content band.
    instructionNode->setVisible(false);
    showEndCheckingInterface();
    if (check->isManual) {
        if (!isScheduled(vibrationSelector)) {
            schedule(vibrationSelector, TICK_SECONDS);
        }
        NativeUtils::setVibrationDetector(true);
        return;
    }
    // A time-out already running is kept, so a repeated start does not put off the fallback.
    // tapRestart does the opposite and begins it anew.
    if (!isScheduled(accelerometerDataFailedSelector)) {
        schedule(accelerometerDataFailedSelector, detector.accelerometerTimeout);
    }
    // Comes after the manual branch has returned, as only the automatic form measures.
    detector.startWithWarmUp();
}

void VibrationViewController::showEndCheckingInterface() {
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        return;
    }
    // The guided automatic form shows the check's icon and title above the surface alone.
    const bool isSurfaceAlone = isGuidedMode() && !check->isManual;
    endCheckingLayer->setVisible(true);
    setShown(checkIcon, isSurfaceAlone);
    setShown(checkTitleLabel, isSurfaceAlone);
    setShown(inProgressPicture, !isSurfaceAlone);
    showFormButtons();
    askFormQuestion(MANUAL_QUESTION_KEY, AUTOMATIC_QUESTION_KEY);
}

// Stops the motor and its timer before starting again, so that the next tick is a full second away
// instead of whatever was left of the old one.
void VibrationViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    unschedule(vibrationSelector);
    NativeUtils::setVibrationDetector(false);
    restartAnswerCountdown();
    if (check->isManual) {
        schedule(vibrationSelector, TICK_SECONDS);
        NativeUtils::setVibrationDetector(true);
        return;
    }
    // The fallback gets its full time again, counted from the restart.
    unschedule(accelerometerDataFailedSelector);
    schedule(accelerometerDataFailedSelector, detector.accelerometerTimeout);
    detector.startWithWarmUp();
}

// The manual form takes no samples, so the accelerometer stays off there.
void VibrationViewController::startDetectors() {
    if (!check->isManual) {
        NativeUtils::setAccelerometerDetector(true);
    }
}

// Stops everything that either form may have started, so it need not know which one was running.
void VibrationViewController::stopChecking() {
    unschedule(vibrationSelector);
    unschedule(accelerometerDataFailedSelector);
    NativeUtils::setAccelerometerDetector(false);
    NativeUtils::setVibrationDetector(false);
}

// Narrower than stopChecking: it ends the samples and the motor timer but sends no motor-off of
// its own.
void VibrationViewController::stopMeasurement() {
    NativeUtils::setAccelerometerDetector(false);
    unschedule(vibrationSelector);
}

// Renews the vibration on each tick, which keeps the manual form vibrating until the timer is
// unscheduled.
void VibrationViewController::updateVibrationTimer(float /*delta*/) {
    NativeUtils::setVibrationDetector(true);
}

void VibrationViewController::updateAccelerometerDataFailedTimer(float /*delta*/) {
    // A scheduled timer repeats, so it removes itself to fire once only. A single sample received
    // by then is enough to stay in the automatic form.
    unschedule(accelerometerDataFailedSelector);
    if (!detector.isAccelerometerDataReceived) {
        changeToManualInterface();
    }
}

bool VibrationViewController::addEndCheckingLayer() {
    // Has to come first, because it provides the endCheckingLayer that holds the picture.
    if (!addFormLayer(QUESTION_ORIGIN)) {
        return false;
    }
    inProgressPicture =
        addPicture(endCheckingLayer, PICTURE_Z_ORDER, IN_PROGRESS_IMAGE, IN_PROGRESS_CENTRE);
    return true;
}

void VibrationViewController::showHandHint() {
    // The hint's points are not relative to the content layer, so its position is added. With the
    // layer at (0, 100) and a scale of 1, the hand moves from (120, 817) to (320, 567).
    const engine::Vec2 content = contentLayer->getPosition();
    showLayingHint(HAND_IMAGE, content + scaled(HAND_FROM), content + scaled(HAND_TO));
}
