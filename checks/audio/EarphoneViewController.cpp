/*
 * Loops a voice sample on the earpiece and asks for a verdict while no headset is in. tapStart and
 * tapRestart both ask for the plug state: with a headset in they lead to the unplug hint,
 * otherwise to the verdict panel and then playSample. Plug events pass through the main-thread
 * queue to the same hint or, under the auto-start flags, to tapRestart. Such events can run late,
 * so the steps that start the sound or show the hint test check->isFinished() first. stopChecking
 * ends both the sound and the headset detection.
 */
#include "checks/audio/EarphoneViewController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "widgets/HandAnimation.h"
#include "widgets/ViewParts.h"

namespace {

constexpr const char* MESSAGE_KEY = "the_earphone_hint";
constexpr float INSTRUCTION_Y = 492.5f;

// The verdict panel: the question over the bar, and in the guided layout a listener to whose
// ear a phone keeps moving.
constexpr engine::Vec2 QUESTION_ORIGIN{88, 1136 - 640 - 3.5f};
constexpr const char* LISTENING_IMAGE = "images/imgs/img_hint_earphone_human.png";
// The phone comes to rest 108 units right of this centre and 3 below it (428 - 320 and 464 - 467),
// so PHONE_TO has to move along with the picture.
constexpr engine::Vec2 LISTENING_CENTRE{320, 1136 - 669};
constexpr const char* PHONE_IMAGE = "images/imgs/img_hint_iphone5_earphone.png";
constexpr engine::Vec2 PHONE_FROM{628, 564};
constexpr engine::Vec2 PHONE_TO{428, 464};
constexpr float PHONE_MOVE_SECONDS = 0.3f;
constexpr float PHONE_ROTATION_FROM = 30;
constexpr float PHONE_ROTATION_TO = 0;
constexpr float PHONE_HIDE_DELAY = 1.7f;

constexpr const char* SAMPLE_SOUND = "sounds/hello.mp3";
constexpr float SOUND_VOLUME = 1.0f;

}  // namespace

engine::Scene* EarphoneViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<EarphoneViewController>(shownCheck);
}

void EarphoneViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_EARPHONE, &createScene);
}

bool EarphoneViewController::init(DeviceCheckObject* shownCheck) {
    if (!HeadsetHintViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(MESSAGE_KEY, INSTRUCTION_Y) ||
        !addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    return addGuidedBottomBar();
}

void EarphoneViewController::loadInterface() {
    HeadsetHintViewController::loadInterface();
    // Passing true marks a start without a tap, so tapStart leaves out the click.
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void EarphoneViewController::didHeadsetPlugged() {
    performOnMainThreadIfRunning([this] { showHeadsetPlugoutInterface(); });
}

void EarphoneViewController::didHeadsetUnplugged() {
    performOnMainThreadIfRunning([this] {
        // Without the auto-start flags, unplugging changes nothing here and the hint stays up
        // until a restart by hand.
        if (hasAutoStartFlags()) {
            tapRestart(false);
        }
    });
}

void EarphoneViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    // This is read before the base call, which toggles the pause and with it the state; afterwards
    // the two cases could be mixed up.
    const bool isResuming = check->state == DEVICE_CHECK_STATE_PAUSED;
    HeadsetHintViewController::pauseChecking();
    isResuming ? NativeUtils::resumeSoundOnEarphone() : NativeUtils::pauseSoundOnEarphone();
}

void EarphoneViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // Detection is switched on before the plug state is asked and stays on through the early
    // return below, so that a later unplugging can be reported.
    NativeUtils::setHeadsetDetector(true);
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    unschedule(countdownSelector);
    instructionNode->setVisible(false);
    showEndCheckingInterface();
    playSample();
}

void EarphoneViewController::tapRestart(bool /*automatic*/) {
    SoundUtils::playClick();
    // A late unplug event must not start the sample again after the verdict.
    if (check->isFinished()) {
        return;
    }
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    // The old countdown and sound are ended before the panel comes back, as
    // showEndCheckingInterface and playSample start both anew.
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    unschedule(countdownSelector);
    NativeUtils::stopSoundOnEarphone();
    setShown(endCheckingLayer, false);
    // Without the picture, showHeadsetHint has brought the instruction message back, so it is
    // hidden again. With the picture, addHeadsetPicture has already hidden the message label for
    // good.
    if (!headsetHint) {
        instructionNode->setVisible(false);
    }
    hideHeadsetHint();
    showEndCheckingInterface();
    playSample();
}

void EarphoneViewController::showEndCheckingInterface() {
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        // A verdict phase that cannot be shown could never pass; it must not hang either.
        failChecking();
        // Both taps still go on to playSample after this return; its isFinished test keeps the
        // sample from starting once the check has ended.
        return;
    }
    endCheckingLayer->setVisible(true);
    showVerdictButtons(VerdictChoice::ANSWER);
    // In the guided layout the listener picture and the moving phone take the place of the written
    // question.
    questionLabel->setVisible(!isGuidedMode());
    startAnswerCountdown();
    questionLabel->setString(translate("the_sound_quality"));
    if (isGuidedMode()) {
        showListeningHint();
    }
}

void EarphoneViewController::showHeadsetPlugoutInterface() {
    // A plug event queued before the verdict can run after it, and must not bring up the hint
    // then.
    if (check->isFinished()) {
        return;
    }
    NativeUtils::stopSoundOnEarphone();
    // The phone moves to the ear of a listener that the hint hides.
    HandAnimation::hide();
    showHeadsetHint(HeadsetRequest::UNPLUG);
}

void EarphoneViewController::stopChecking() {
    NativeUtils::setHeadsetDetector(false);
    NativeUtils::stopSoundOnEarphone();
}

void EarphoneViewController::playSample() {
    if (check->isFinished()) {
        return;
    }
    // The system volume is noted before it is raised; afterwards the level in force would be the
    // maximum.
    NativeUtils::updateOriginalSystemVolume();
    NativeUtils::startSoundOnEarphone(SAMPLE_SOUND, true, SOUND_VOLUME);
    NativeUtils::setSystemVolumeToMax();
}

void EarphoneViewController::showListeningHint() {
    const engine::Vec2 content = contentLayer->getPosition();
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    const engine::Vec2 from = content + scaled(PHONE_FROM);
    // The start point is capped at the visible size, so on a small screen the phone does not begin
    // beyond the right or top edge: with from.x at 628 and a width of 600 it starts at 600. The
    // end point is not capped.
    HandAnimation::showMoving(
        engine::Vec2(std::min(from.x, visibleSize.width), std::min(from.y, visibleSize.height)),
        content + scaled(PHONE_TO), PHONE_MOVE_SECONDS,
        [] { HandAnimation::hideMoving(PHONE_HIDE_DELAY, HAND_TYPE_IMAGE); }, true, HAND_TYPE_IMAGE,
        PHONE_IMAGE, PHONE_ROTATION_FROM, PHONE_ROTATION_TO);
}

bool EarphoneViewController::addEndCheckingLayer() {
    // This has to come first: the picture below is added to endCheckingLayer, which no line of
    // this class assigns itself.
    questionLabel = addQuestionLayer(QUESTION_ORIGIN);
    if (!questionLabel) {
        return false;
    }
    if (isGuidedMode()) {
        addPicture(endCheckingLayer, 0, LISTENING_IMAGE, LISTENING_CENTRE);
    }
    // The bars stay while a headset hint hides the panel, so that the user can restart.
    return addVerdictBar(contentLayer) &&
           (!isGuidedMode() || addGuidedVerdictButtons(contentLayer));
}
