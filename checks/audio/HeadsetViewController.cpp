/*
 * Runs the two headset checks, keys and speaker, on one screen. A start, a restart or a plug event
 * first tests that a headset is in: without one the plug-in hint is shown, with one
 * startVerdictPhase takes the hint away, shows the verdict panel and then either listens for the
 * volume keys or plays the sample. In the keys check two flags carry the progress from one key
 * event to the next, so that a press counts only in its turn. Once the check is finished, late
 * taps and events are dropped.
 */
#include "checks/audio/HeadsetViewController.h"

#include <initializer_list>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "widgets/ViewParts.h"

namespace {

constexpr float INSTRUCTION_Y = 492.5f;

// The verdict panel: the question over the bar, and for the speaker the playing headset above
// it. The keys' bar reads restart, pause, fail.
constexpr engine::Vec2 QUESTION_ORIGIN{88, 1136 - 640 - 3.5f};
constexpr const char* PLAYING_IMAGE = "images/icos/ico_speaker_play_in_progress.png";
constexpr engine::Vec2 PLAYING_CENTRE{320, 1136 - 448};
constexpr float KEYS_RESTART_X = 88;
constexpr float KEYS_FAIL_X = 448;
constexpr float SPEAKER_PAUSE_X = 342;

constexpr const char* SAMPLE_SOUND = "sounds/hello.mp3";
constexpr float SOUND_VOLUME = 1.0f;

}  // namespace

engine::Scene* HeadsetViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<HeadsetViewController>(shownCheck);
}

void HeadsetViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_HEADSET_BUTTONS, &createScene);
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_HEADSET_SPEAKER, &createScene);
}

bool HeadsetViewController::init(DeviceCheckObject* shownCheck) {
    if (!HeadsetHintViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage("", INSTRUCTION_Y) || !addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    // The title takes its natural width here, followed by a blank.
    checkTitleLabel->setString(translate(check->title) + " ");
    checkTitleLabel->setDimensions(0, 0);
    instructionLabel->setString("1. " + translate("the_headset_hint") + "\n2. " +
                                translate(isKeysCheck() ? "press_the_volume_buttons"
                                                        : "place_the_headphones_on_your_head"));
    if (!isGuidedMode()) {
        return true;
    }
    if (!addGuidedTimeLeftLabel() || !addGuidedSkipButton(contentLayer) ||
        !addGuidedVerdictButtons(contentLayer)) {
        return false;
    }
    // These buttons exist but stay out of the guided layout at first. The guided skip button is
    // not in the list; showEndCheckingInterface later picks between it and the guided fail and
    // pass buttons.
    for (ZyButton* button :
         {skipButton, pauseButton, startButton, guidedFailButton, guidedPassButton}) {
        button->setVisible(false);
    }
    return true;
}

void HeadsetViewController::loadInterface() {
    HeadsetHintViewController::loadInterface();
    // With no headset in, this automatic start ends in the hint, and didHeadsetPlugged carries on
    // from there.
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void HeadsetViewController::didVolumeDown() {
    if (!isKeysCheck() || check->isFinished()) {
        return;
    }
    // The headset is tested before the flags, so a key pressed without one brings up the hint even
    // when no key has been asked for.
    if (!NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPluginInterface();
        return;
    }
    // A second press of volume down ends here, because the first one cleared
    // isWaitingForVolumeDown.
    if (!areKeysAsked || !isWaitingForVolumeDown) {
        return;
    }
    isWaitingForVolumeDown = false;
    check->isHeadsetVolumeDownPressed = true;
    showNextChecking();
}

void HeadsetViewController::didVolumeUp() {
    if (!isKeysCheck() || check->isFinished()) {
        return;
    }
    if (!NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPluginInterface();
        return;
    }
    // The order is down, then up.
    if (!areKeysAsked || isWaitingForVolumeDown) {
        return;
    }
    // Reached only after volume down in the same run. For the presses up, down, up, the first is
    // ignored, the second clears the waiting flag and the third passes the check.
    check->isHeadsetVolumeUpPressed = true;
    passChecking();
}

void HeadsetViewController::didHeadsetPlugged() {
    performOnMainThreadIfRunning([this] {
        // A plug event goes through tapRestart rather than tapStart, so that the sound and key
        // detector of an earlier run are stopped first. Without the auto flags nothing changes
        // until the user taps.
        if (hasAutoStartFlags()) {
            tapRestart(true);
        }
    });
}

void HeadsetViewController::didHeadsetUnplugged() {
    showHeadsetPluginInterface();
}

void HeadsetViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    // Read before the base call, which toggles the state; read afterwards, it would resume the
    // sample on a pause and pause it on a resume.
    const bool isResuming = check->state == DEVICE_CHECK_STATE_PAUSED;
    HeadsetHintViewController::pauseChecking();
    isResuming ? SoundUtils::resumeSound() : SoundUtils::pauseSound();
}

void HeadsetViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // Switched on before the test below, so that a headset plugged in while the hint is showing is
    // reported. It stays on until stopChecking.
    NativeUtils::setHeadsetDetector(true);
    if (!NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPluginInterface();
        return;
    }
    isWaitingForVolumeDown = isKeysCheck();
    areKeysAsked = isKeysCheck();
    // Ends the countdown of the instruction or hint phase; showEndCheckingInterface starts the one
    // for the answer.
    unschedule(countdownSelector);
    startVerdictPhase();
}

void HeadsetViewController::tapRestart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    // A late plug event must not start the check again after the verdict.
    if (check->isFinished()) {
        return;
    }
    if (!NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPluginInterface();
        return;
    }
    // Replaces a paused state, which the next pauseChecking could otherwise take for a request to
    // resume.
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    isWaitingForVolumeDown = isKeysCheck();
    areKeysAsked = isKeysCheck();
    unschedule(countdownSelector);
    if (isKeysCheck()) {
        NativeUtils::setVolumeButtonDetector(false, false);
    }
    // Ends the loop of the previous run before startVerdictPhase plays the sample again.
    SoundUtils::stopSound();
    startVerdictPhase();
}

void HeadsetViewController::showEndCheckingInterface() {
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        // A verdict phase that cannot be shown could never pass; it must not hang either.
        failChecking();
        return;
    }
    endCheckingLayer->setVisible(true);
    skipButton->setVisible(false);
    startButton->setVisible(false);
    pauseButton->setVisible(true);
    restartButton->setVisible(true);
    failButton->setVisible(true);
    // The keys give the pass themselves, so that check has no pass button. The speaker needs the
    // user's judgement, so pass is shown, and the icon and title make way for the playing picture.
    if (isKeysCheck()) {
        restartButton->setPositionX(scaled(KEYS_RESTART_X));
        failButton->setPositionX(scaled(KEYS_FAIL_X));
        passButton->setVisible(false);
    } else {
        setShown(checkIcon, false);
        checkTitleLabel->setVisible(false);
        pauseButton->setPositionX(scaled(SPEAKER_PAUSE_X));
        passButton->setVisible(true);
    }
    startAnswerCountdown();
    questionLabel->setString(
        translate(isKeysCheck() ? "press_the_volume_buttons" : "the_sound_quality"));
    if (!isGuidedMode()) {
        return;
    }
    // Must follow the code above, which has just made some of these visible. The guided layout
    // then offers skip for the keys, or fail and pass for the speaker.
    for (ZyButton* button : {pauseButton, restartButton, failButton, passButton}) {
        button->setVisible(false);
    }
    guidedSkipButton->setVisible(isKeysCheck());
    guidedFailButton->setVisible(!isKeysCheck());
    guidedPassButton->setVisible(!isKeysCheck());
}

void HeadsetViewController::showNextChecking() {
    questionLabel->setString(
        translate(isWaitingForVolumeDown ? "press_volumedown_button" : "press_volumeup_button"));
}

void HeadsetViewController::showHeadsetPluginInterface() {
    if (check->isFinished()) {
        return;
    }
    SoundUtils::stopSound();
    showHeadsetHint(HeadsetRequest::PLUG_IN);
    // Keys pressed from now on are ignored, even with the headset back in, until a start or
    // restart asks for them again.
    areKeysAsked = false;
    if (isKeysCheck()) {
        NativeUtils::setVolumeButtonDetector(false, false);
    }
}

void HeadsetViewController::stopChecking() {
    NativeUtils::setHeadsetDetector(false);
    SoundUtils::stopSound();
    if (isKeysCheck()) {
        NativeUtils::setVolumeButtonDetector(false, false);
    }
}

bool HeadsetViewController::isKeysCheck() const {
    return check->type == DEVICE_CHECK_HEADSET_BUTTONS;
}

void HeadsetViewController::startVerdictPhase() {
    // While no guided picture has been built, the instruction message may still be on screen, so
    // it is hidden here.
    if (!headsetHint) {
        instructionNode->setVisible(false);
    }
    hideHeadsetHint();
    showEndCheckingInterface();
    // showEndCheckingInterface fails the check when its panel cannot be built; going on would
    // start the detector or the sample after the verdict.
    if (check->isFinished()) {
        return;
    }
    if (isKeysCheck()) {
        // Replaces the general text just set by showEndCheckingInterface with a request for the
        // first key.
        showNextChecking();
        NativeUtils::setVolumeButtonDetector(true, false);
        return;
    }
    NativeUtils::setSystemVolumeToMedium();
    SoundUtils::playSound(SAMPLE_SOUND, true, SOUND_VOLUME);
}

bool HeadsetViewController::addEndCheckingLayer() {
    questionLabel = addQuestionLayer(QUESTION_ORIGIN);
    if (!questionLabel) {
        return false;
    }
    // The result is not tested, so a missing picture does not stop the speaker check.
    if (!isKeysCheck()) {
        addPicture(endCheckingLayer, 0, PLAYING_IMAGE, PLAYING_CENTRE);
    }
    // The bar stays while the headset hint hides the panel, so that the user can restart.
    return addVerdictBar(contentLayer);
}
