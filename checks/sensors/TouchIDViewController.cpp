/*
 * Decides a fingerprint check by the route that the check object's flags select: a finger on the
 * sensor, a question to the user, a query to the platform or a verdict file from a station. Each
 * showing goes through showAutoTestInterface, which builds the widgets at first use, tries to
 * start the station wait, then asks chooseInterface what to show. linuxResult and isLinuxWaitOver
 * carry the outcome of the file reads between these steps, so the wait has to be settled before
 * the interface is chosen. The routes finish in passChecking or failChecking, and stopChecking
 * ends the station timer and the detector.
 */
#include "checks/sensors/TouchIDViewController.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#include <rapidjson/document.h>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Layer.h"
#include "widgets/ViewParts.h"

namespace {

// Design size that the coordinates below refer to; its middle is x 320, where the settings button
// and the spinner are centred.
constexpr engine::Size DESIGN_FRAME{640, 1136};

// Content band of the instructions, seen only until the entry shows the mode.
constexpr const char* MESSAGE_KEY = "touch_id_hint_a1";
constexpr float MESSAGE_Y = 492.5f;

// Content band of the mode: the message's x is in units of the width ratio, and the picture
// is centred across the visible width.
constexpr float MODE_MESSAGE_X = 88;
constexpr float MODE_MESSAGE_Y = 492.5f;
constexpr float MODE_MESSAGE_FONT_SIZE = 35;
// From its left edge at 88 a full line ends at 608, inside the 640 wide frame.
constexpr float MODE_MESSAGE_WIDTH = 520;
constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_touch_id_in_progress.png";
constexpr float IN_PROGRESS_Y = 688;
constexpr const char* FINGER_KEY = "use_touch_id_to_unlock";
constexpr const char* QUESTION_KEY = "was_touch_id_enrolled";
constexpr const char* READING_KEY = "reading_file";
constexpr const char* AUTOMATIC_KEY = "automatic";

// Guided only: the settings button and the spinner of the station wait.
constexpr const char* SETTING_IMAGE = "images/btns/btn_go_to_setting.png";
constexpr engine::Size SETTING_SIZE{269, 100};
constexpr engine::Vec2 SETTING_CENTRE{320, 408};
// Shown as it stands, like the platform's own settings.
constexpr const char* SETTING_TEXT = "Setting";
constexpr float SETTING_FONT_SIZE = 35;
constexpr engine::Color4B SETTING_TEXT_COLOR{255, 255, 255, 255};
constexpr engine::Size INDICATOR_SIZE{75, 75};
constexpr engine::Vec2 INDICATOR_CENTRE{320, 331};

// Bottom band outside guided mode: restart, pause and fail while the mode runs; restart, fail,
// pause and pass for a question.
constexpr float RUNNING_RESTART_X = 88;
// The three buttons of the running bar stand 180 apart.
constexpr float RUNNING_PAUSE_X = 268;
constexpr float RUNNING_FAIL_X = 448;
// Four buttons stand 148 apart, so showControls moves the three shared ones when the bar changes;
// pause goes from 268 to 342.
constexpr float QUESTION_RESTART_X = 46;
constexpr float QUESTION_FAIL_X = 194;
constexpr float QUESTION_PAUSE_X = 342;
constexpr float QUESTION_PASS_X = 490;

// Alpha 0 makes the mode's layer a see-through holder for its message and picture.
constexpr engine::Color4B CLEAR_WHITE{255, 255, 255, 0};

// The mode's layer is drawn above these controls; being see-through, it leaves them visible.
constexpr int CONTROL_Z_ORDER = 4;
constexpr int AUTO_TEST_Z_ORDER = 5;

// secondsLeft is in whole seconds and each tick of the station timer takes one off, so another
// interval would change the length of the wait.
constexpr float TICK_SECONDS = 1.0f;
// Used by the automatic mode and by a verdict found at the first station read, so that the message
// is seen before the check ends.
constexpr float VERDICT_DELAY_SECONDS = 0.3f;
constexpr float RESTART_DELAY_SECONDS = 0.3f;

// The station's file in the shared folder and its one member.
constexpr const char* STATION_FILE_NAME = "biometric.json";
constexpr const char* STATION_MEMBER = "touchid";
constexpr std::string_view STATION_PASSED = "passed";
// The station writes a few bytes; a larger file is not its verdict and is not read.
constexpr std::uintmax_t MAX_STATION_FILE_BYTES = 64 * 1024;

bool isStationFileReadable(const std::string& path) {
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) {
        return false;
    }
    std::error_code error;
    // The overload with an error code reports a failure there instead of throwing, for example
    // when the file vanishes after the existence test. The limit is inclusive: 65536 bytes are
    // read, 65537 are not.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size <= MAX_STATION_FILE_BYTES;
}

// The station's verdict in the file's text. Only a whole JSON object whose "touchid" member is
// a string gives one; any other text, malformed included, counts as no file.
int readLinuxResult(std::string_view text) {
    if (text.empty()) {
        return TouchIDViewController::LINUX_RESULT_NONE;
    }
    rapidjson::Document document;
    if (!outsidejson::parse(text, document) || !document.IsObject()) {
        return TouchIDViewController::LINUX_RESULT_NONE;
    }
    // FindMember gives MemberEnd for an absent key, where operator[] would assert. The type is
    // tested before GetString for the same reason.
    const auto member = document.FindMember(STATION_MEMBER);
    if (member == document.MemberEnd() || !member->value.IsString()) {
        return TouchIDViewController::LINUX_RESULT_NONE;
    }
    // The view points into the document, so it must not outlive this function. The stored length
    // keeps a zero byte inside the string part of the comparison.
    const std::string_view verdict(member->value.GetString(), member->value.GetStringLength());
    // An empty string is not the same as no verdict: NONE lets the wait go on, EMPTY ends it and
    // brings the question.
    if (verdict.empty()) {
        return TouchIDViewController::LINUX_RESULT_EMPTY;
    }
    // The match is exact: "passed" gives PASSED, while "Passed", "pass" or other non-empty text
    // gives FAILED.
    return verdict == STATION_PASSED ? TouchIDViewController::LINUX_RESULT_PASSED
                                     : TouchIDViewController::LINUX_RESULT_FAILED;
}

// Station texts such as the title are never formats.
std::string automaticMessage(const std::string& title) {
    // Joining the parts instead of formatting them keeps a percent sign in the title as plain
    // text.
    return "1. " + translate(title) + "\n2. " + translate(AUTOMATIC_KEY);
}

}  // namespace

engine::Scene* TouchIDViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<TouchIDViewController>(shownCheck);
}

void TouchIDViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_TOUCH_ID, &createScene);
}

bool TouchIDViewController::init(DeviceCheckObject* shownCheck) {
    // The chain stops at the first step that fails. checkTitleLabel is dereferenced below, which
    // is why a failed addCheckIconAndTitle must end the set-up here.
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(MESSAGE_KEY, MESSAGE_Y) ||
        !addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    // The title keeps its natural width here.
    checkTitleLabel->setDimensions(0, 0);
    return true;
}

void TouchIDViewController::loadInterface() {
    CheckViewController::loadInterface();
    tapStart(true);
}

void TouchIDViewController::applicationWillEnterForeground() {
    CheckViewController::applicationWillEnterForeground();
    if (!isBackFromStop()) {
        return;
    }
    // didTouchIDNotEnrolled set the flag earlier, so a sensor that is enabled now means that a
    // finger was added in between. The flag is cleared before the pass, so one enrolment cannot
    // answer a later return as well.
    if (NativeUtils::isTouchIDEnabled() && check->isTouchIDNotEnrolled) {
        check->isTouchIDNotEnrolled = false;
        passChecking();
        return;
    }
    // tapStart does nothing once the check is finished.
    runAction(engine::Sequence::create(engine::DelayTime::create(RESTART_DELAY_SECONDS),
                                       engine::CallFunc::create([this] { tapStart(true); })));
}

void TouchIDViewController::didTouchID() {
    passChecking();
}

// Gives no verdict. The mark stays on the check until applicationWillEnterForeground finds the
// sensor enabled, which leaves the user time to enrol a finger and come back.
void TouchIDViewController::didTouchIDNotEnrolled() {
    check->isTouchIDNotEnrolled = true;
}

void TouchIDViewController::didTouchIDCancelled() {
    failChecking();
}

void TouchIDViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    if (!isStationWaiting) {
        CheckViewController::pauseChecking();
        return;
    }
    // Pausing is a toggle. The second call starts the timer again and leaves secondsLeft alone, so
    // a wait paused at 7 goes on to 6 at its next tick.
    if (check->state == DEVICE_CHECK_STATE_PAUSED) {
        if (!isScheduled(linuxTimerSelector)) {
            schedule(linuxTimerSelector, TICK_SECONDS);
        }
        check->state = DEVICE_CHECK_STATE_RESUMED;
        return;
    }
    // The tick also does the repeated reading, so the station's file is not polled during a pause.
    unschedule(linuxTimerSelector);
    check->state = DEVICE_CHECK_STATE_PAUSED;
}

void TouchIDViewController::showAutoTestInterface() {
    if (!autoTestLayer && !buildAutoTestInterface()) {
        // A mode that cannot be shown could never pass; it must not hang either.
        failChecking();
        return;
    }
    check->state = DEVICE_CHECK_STATE_RUNNING;
    // Has to run before chooseInterface, which relies on the linuxResult and isLinuxWaitOver left
    // here. A started wait sets secondsLeft itself; in the other case the countdown begins again
    // from answerSeconds.
    if (!startStationWait()) {
        check->secondsLeft = check->answerSeconds;
        // A repeated showing resets the seconds but keeps the timer that is already running.
        if (!isScheduled(countdownSelector)) {
            schedule(countdownSelector, TICK_SECONDS);
        }
    }
    updateBottomLayers();

    const Interface shown = chooseInterface();
    showControls(shown);
    switch (shown) {
        case Interface::FINGER:
            autoTestLabel->setString(translate(FINGER_KEY));
            // The answer comes later, through didTouchID or didTouchIDCancelled.
            NativeUtils::setTouchIDDetector(true, false);
            break;
        case Interface::MANUAL_QUESTION:
        case Interface::STATION_QUESTION:
            autoTestLabel->setString(translate(QUESTION_KEY));
            break;
        case Interface::SEMI_QUESTION:
            autoTestLabel->setString(translate(QUESTION_KEY));
            // The detector is on beside the question, so the didTouchID callbacks can act while
            // the user decides.
            NativeUtils::setTouchIDDetector(true, true);
            break;
        case Interface::STATION_READING:
            autoTestLabel->setString(translate(READING_KEY));
            break;
        case Interface::STATION_VERDICT:
            // The verdict that the read found is on its way.
            autoTestLabel->setString(automaticMessage(check->title));
            break;
        case Interface::AUTOMATIC:
            autoTestLabel->setString(automaticMessage(check->title));
            // The verdict ignores a check finished in the meantime.
            runAction(engine::Sequence::create(engine::DelayTime::create(VERDICT_DELAY_SECONDS),
                                               engine::CallFunc::create([this] {
                                                   if (NativeUtils::isTouchIDEnrollable()) {
                                                       passChecking();
                                                   } else {
                                                       failChecking();
                                                   }
                                               })));
            break;
    }
}

void TouchIDViewController::hideAutoTestInterface() {
    setShown(autoTestLayer, false);
}

void TouchIDViewController::tapGoToSetting() {
    SoundUtils::playClick();
    NativeUtils::goToSetting(check->type);
}

void TouchIDViewController::readStatusFromLinuxToFinish(float delay) {
    // Reset first, so that a missing or unreadable file cannot leave an earlier verdict in place.
    linuxResult = LINUX_RESULT_NONE;
    if (isStationFileReadable(NativeUtils::getSharingFilePath(STATION_FILE_NAME))) {
        linuxResult = readLinuxResult(NativeUtils::readTextFromSharing(STATION_FILE_NAME, nullptr));
    }
    // NONE and EMPTY start nothing here; the callers look at linuxResult and either go on waiting
    // or ask the question.
    if (linuxResult != LINUX_RESULT_PASSED && linuxResult != LINUX_RESULT_FAILED) {
        return;
    }
    // Copied into the callback, because another read may reset linuxResult before the delayed
    // verdict runs.
    const bool isPassed = linuxResult == LINUX_RESULT_PASSED;
    // The verdict ignores a check finished in the meantime.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this, isPassed] {
                                           if (isPassed) {
                                               passChecking();
                                           } else {
                                               failChecking();
                                           }
                                       })));
}

// Each tick takes its second before it reads, so the file is still read at 0 and the tick after
// that ends the wait. With touchIDLinuxSeconds at 2, two ticks leave 1 and 0 with a read each, and
// the third calls endStationWait.
void TouchIDViewController::updateTouchIDLinuxTimer(float /*delta*/) {
    if (check->secondsLeft < 1) {
        endStationWait();
        return;
    }
    check->secondsLeft = std::max(check->secondsLeft - 1, 0);
    updateBottomLayers();
    readStatusFromLinuxToFinish(0);
    // EMPTY leaves nothing to wait for, so the question comes now and not at zero. A pass or fail
    // needs no step here, as the read has already queued it.
    if (linuxResult == LINUX_RESULT_EMPTY) {
        endStationWait();
    }
}

void TouchIDViewController::stopChecking() {
    // The selector is null until buildAutoTestInterface sets it, and a check can be stopped before
    // its mode was shown.
    if (linuxTimerSelector) {
        unschedule(linuxTimerSelector);
    }
    NativeUtils::setTouchIDDetector(false, false);
    NativeUtils::setTouchIDNotEnrolledForSemi(true);
}

// The order of the tests settles overlapping flags. isTouchIDAdvance comes before everything else,
// while isManual beats isTouchIDSemi only when no finger is usable: a check with both gives FINGER
// if isTouchIDEnabled is true and MANUAL_QUESTION if it is false. A check with none of the flags
// is AUTOMATIC.
TouchIDViewController::Interface TouchIDViewController::chooseInterface() const {
    if (check->isTouchIDAdvance || (check->isTouchIDSemi && NativeUtils::isTouchIDEnabled())) {
        return Interface::FINGER;
    }
    if (check->isManual) {
        return Interface::MANUAL_QUESTION;
    }
    if (check->isTouchIDSemi) {
        return Interface::SEMI_QUESTION;
    }
    if (!check->isTouchIDLinux) {
        return Interface::AUTOMATIC;
    }
    // Has to agree with the first test in startStationWait. If only that one refused the wait, the
    // reading message would stay up with no station timer behind it.
    if (isLinuxWaitOver || DataManager::getInstance()->isSingleCheck) {
        return Interface::STATION_QUESTION;
    }
    // startStationWait turns EMPTY into isLinuxWaitOver, so a value other than NONE is a pass or a
    // fail here.
    return linuxResult == LINUX_RESULT_NONE ? Interface::STATION_READING
                                            : Interface::STATION_VERDICT;
}

bool TouchIDViewController::buildAutoTestInterface() {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    // Margin on each side between the scaled frame and the visible area. At scale 1, a visible
    // area of 640 by 1280 gives (0, 72).
    const engine::Vec2 frameOffset((visibleSize.width - DESIGN_FRAME.width * scale) / 2,
                                   (visibleSize.height - DESIGN_FRAME.height * scale) / 2);
    engine::LayerColor* layer =
        engine::LayerColor::create(CLEAR_WHITE, visibleSize.width, visibleSize.height);
    engine::Label* message =
        createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, MODE_MESSAGE_FONT_SIZE, MODE_MESSAGE_WIDTH,
                        engine::TextHAlignment::LEFT, engine::Vec2(0, 0.5f));
    // Both are tested before either is attached, so a failure here leaves autoTestLayer null and
    // the content untouched.
    if (!layer || !message) {
        return false;
    }
    // Puts the layer's corner at that of the visible area, so its children add frameOffset.y back.
    // With a margin of 72, the message stands at 72 + 492.5 = 564.5 in the layer, which is 492.5
    // in contentLayer.
    layer->setPosition(frameOffset * -1);
    contentLayer->addChild(layer, AUTO_TEST_Z_ORDER);
    autoTestLayer = layer;
    message->setPosition(MODE_MESSAGE_X * designScale.width,
                         frameOffset.y + scaled(MODE_MESSAGE_Y));
    layer->addChild(message);
    autoTestLabel = message;
    // The mode can do without its picture, unlike its message, so a null here is not a failure.
    if (engine::Sprite* icon = addPicture(layer, 0, IN_PROGRESS_IMAGE, engine::Vec2())) {
        icon->setPosition(visibleSize.width / 2, frameOffset.y + scaled(IN_PROGRESS_Y));
    }

    if (!addVerdictBar(contentLayer)) {
        return false;
    }
    // Both layouts wait for the station on a timer of their own, so the wait always ends.
    linuxTimerSelector = engine::timerSelector(&TouchIDViewController::updateTouchIDLinuxTimer);
    // settingButton and readingIndicator stay null outside guided mode, so showControls has to
    // return before it touches them.
    if (!isGuidedMode()) {
        return true;
    }
    if (!addGuidedTimeLeftLabel() || !addGuidedSkipButton(contentLayer) ||
        !addGuidedVerdictButtons(contentLayer)) {
        return false;
    }
    // The position passed is a corner, not the centre: (320, 408) less half of 269 by 100 is
    // (185.5, 358).
    settingButton =
        addTapArea(contentLayer, CONTROL_Z_ORDER, SETTING_SIZE,
                   SETTING_CENTRE - engine::Vec2(SETTING_SIZE.width / 2, SETTING_SIZE.height / 2),
                   SETTING_IMAGE, [this] { tapGoToSetting(); });
    engine::Label* settingLabel = createTextLabel(
        SETTING_TEXT, ZyLabel::FONT_TYPE_REGULAR, SETTING_FONT_SIZE, SETTING_SIZE.width,
        engine::TextHAlignment::CENTER, engine::Vec2(0.5f, 0.5f));
    readingIndicator = ZyIndicator::create(INDICATOR_SIZE * scale);
    if (!settingButton || !settingLabel || !readingIndicator) {
        return false;
    }
    settingLabel->setTextColor(SETTING_TEXT_COLOR);
    // The label is a child of the button, so half the button's size, 134.5 by 50 before scaling,
    // is its middle.
    settingLabel->setPosition(
        scaled(engine::Vec2(SETTING_SIZE.width / 2, SETTING_SIZE.height / 2)));
    settingButton->addChild(settingLabel);
    readingIndicator->setPosition(scaled(INDICATOR_CENTRE));
    contentLayer->addChild(readingIndicator, CONTROL_Z_ORDER);
    return true;
}

bool TouchIDViewController::startStationWait() {
    // Cleared on every showing, so that pauseChecking goes back to the template's pause once the
    // wait is over.
    isStationWaiting = false;
    if (!check->isTouchIDLinux || isLinuxWaitOver || DataManager::getInstance()->isSingleCheck) {
        return false;
    }
    readStatusFromLinuxToFinish(VERDICT_DELAY_SECONDS);
    // Without seconds to wait, a NONE from this one read is final and the question follows. A pass
    // or fail is accepted even then, because its verdict is already queued.
    if (linuxResult == LINUX_RESULT_EMPTY ||
        (linuxResult == LINUX_RESULT_NONE && check->touchIDLinuxSeconds <= 0)) {
        isLinuxWaitOver = true;
        return false;
    }
    isStationWaiting = true;
    check->secondsLeft = check->touchIDLinuxSeconds;
    if (!isScheduled(linuxTimerSelector)) {
        schedule(linuxTimerSelector, TICK_SECONDS);
    }
    return true;
}

void TouchIDViewController::showControls(Interface shown) {
    autoTestLayer->setVisible(true);
    for (engine::Node* node : std::initializer_list<engine::Node*>{checkIcon, checkTitleLabel,
                                                                   skipButton, startButton}) {
        setShown(node, false);
    }
    const bool isQuestion = shown == Interface::MANUAL_QUESTION ||
                            shown == Interface::SEMI_QUESTION ||
                            shown == Interface::STATION_QUESTION;
    if (!isGuidedMode()) {
        // A question can be answered either way, as in guided mode.
        restartButton->setPositionX(scaled(isQuestion ? QUESTION_RESTART_X : RUNNING_RESTART_X));
        failButton->setPositionX(scaled(isQuestion ? QUESTION_FAIL_X : RUNNING_FAIL_X));
        pauseButton->setPositionX(scaled(isQuestion ? QUESTION_PAUSE_X : RUNNING_PAUSE_X));
        // Needs no second position, as the pass button is visible only for a question.
        passButton->setPositionX(scaled(QUESTION_PASS_X));
        for (ZyButton* button : {restartButton, failButton, pauseButton}) {
            button->setVisible(true);
        }
        passButton->setVisible(isQuestion);
        return;
    }
    // Guided mode answers with buttons of its own, so the four of the bottom bar are hidden.
    for (ZyButton* button : {restartButton, failButton, pauseButton, passButton}) {
        button->setVisible(false);
    }
    guidedSkipButton->setVisible(!isQuestion);
    guidedFailButton->setVisible(isQuestion);
    guidedPassButton->setVisible(isQuestion);
    // SEMI_QUESTION shows the pass and fail buttons but not this one.
    settingButton->setVisible(shown == Interface::MANUAL_QUESTION ||
                              shown == Interface::STATION_QUESTION);
    if (shown == Interface::STATION_READING) {
        readingIndicator->startAnimating();
    } else {
        readingIndicator->stopAnimating();
    }
}

void TouchIDViewController::endStationWait() {
    // Has to be set before the new showing: it makes startStationWait return false, which brings
    // the countdown, and lets chooseInterface reach STATION_QUESTION. With the flag still false
    // the wait would begin again.
    isLinuxWaitOver = true;
    unschedule(linuxTimerSelector);
    showAutoTestInterface();
}
