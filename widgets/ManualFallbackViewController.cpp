/*
 * Runs the verdict phase of a check in one of two forms, chosen at each step by check->isManual. A
 * countdown tick takes a second off or, at zero, ends the form: the guided automatic one goes
 * through changeToManualInterface to a new start, the others fail. showFormButtons and
 * askFormQuestion read the same flag, so calls made after the switch give the manual form.
 */
#include "widgets/ManualFallbackViewController.h"

#include <algorithm>

#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"
#include "widgets/ViewParts.h"

namespace {

// Content band of the automatic form in guided mode: the surface the phone lies on.
constexpr const char* SURFACE_IMAGE = "images/imgs/img_hint_vibration_surface.png";
constexpr engine::Vec2 SURFACE_CENTRE{320, 429};
constexpr int PICTURE_Z_ORDER = 0;

// The guided hand turns the phone from -30 degrees as it lays it down, and fades 1.7 s after.
constexpr float HAND_SECONDS = 0.3f;
constexpr float HAND_ROTATION_FROM = -30;
constexpr float HAND_ROTATION_TO = 0;
constexpr float HAND_HIDE_DELAY = 1.7f;

}  // namespace

void ManualFallbackViewController::hideEndCheckingInterface() {
    setShown(endCheckingLayer, false);
}

void ManualFallbackViewController::changeToManualInterface() {
    if (check->isManual || check->isFinished()) {
        return;
    }
    stopMeasurement();
    // Set here and not in the queued step, so a second call before the main loop gets there
    // returns early and only one start is queued.
    check->isManual = true;
    performOnMainThreadIfRunning([this] { tapStart(true); });
}

void ManualFallbackViewController::updateCountdownTimer(float /*delta*/) {
    // The tick that reaches 0 still returns here; the next one ends the form. From 10 seconds
    // left, that is the 11th tick.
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

bool ManualFallbackViewController::addStartButtons() {
    // The chain stops at the first part that cannot be made, so the visibility calls below run
    // only after all three succeeded.
    if (!addThreeButtonBottomBar(ThirdButton::START) || !addGuidedTimeLeftLabel() ||
        !addGuidedSkipButton(contentLayer)) {
        return false;
    }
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

bool ManualFallbackViewController::addFormLayer(engine::Vec2 questionOrigin) {
    questionLabel = addQuestionLayer(questionOrigin);
    if (!questionLabel) {
        return false;
    }
    // Outside guided mode surfaceHintPicture stays null, and showFormButtons still hands it to
    // setShown.
    if (isGuidedMode()) {
        surfaceHintPicture =
            addPicture(endCheckingLayer, PICTURE_Z_ORDER, SURFACE_IMAGE, SURFACE_CENTRE);
        addGuidedVerdictButtons(contentLayer);
    }
    addVerdictBar(contentLayer);
    return true;
}

void ManualFallbackViewController::showFormButtons() {
    const bool isManual = check->isManual;
    showVerdictButtons(isManual ? VerdictChoice::ANSWER : VerdictChoice::SKIP);
    setShown(questionLabel, !isGuidedMode() || isManual);
    setShown(surfaceHintPicture, !isManual);
}

void ManualFallbackViewController::askFormQuestion(const char* manualKey,
                                                   const char* automaticKey) {
    const bool isManual = check->isManual;
    startAnswerCountdown();
    // The label is used without a check, so addFormLayer must have returned true before this.
    questionLabel->setString(translate(isManual ? manualKey : automaticKey));
    if (!isGuidedMode()) {
        return;
    }
    if (isManual) {
        // A hint from showLayingHint repeats until it is stopped, so it would go on moving over
        // the manual form's question.
        HandAnimation::hide();
    } else {
        showHandHint();
    }
}

void ManualFallbackViewController::showLayingHint(const std::string& image, engine::Vec2 from,
                                                  engine::Vec2 to) {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    // Only the left and top edges limit the start: from (-50, 1300) with a visible height of 1136
    // the hand starts at (0, 1136), while `to` is passed on as it is.
    HandAnimation::showMoving(
        engine::Vec2(std::max(from.x, 0.0f), std::min(from.y, visibleSize.height)), to,
        HAND_SECONDS, [] { HandAnimation::hideMoving(HAND_HIDE_DELAY, HAND_TYPE_IMAGE); }, true,
        HAND_TYPE_IMAGE, image, HAND_ROTATION_FROM, HAND_ROTATION_TO);
}
