#include "checks/audio/VibrationViewController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"
#include "widgets/ViewParts.h"

namespace {

// Content band before the start: the instruction message.
constexpr const char* MESSAGE_KEY = "device_will_start_to_vibrate";
constexpr float MESSAGE_Y = 492.5f;

// Content band of the verdict phase: the motor picture above the question, and in guided mode
// the surface the phone lies on.
constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_vibration_in_progress.png";
constexpr engine::Vec2 IN_PROGRESS_CENTRE{320, 702};
constexpr engine::Vec2 QUESTION_ORIGIN{88, 377.5f};
constexpr const char* SURFACE_IMAGE = "images/imgs/img_hint_vibration_surface.png";
constexpr engine::Vec2 SURFACE_CENTRE{320, 429};
constexpr const char* MANUAL_QUESTION_KEY = "the_device_vibrating";
constexpr const char* AUTOMATIC_QUESTION_KEY = "place_the_device_on_a_flat_and_stable_surface";

// The guided hand lays a phone on the surface, coming from the upper left.
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_iphone5.png";
constexpr engine::Vec2 HAND_FROM{120, 717};
constexpr engine::Vec2 HAND_TO{320, 467};
constexpr float HAND_SECONDS = 0.3f;
constexpr float HAND_ROTATION_FROM = -30;
constexpr float HAND_ROTATION_TO = 0;
constexpr float HAND_HIDE_DELAY = 1.7f;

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
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(MESSAGE_KEY, MESSAGE_Y) ||
        !addThreeButtonBottomBar(ThirdButton::START) || !addGuidedTimeLeftLabel() ||
        !addGuidedSkipButton(contentLayer)) {
        return false;
    }
    vibrationSelector = engine::timerSelector(&VibrationViewController::updateVibrationTimer);
    accelerometerDataFailedSelector =
        engine::timerSelector(&VibrationViewController::updateAccelerometerDataFailedTimer);
    if (isGuidedMode()) {
        skipButton->setVisible(false);
        pauseButton->setVisible(false);
        startButton->setVisible(false);
    } else {
        // The guided pair would lie over the pause button until the start hides the bar.
        timeLeftLabel->setVisible(false);
        guidedSkipButton->setVisible(false);
    }
    return true;
}

void VibrationViewController::initData() {
    detector.chooseThresholds(NativeUtils::getDeviceManufacturer(), NativeUtils::isIphonePlus());
}

void VibrationViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void VibrationViewController::didUpdateAccelerometer(float x, float y, float z) {
    if (check->isFinished()) {
        return;
    }
    switch (detector.addSample(x, y, z)) {
        case VibrationDetector::Step::SWITCH_MOTOR_ON:
            NativeUtils::setVibrationDetector(true);
            break;
        case VibrationDetector::Step::SWITCH_MOTOR_OFF:
            NativeUtils::setVibrationDetector(false);
            break;
        case VibrationDetector::Step::PASSED:
            passChecking();
            break;
        case VibrationDetector::Step::NOTHING:
            break;
    }
}

void VibrationViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    CheckViewController::pauseChecking();
    if (check->state == DEVICE_CHECK_STATE_RESUMED) {
        if (!isScheduled(vibrationSelector)) {
            schedule(vibrationSelector, TICK_SECONDS);
        }
        NativeUtils::setVibrationDetector(true);
        return;
    }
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
    instructionNode->setVisible(false);
    showEndCheckingInterface();
    if (check->isManual) {
        if (!isScheduled(vibrationSelector)) {
            schedule(vibrationSelector, TICK_SECONDS);
        }
        NativeUtils::setVibrationDetector(true);
        return;
    }
    if (!isScheduled(accelerometerDataFailedSelector)) {
        schedule(accelerometerDataFailedSelector, detector.accelerometerTimeout);
    }
    detector.startWithWarmUp();
}

void VibrationViewController::showEndCheckingInterface() {
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        return;
    }
    const bool isManual = check->isManual;
    const bool isGuided = isGuidedMode();
    endCheckingLayer->setVisible(true);
    setShown(checkIcon, isGuided && !isManual);
    setShown(checkTitleLabel, isGuided && !isManual);
    setShown(inProgressPicture, !isGuided || isManual);
    setShown(questionLabel, !isGuided || isManual);
    setShown(surfaceHintPicture, !isManual);
    showVerdictButtons(isManual ? VerdictChoice::ANSWER : VerdictChoice::SKIP);

    startAnswerCountdown();
    questionLabel->setString(translate(isManual ? MANUAL_QUESTION_KEY : AUTOMATIC_QUESTION_KEY));
    if (!isGuided) {
        return;
    }
    if (isManual) {
        HandAnimation::hide();
    } else {
        showHandHint();
    }
}

void VibrationViewController::hideEndCheckingInterface() {
    setShown(endCheckingLayer, false);
}

void VibrationViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    unschedule(countdownSelector);
    unschedule(vibrationSelector);
    NativeUtils::setVibrationDetector(false);
    check->secondsLeft = check->answerSeconds;
    schedule(countdownSelector, TICK_SECONDS);
    if (check->isManual) {
        schedule(vibrationSelector, TICK_SECONDS);
    } else {
        unschedule(accelerometerDataFailedSelector);
        schedule(accelerometerDataFailedSelector, detector.accelerometerTimeout);
    }
    updateBottomLayers();
    if (check->isManual) {
        NativeUtils::setVibrationDetector(true);
    } else {
        detector.startWithWarmUp();
    }
}

void VibrationViewController::changeToManualInterface() {
    // A finished check keeps the form it was judged in.
    if (check->isManual || check->isFinished()) {
        return;
    }
    NativeUtils::setAccelerometerDetector(false);
    check->isManual = true;
    unschedule(vibrationSelector);
    performOnMainThreadIfRunning([this] { tapStart(true); });
}

void VibrationViewController::updateCountdownTimer(float /*delta*/) {
    if (check->secondsLeft >= 1) {
        check->secondsLeft = std::max(check->secondsLeft - 1, 0);
        updateBottomLayers();
        return;
    }
    if (isGuidedMode() && !check->isManual) {
        changeToManualInterface();
    } else {
        failChecking();
    }
}

void VibrationViewController::startDetectors() {
    if (!check->isManual) {
        NativeUtils::setAccelerometerDetector(true);
    }
}

void VibrationViewController::stopChecking() {
    unschedule(vibrationSelector);
    unschedule(accelerometerDataFailedSelector);
    NativeUtils::setAccelerometerDetector(false);
    NativeUtils::setVibrationDetector(false);
}

void VibrationViewController::updateVibrationTimer(float /*delta*/) {
    NativeUtils::setVibrationDetector(true);
}

void VibrationViewController::updateAccelerometerDataFailedTimer(float /*delta*/) {
    unschedule(accelerometerDataFailedSelector);
    if (!detector.isAccelerometerDataReceived) {
        changeToManualInterface();
    }
}

bool VibrationViewController::addEndCheckingLayer() {
    questionLabel = addQuestionLayer(QUESTION_ORIGIN);
    if (!questionLabel) {
        return false;
    }
    inProgressPicture =
        addPicture(endCheckingLayer, PICTURE_Z_ORDER, IN_PROGRESS_IMAGE, IN_PROGRESS_CENTRE);
    if (isGuidedMode()) {
        surfaceHintPicture =
            addPicture(endCheckingLayer, PICTURE_Z_ORDER, SURFACE_IMAGE, SURFACE_CENTRE);
        addGuidedVerdictButtons(contentLayer);
    }
    // A button that could not be made stays absent; the countdown still ends the check.
    addVerdictBar(contentLayer);
    return true;
}

void VibrationViewController::showHandHint() {
    const engine::Vec2 content = contentLayer->getPosition();
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    const engine::Vec2 from = content + scaled(HAND_FROM);
    HandAnimation::showMoving(
        engine::Vec2(std::max(from.x, 0.0f), std::min(from.y, visibleSize.height)),
        content + scaled(HAND_TO), HAND_SECONDS, [] { HandAnimation::hideMoving(HAND_HIDE_DELAY); },
        true, HAND_TYPE_IMAGE, HAND_IMAGE, HAND_ROTATION_FROM, HAND_ROTATION_TO);
}
