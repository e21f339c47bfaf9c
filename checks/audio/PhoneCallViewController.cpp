/*
 * Checks phone calls in one of two modes. The basic mode dials nothing: shortly after the first
 * entry it takes its verdict from whether the platform says calls are reachable. The advance mode
 * dials the check's number from tapStart and gets its verdict from the call events or from the
 * user's answer. That start can come from a tap, from loadInterface, or from a later countdown
 * tick once calls become reachable.
 */
#include "checks/audio/PhoneCallViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "widgets/ViewParts.h"

namespace {

constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_phone_call_in_progress.png";
constexpr engine::Vec2 IN_PROGRESS_CENTRE{320, 702};
constexpr engine::Vec2 QUESTION_ORIGIN{88, 377.5f};
constexpr float INSTRUCTION_Y = 492.5f;
constexpr float BASIC_VERDICT_DELAY_SECONDS = 0.3f;

std::string basicMessage() {
    return "1. " + translate("automatic") + "\n2. " + translate("check_sim_card_services");
}

// Only an optional "+" followed by digits reaches the dialler.
bool isDialable(const std::string& number) {
    // Skips one leading plus. "+123" has its digits tested from index 1 and is accepted; "12-3" is
    // refused at the dash, and a plus further on is refused too.
    const size_t first = !number.empty() && number.front() == '+' ? 1 : 0;
    // Refuses an empty string, where both sizes are 0, and a lone "+", where both are 1.
    if (number.size() <= first) {
        return false;
    }
    for (size_t index = first; index < number.size(); ++index) {
        if (number[index] < '0' || number[index] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

engine::Scene* PhoneCallViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<PhoneCallViewController>(shownCheck);
}

void PhoneCallViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_CALL, &createScene);
}

bool PhoneCallViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage("", INSTRUCTION_Y) || !addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    instructionLabel->setString(modeMessage());
    return addGuidedBottomBar();
}

void PhoneCallViewController::initInterface() {
    CheckViewController::initInterface();
    if (!check->isCallAdvance) {
        // A verdict that came first leaves the check finished, and the verdict ignores this.
        runAction(engine::Sequence::create(engine::DelayTime::create(BASIC_VERDICT_DELAY_SECONDS),
                                           engine::CallFunc::create([this] {
                                               // Asked when the delay is over, not when the action
                                               // is set up, so the verdict uses the state at that
                                               // moment.
                                               if (NativeUtils::isPhoneCallReachable()) {
                                                   passChecking();
                                               } else {
                                                   failChecking();
                                               }
                                           })));
        return;
    }
    if (!NativeUtils::isPhoneCallReachable()) {
        // Gives the user the full call time to insert a card. Meanwhile updateCountdownTimer tests
        // again at each tick and can start the call.
        check->secondsLeft = check->callSeconds;
        instructionLabel->setString(translate("please_insert_sim_card"));
        updateBottomLayers();
    }
}

void PhoneCallViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (canStartTheCallByItself()) {
        tapStart(true);
    }
}

void PhoneCallViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // Hiding the instruction also marks the call as started: updateCountdownTimer starts one only
    // while this node is visible, so without this it would dial again at each tick.
    instructionNode->setVisible(false);
    showEndCheckingInterface();
    // The basic mode shows the panel too, but never dials.
    if (check->isCallAdvance) {
        callTheNumber(check->phoneNumber);
    }
}

void PhoneCallViewController::showEndCheckingInterface() {
    if (!endCheckingLayer && !addEndCheckingLayer()) {
        return;
    }
    endCheckingLayer->setVisible(true);
    setShown(checkIcon, false);
    checkTitleLabel->setVisible(false);
    // Comes before the loop below, which hides buttons that this call may have shown.
    showVerdictButtons(VerdictChoice::ANSWER);
    const bool isAdvance = check->isCallAdvance;
    // The basic mode's verdict comes by itself.
    if (!isAdvance) {
        for (ZyButton* button : {pauseButton, restartButton, failButton, passButton}) {
            button->setVisible(false);
        }
    }
    questionLabel->setString(isAdvance ? translate("did_you_make_a_phone_call") : basicMessage());
    startAnswerCountdown();
}

void PhoneCallViewController::hideEndCheckingInterface() {
    setShown(endCheckingLayer, false);
}

void PhoneCallViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    restartAnswerCountdown();
    callTheNumber(check->phoneNumber);
}

void PhoneCallViewController::callTheNumber(const std::string& number) {
    if (isDialable(number)) {
        NativeUtils::callTheNumber(number);
    }
}

void PhoneCallViewController::didPhoneCallConnected() {
    passChecking();
}

void PhoneCallViewController::didPhoneCallDisconnected() {
    // A call that connected has already passed the check, and a finished check ignores further
    // verdicts. So this counts only for a call that ended without connecting.
    failChecking();
}

void PhoneCallViewController::updateCountdownTimer(float delta) {
    // The base tick goes first because it can end the check when time runs out; the finished test
    // below then prevents a call after the verdict.
    CheckViewController::updateCountdownTimer(delta);
    if (!check->isFinished() && instructionNode->isVisible() && canStartTheCallByItself()) {
        tapStart(true);
    }
}

void PhoneCallViewController::startDetectors() {
    NativeUtils::setPhoneCallDetector(true);
}

void PhoneCallViewController::stopChecking() {
    // Drops a basic verdict still waiting for its delay, whose callback uses this screen.
    stopAllActions();
    NativeUtils::setPhoneCallDetector(false);
}

bool PhoneCallViewController::canStartTheCallByItself() const {
    return check->isCallAdvance && NativeUtils::isPhoneCallReachable() && hasAutoStartFlags();
}

std::string PhoneCallViewController::modeMessage() const {
    if (!check->isCallAdvance) {
        return basicMessage();
    }
    return translate("device_will_call") + ": " + check->phoneNumber;
}

bool PhoneCallViewController::addEndCheckingLayer() {
    questionLabel = addQuestionLayer(QUESTION_ORIGIN);
    if (!questionLabel) {
        return false;
    }
    addPicture(endCheckingLayer, 0, IN_PROGRESS_IMAGE, IN_PROGRESS_CENTRE);
    if (isGuidedMode() && !addGuidedVerdictButtons(endCheckingLayer)) {
        return false;
    }
    // The buttons sit on the panel's own layer, so hideEndCheckingInterface hides them together
    // with the question.
    return addVerdictBar(endCheckingLayer);
}
