/*
 * Blinks the phone's flash and judges it by camera frames or by the user's answer. A start
 * schedules a repeating timer whose tick replaces the running action sequence with a new one. In
 * the automatic form that sequence asks for frames, which come back through
 * captureImageBufferCameraOutput to the shared measurement object; the same object rules on each
 * flash switch and capture, which keeps steps and frames in order. Its timing has to be set before
 * the timer is scheduled. Ending the check means stopping actions, timers, flash and stream
 * together.
 */
#include "checks/display/FlashLightViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyPopup.h"

namespace {

// Content band before the start: two lines of instructions.
constexpr const char* ATTENTION_KEY = "pay_attention_to_the_flashlight";
constexpr float ATTENTION_Y = 572.5f;
constexpr const char* PRESS_START_KEY = "press_start_to_test";
// The label's anchor is (0, 0.5), so this is the middle of its left edge: with a width of 520 the
// text runs from x 78 to at most 598.
constexpr engine::Vec2 PRESS_START_ORIGIN{78, 482.5f};
constexpr float TEXT_FONT_SIZE = 35;
constexpr float TEXT_WIDTH = 520;

// Content band of the verdict phase: the question, and in guided mode an obstacle on the
// surface that the phone's flash must not face.
constexpr engine::Vec2 QUESTION_ORIGIN{88, 492.5f};
constexpr const char* OBSTACLE_IMAGE = "images/imgs/img_hint_flash_obstacle.png";
constexpr engine::Vec2 OBSTACLE_CENTRE{490, 431};
constexpr const char* MANUAL_QUESTION_KEY = "is_the_light_flashing";
constexpr const char* AUTOMATIC_QUESTION_KEY =
    "dont_face_the_rear_camera_to_light_source_and_keep_the_phone_stable";
constexpr const char* LIGHT_SOURCE_MESSAGE_KEY = "please_dont_face_the_camera_to_the_light_source";

// The guided hand lays the phone, flash lit, on the surface from the upper left.
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_iphone5_flash_on.png";
constexpr engine::Vec2 HAND_TARGET{308, 467};
// Offset from the target, not a position: the hand starts at (308 - 100, 467 + 250) = (208, 717)
// in design units.
constexpr engine::Vec2 HAND_APPROACH{-100, 250};

constexpr int POPUP_Z_ORDER = 3;
constexpr int PICTURE_Z_ORDER = 0;

}  // namespace

engine::Scene* FlashLightViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<FlashLightViewController>(shownCheck);
}

void FlashLightViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_FLASH, &createScene);
}

bool FlashLightViewController::init(DeviceCheckObject* shownCheck) {
    if (!ManualFallbackViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(ATTENTION_KEY, ATTENTION_Y) || !addStartButtons()) {
        return false;
    }
    engine::Label* pressStartLabel =
        createTextLabel(translate(PRESS_START_KEY), ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE,
                        TEXT_WIDTH, engine::TextHAlignment::LEFT, engine::Vec2(0, 0.5f));
    if (!pressStartLabel) {
        return false;
    }
    pressStartLabel->setPosition(scaled(PRESS_START_ORIGIN));
    instructionNode->addChild(pressStartLabel);
    // Kept as members because schedule, unschedule and isScheduled must all be given the same
    // selector.
    flashLightSelector = engine::timerSelector(&FlashLightViewController::updateFlashLightTimer);
    imageDataFailedSelector =
        engine::timerSelector(&FlashLightViewController::updateImageDataFailedTimer);
    return true;
}

void FlashLightViewController::onExit() {
    ManualFallbackViewController::onExit();
    // The slot must never hold a screen that has gone.
    if (NativeUtils::_delegateBufferCamera == this) {
        // This screen took the slot through startBufferCamera. If another screen holds it by now,
        // that screen's stream is left running.
        NativeUtils::stopBufferCamera();
    }
}

void FlashLightViewController::loadInterface() {
    // Has to come before tapStart, which schedules the flash timer with the flashInterval chosen
    // here.
    measurement.setTiming(check->isManual);
    ZyPopup::addToParent(this, POPUP_Z_ORDER);
    ManualFallbackViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void FlashLightViewController::applicationWillEnterForeground() {
    ManualFallbackViewController::applicationWillEnterForeground();
    // isStarted keeps a return to the app from starting a second time. It is still false when an
    // earlier start was turned away for want of the camera, so that start gets another chance
    // here.
    if (isBackFromStop() && !isStarted && hasAutoStartFlags()) {
        tapStart(true);
    }
}

void FlashLightViewController::didPopupCancelled() {
    skipChecking();
}

void FlashLightViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    // The state is read after this call, so the branch below follows whatever the base made of it.
    ManualFallbackViewController::pauseChecking();
    if (check->state == DEVICE_CHECK_STATE_RESUMED) {
        // Resuming lights the flash at once, and the next cycle begins one full interval later.
        if (!isScheduled(flashLightSelector)) {
            schedule(flashLightSelector, measurement.flashInterval);
        }
        NativeUtils::setFlashLightDetector(true);
        return;
    }
    unschedule(flashLightSelector);
    NativeUtils::setFlashLightDetector(false);
}

void FlashLightViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    // Returning before isStarted is set leaves the instructions in view and a later start
    // possible.
    if (check->isFinished() || (!check->isManual && !NativeUtils::isCameraEnabled())) {
        return;
    }
    instructionNode->setVisible(false);
    isStarted = true;
    showEndCheckingInterface();
    if (!isScheduled(flashLightSelector)) {
        schedule(flashLightSelector, measurement.flashInterval);
    }
    if (check->isManual) {
        // The first blink runs directly, as the timer's first tick comes only after a whole
        // interval.
        repeatFlashLight();
        return;
    }
    // Watches for a stream that delivers nothing: if no frame has come when the time is up, the
    // manual form takes over.
    if (!isScheduled(imageDataFailedSelector)) {
        schedule(imageDataFailedSelector, measurement.imageDataTimeout);
    }
    NativeUtils::startBufferCamera(this, false, false, false, false);
    // Does nothing if the stream is not up yet; the timer scheduled above then begins the first
    // cycle.
    repeatFlashLightAndCaptureImage();
}

void FlashLightViewController::showEndCheckingInterface() {
    // When the nodes cannot be built only the question is missing: tapStart still goes on to blink
    // or measure.
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        return;
    }
    endCheckingLayer->setVisible(true);
    showFormButtons();
    // The picture is made in guided mode only, so the pointer stays null elsewhere.
    setShown(obstacleHintPicture, !check->isManual);
    askFormQuestion(MANUAL_QUESTION_KEY, AUTOMATIC_QUESTION_KEY);
}

void FlashLightViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished() || (!check->isManual && !NativeUtils::isCameraEnabled())) {
        return;
    }
    // Dropping the timer before scheduling it again makes the new interval count from now, so an
    // old tick cannot cut the first new cycle short.
    unschedule(flashLightSelector);
    NativeUtils::setFlashLightDetector(false);
    restartAnswerCountdown();
    schedule(flashLightSelector, measurement.flashInterval);
    if (check->isManual) {
        repeatFlashLight();
        return;
    }
    unschedule(imageDataFailedSelector);
    schedule(imageDataFailedSelector, measurement.imageDataTimeout);
    NativeUtils::startBufferCamera(this, false, false, false, false);
    repeatFlashLightAndCaptureImage();
}

void FlashLightViewController::captureImageBufferCameraOutput(unsigned char* data, int width,
                                                              int height) {
    if (check->isFinished()) {
        return;
    }
    switch (measurement.takeFrame(data, width, height,
                                  FlashMeasurement::OnFrameRule::CHANGE_EITHER_WAY)) {
        case FlashMeasurement::FrameOutcome::LIGHT_SOURCE:
            // Ends the current cycle only. The flash timer stays scheduled, so its next tick tries
            // a new cycle.
            stopAllActions();
            ZyPopup::show(translate("notification"), translate(LIGHT_SOURCE_MESSAGE_KEY));
            break;
        case FlashMeasurement::FrameOutcome::PASSED:
            stopAllActions();
            passChecking();
            break;
        case FlashMeasurement::FrameOutcome::FAILED:
            // A failed measurement is final only outside guided mode; there the user gets to
            // answer instead.
            if (isGuidedMode()) {
                changeToManualInterface();
            } else {
                failChecking();
            }
            break;
        // The cycle still needs more frames, so the running sequence carries on untouched.
        case FlashMeasurement::FrameOutcome::IGNORED:
        case FlashMeasurement::FrameOutcome::BASELINE:
        case FlashMeasurement::FrameOutcome::RECORDED:
            break;
    }
}

void FlashLightViewController::stopChecking() {
    stopAllActions();
    unschedule(flashLightSelector);
    unschedule(imageDataFailedSelector);
    NativeUtils::stopFlashLightDetector();
    NativeUtils::stopBufferCamera();
}

void FlashLightViewController::stopMeasurement() {
    stopAllActions();
    NativeUtils::stopBufferCamera();
    // A scheduled timer keeps the interval it was given, so the timer is also dropped below; the
    // next schedule call picks up the manual flashInterval.
    measurement.useManualTiming();
    unschedule(flashLightSelector);
}

void FlashLightViewController::updateFlashLightTimer(float /*delta*/) {
    // The form is looked up at every tick, so a running timer follows a change of check->isManual
    // without being scheduled again.
    if (check->isManual) {
        repeatFlashLight();
    } else {
        repeatFlashLightAndCaptureImage();
    }
}

void FlashLightViewController::updateImageDataFailedTimer(float /*delta*/) {
    // Makes the repeating timer fire once.
    unschedule(imageDataFailedSelector);
    if (!measurement.isImageDataReceived) {
        changeToManualInterface();
    }
}

void FlashLightViewController::repeatFlashLightAndCaptureImage() {
    // Until the stream runs, the next tick of the flash timer tries again.
    if (!NativeUtils::isBufferCameraStarted()) {
        return;
    }
    // One cycle at a time: steps left over from the last one would switch the flash between this
    // one's captures. The delays let the light settle before a capture and leave time for the
    // frame before the next switch.
    stopAllActions();
    runAction(
        engine::Sequence::create(engine::CallFunc::create([this] { switchFlashOffStep(); }),
                                 engine::DelayTime::create(FlashMeasurement::OFF_SETTLE_SECONDS),
                                 engine::CallFunc::create([this] { captureStep(); }),
                                 engine::DelayTime::create(measurement.captureDelay),
                                 engine::CallFunc::create([this] { switchFlashOnStep(); }),
                                 engine::DelayTime::create(FlashMeasurement::ON_SETTLE_SECONDS),
                                 engine::CallFunc::create([this] { captureStep(); }),
                                 engine::DelayTime::create(measurement.captureDelay)));
}

void FlashLightViewController::repeatFlashLight() {
    // The flash stays lit until the next call. With a tick every second and 0.3 s off, it is dark
    // from 0 to 0.3 and lit from 0.3 to 1.0.
    NativeUtils::setFlashLightDetector(false);
    stopAllActions();
    runAction(
        engine::Sequence::create(engine::DelayTime::create(FlashMeasurement::BLINK_OFF_SECONDS),
                                 engine::CallFunc::create([this] {
                                     // The check can end during the delay, and the flash must not
                                     // come on again after that.
                                     if (!check->isFinished()) {
                                         NativeUtils::setFlashLightDetector(true);
                                     }
                                 })));
}

void FlashLightViewController::switchFlashOffStep() {
    // The measurement can refuse the switch; the flash is then left as it is and the sequence
    // moves on.
    if (!check->isFinished() && measurement.switchFlashOff()) {
        NativeUtils::setFlashLightDetector(false);
    }
}

// Serves both halves of the cycle; the measurement knows from its own state which frame is being
// asked for.
void FlashLightViewController::captureStep() {
    if (!check->isFinished() && measurement.requestCapture()) {
        NativeUtils::captureImageBufferCamera();
    }
}

void FlashLightViewController::switchFlashOnStep() {
    if (check->isFinished()) {
        return;
    }
    // Any other answer means the cycle cannot go on to its lit half and has to begin again from
    // flash off.
    if (measurement.switchFlashOn() == FlashMeasurement::FlashOnStep::SWITCH_ON) {
        NativeUtils::setFlashLightDetector(true);
        return;
    }
    // Restarts the interval, so the new cycle gets its full time before the next tick replaces it.
    unschedule(flashLightSelector);
    schedule(flashLightSelector, measurement.flashInterval);
    // Needed although the call below stops actions too: that call returns early while the stream
    // is down, and the old sequence would then run on to its second capture.
    stopAllActions();
    repeatFlashLightAndCaptureImage();
}

bool FlashLightViewController::addEndCheckingLayer() {
    if (!addFormLayer(QUESTION_ORIGIN)) {
        return false;
    }
    if (isGuidedMode()) {
        // A picture that cannot be made is no failure; the form works without it.
        obstacleHintPicture =
            addPicture(endCheckingLayer, PICTURE_Z_ORDER, OBSTACLE_IMAGE, OBSTACLE_CENTRE);
    }
    return true;
}

void FlashLightViewController::showHandHint() {
    // The hint takes its points outside contentLayer, so the layer's own position is added to the
    // design position.
    const engine::Vec2 target = contentLayer->getPosition() + scaled(HAND_TARGET);
    showLayingHint(HAND_IMAGE, target + scaled(HAND_APPROACH), target);
}
