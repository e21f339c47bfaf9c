/*
 * Drives one check from entry to verdict and builds the shared parts of its screen. initInterface
 * fills the check's secondsLeft and starts a one-second tick; ticks and buttons both end in
 * finishChecking, which stops the timers and detectors, stores the state and asks for the next
 * scene. Screens with phases swap that countdown for the time-left timer and later for the answer
 * countdown, and these all lower the same secondsLeft, so one must stop before another starts. The
 * builders take design units, scale them once and keep the nodes in fields, some of which stay
 * null because a layout builds just the parts it needs.
 */
#include "widgets/CheckViewController.h"

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "widgets/ViewParts.h"

namespace {

// Top band: the check's icon and title.
constexpr engine::Vec2 ICON_CENTRE{136, 790};
// Used with the left-middle anchor, so y is the middle of the title line, which may run to x 204 +
// 410 = 614 of the 640 wide frame.
constexpr engine::Vec2 TITLE_ORIGIN{204, 785.8f};
constexpr float TITLE_FONT_SIZE = 42;
constexpr float TITLE_WIDTH = 410;

// Content band: the instruction message, left aligned from x 78.
constexpr float INSTRUCTION_X = 78;
constexpr float INSTRUCTION_FONT_SIZE = 35;
constexpr float INSTRUCTION_WIDTH = 520;
constexpr float INSTRUCTION_Y = 492.5f;
// The verdict phase's question, left aligned from its origin.
constexpr float QUESTION_FONT_SIZE = 35;
constexpr float QUESTION_WIDTH = 520;

// Bottom band. The two-button bar: wide tap areas with the label beside the mark.
constexpr engine::Size WIDE_BUTTON_SIZE{293, 104};
constexpr engine::Vec2 WIDE_SKIP_ORIGIN{30, 112};
constexpr engine::Vec2 WIDE_PAUSE_ORIGIN{316, 112};
constexpr engine::Vec2 WIDE_SKIP_LABEL_ORIGIN{140, 52.5f};
constexpr engine::Vec2 WIDE_PAUSE_LABEL_ORIGIN{105, 52.5f};
constexpr float WIDE_LABEL_WIDTH = 148;
// Round tap areas of the three-button and verdict bars, labelled under the image.
constexpr engine::Size ROUND_BUTTON_SIZE{105, 108};
constexpr float ROUND_BUTTON_Y = 89;
constexpr float ROUND_SKIP_X = 88;
constexpr float ROUND_PAUSE_X = 268;
constexpr float ROUND_THIRD_X = 448;
// With the pause button at 342 the four areas start 148 units apart, at 46, 194, 342 and 490; the
// last ends at 595, which leaves nearly equal margins.
constexpr float VERDICT_RESTART_X = 46;
constexpr float VERDICT_FAIL_X = 194;
constexpr float VERDICT_PASS_X = 490;
// The verdict phase moves the pause button between fail and pass.
constexpr float VERDICT_PAUSE_X = 342;
// Counted from the button's lower-left corner: half of the width 105 across, and below the bottom
// edge, at 89 - 38.5 = 50.5 in the frame.
constexpr engine::Vec2 ROUND_LABEL_CENTRE{52.5f, -38.5f};
constexpr float ROUND_LABEL_WIDTH = 105;
// The guided layout: the time left above a row of large round buttons at the frame's foot.
constexpr engine::Vec2 GUIDED_TIME_LEFT_CENTRE{320, 179};
constexpr float GUIDED_TIME_LEFT_WIDTH = 540;
constexpr engine::Size GUIDED_BUTTON_SIZE{150, 150};
// Centred in the frame: 245 + 150 / 2 = 320. The fail and pass areas lie evenly around the same
// centre, from 125 to 275 and from 365 to 515.
constexpr engine::Vec2 GUIDED_SKIP_ORIGIN{245, 8};
constexpr engine::Vec2 GUIDED_FAIL_ORIGIN{125, 8};
constexpr engine::Vec2 GUIDED_PASS_ORIGIN{365, 8};
constexpr float BUTTON_FONT_SIZE = 35;

constexpr const char* WIDE_SKIP_IMAGE = "images/btns/btn_skip_left.png";
constexpr const char* WIDE_START_IMAGE = "images/btns/btn_start_left.png";
constexpr const char* WIDE_PAUSE_IMAGE = "images/btns/btn_pause_right.png";
constexpr const char* ROUND_SKIP_IMAGE = "images/btns/btn_skip_round.png";
constexpr const char* ROUND_PAUSE_IMAGE = "images/btns/btn_pause_round.png";
constexpr const char* ROUND_START_IMAGE = "images/btns/btn_start_round.png";
constexpr const char* ROUND_FAIL_IMAGE = "images/btns/btn_fail_round.png";
constexpr const char* ROUND_PASS_IMAGE = "images/btns/btn_pass_round.png";
constexpr const char* ROUND_RESTART_IMAGE = "images/btns/btn_restart_round.png";
constexpr const char* GUIDED_FAIL_IMAGE = "images/btns/btn_fail_round2.png";
constexpr const char* GUIDED_PASS_IMAGE = "images/btns/btn_pass_round2.png";

constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};

constexpr int TITLE_Z_ORDER = 2;
constexpr int INSTRUCTION_Z_ORDER = 3;
constexpr int END_CHECKING_Z_ORDER = 3;
constexpr int BAR_Z_ORDER = 4;

constexpr float TICK_SECONDS = 1.0f;

const engine::Vec2 LEFT_MIDDLE{0, 0.5f};
const engine::Vec2 CENTRE{0.5f, 0.5f};

// "pause 12" and "Time left: 12": the translations are never used as formats.
std::string pauseText(int seconds) {
    return translate("pause") + " " + std::to_string(seconds);
}

std::string timeLeftText(int seconds) {
    return translate("time_left") + ": " + std::to_string(seconds);
}

// The kinds whose screens cover the whole display.
bool isFullDisplayKind(ENUM_DEVICE_CHECK_INDEX type) {
    // The range test relies on the order of the enum: a kind inserted between these two values
    // counts as full display without any change here.
    return (type >= DEVICE_CHECK_LCD && type <= DEVICE_CHECK_DIGITIZER) ||
           type == DEVICE_CHECK_GLASS;
}

}  // namespace

bool CheckViewController::init(DeviceCheckObject* shownCheck) {
    if (!shownCheck || !BaseViewController::init(shownCheck, false)) {
        return false;
    }
    // With ratios of 1.5 and 1.2 everything is scaled by 1.2, so shapes keep their proportions and
    // still fit the tighter direction; a 150 unit button becomes 180.
    scale = std::min(designScale.width, designScale.height);
    return true;
}

void CheckViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
}

void CheckViewController::initInterface() {
    listenToTouches();

    // Drops any timer left from before, so the countdown scheduled below is the only one and
    // begins with a full second.
    unscheduleAllCallbacks();
    // Must come before loadInterface, whose labels would otherwise show the seconds left over from
    // an earlier run of the check.
    check->secondsLeft = check->seconds;
    countdownSelector = engine::timerSelector(&CheckViewController::updateCountdownTimer);
    schedule(countdownSelector, TICK_SECONDS);
    startDetectors();
    loadInterface();
}

void CheckViewController::loadInterface() {
    updateContentLayers();
    updateBottomLayers();
    const SettingManager* settings = SettingManager::getInstance();
    if (settings && isFullDisplayKind(check->type)) {
        if (settings->isAdsShown) {
            hideBottomAd();
        }
        if (settings->isPortIndexShown) {
            hidePortIndex();
        }
    }
}

void CheckViewController::passChecking() {
    finishChecking(DEVICE_CHECK_STATE_PASSED);
}

void CheckViewController::skipChecking() {
    finishChecking(DEVICE_CHECK_STATE_SKIPPED);
}

void CheckViewController::failChecking() {
    finishChecking(DEVICE_CHECK_STATE_FAILED);
}

void CheckViewController::pauseChecking() {
    if (check->isFinished()) {
        return;
    }
    // The same call pauses and resumes. secondsLeft is not touched either way, so a check paused
    // at 12 runs on from 12, with a full second before the next tick.
    if (check->state == DEVICE_CHECK_STATE_PAUSED) {
        if (!isScheduled(countdownSelector)) {
            schedule(countdownSelector, TICK_SECONDS);
        }
        check->state = DEVICE_CHECK_STATE_RESUMED;
        return;
    }
    stopCountdown();
    check->state = DEVICE_CHECK_STATE_PAUSED;
}

void CheckViewController::updateBottomLayers() {
    if (pauseLabel) {
        pauseLabel->setString(pauseText(check->secondsLeft));
    }
    if (timeLeftLabel) {
        timeLeftLabel->setString(timeLeftText(check->secondsLeft));
    }
}

void CheckViewController::tapSkip() {
    SoundUtils::playClick();
    skipChecking();
}

void CheckViewController::tapPause() {
    SoundUtils::playClick();
    pauseChecking();
}

void CheckViewController::tapFailed() {
    SoundUtils::playClick();
    failChecking();
}

void CheckViewController::tapPassed() {
    SoundUtils::playClick();
    passChecking();
}

void CheckViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // The automatic phase has its own timer on the same secondsLeft; with the countdown still
    // running it would lose two a second.
    stopCountdown();
    if (instructionNode) {
        instructionNode->setVisible(false);
    }
    showAutoTestInterface();
}

void CheckViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    stopCountdown();
    // The verdict phase is hidden before the automatic phase is shown. The new time limit is left
    // to showAutoTestInterface, which is empty in this class.
    hideEndCheckingInterface();
    showAutoTestInterface();
}

bool CheckViewController::isBackFromStop() const {
    return !check->isFinished() && NativeUtils::isApplicationStopped();
}

bool CheckViewController::hasAutoStartFlags() {
    const DataManager* dataManager = DataManager::getInstance();
    return dataManager && (dataManager->isSingleCheck || dataManager->isAutoTestRunning ||
                           dataManager->isAutoStart);
}

void CheckViewController::updateCountdownTimer(float /*delta*/) {
    // The tick that finds nothing left gives the verdict and skips the labels, since the hand-over
    // to the next screen has then been requested.
    if (!countDownOneSecond()) {
        failChecking();
        return;
    }
    updateBottomLayers();
}

void CheckViewController::updateTimeLeftTimer(float /*delta*/) {
    if (!countDownOneSecond()) {
        failChecking();
        return;
    }
    if (timeLeftLabel) {
        timeLeftLabel->setString(timeLeftText(check->secondsLeft));
    }
}

void CheckViewController::startTimeLeftTimer(int limit) {
    check->state = DEVICE_CHECK_STATE_RUNNING;
    check->secondsLeft = limit;
    // Kept in the field so that finishChecking can stop the timer; while it is null no automatic
    // phase has begun and there is nothing to unschedule.
    timeLeftSelector = engine::timerSelector(&CheckViewController::updateTimeLeftTimer);
    if (!isScheduled(timeLeftSelector)) {
        schedule(timeLeftSelector, TICK_SECONDS);
    }
    if (timeLeftLabel) {
        timeLeftLabel->setString(timeLeftText(check->secondsLeft));
    }
}

void CheckViewController::startAnswerCountdown() {
    check->state = DEVICE_CHECK_STATE_WAITING;
    check->secondsLeft = check->answerSeconds;
    // A countdown that still runs keeps its tick, so the first second may be short;
    // restartAnswerCountdown replaces the timer instead.
    if (!isScheduled(countdownSelector)) {
        schedule(countdownSelector, TICK_SECONDS);
    }
    updateBottomLayers();
}

void CheckViewController::restartAnswerCountdown() {
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    // Stopped and scheduled anew even while it runs, so that the answer time begins with a whole
    // second.
    stopCountdown();
    check->secondsLeft = check->answerSeconds;
    schedule(countdownSelector, TICK_SECONDS);
    updateBottomLayers();
}

// Font and box are scaled by the same factor: at scale 1.2 a 35 unit font in a 520 unit box
// becomes 42 in 624. The caller still has to set the position and add the label to a parent.
engine::Label* CheckViewController::createTextLabel(const std::string& text, ZyLabel::FontType type,
                                                    float fontSize, float width,
                                                    engine::TextHAlignment alignment,
                                                    engine::Vec2 anchor) const {
    engine::Label* label =
        ZyLabel::create(text, type, scaled(fontSize), engine::Size(scaled(width), 0), alignment,
                        engine::TextVAlignment::CENTER);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setTextColor(TEXT_COLOR);
        label->setOverflow(engine::LabelOverflow::SHRINK);
        label->enableWrap(false);
    }
    return label;
}

ZyButton* CheckViewController::addTapArea(engine::Node* layer, int z, engine::Size size,
                                          engine::Vec2 origin, const std::string& image,
                                          std::function<void()> action) const {
    ZyButton* button = ZyButton::create(size * scale);
    if (!button) {
        return nullptr;
    }
    button->setPosition(scaled(origin));
    button->callbackTap = std::move(action);
    // The centre is passed in design units because addPicture scales it itself; scaling it here
    // too would shift the image. For the 293 x 104 area it is (146.5, 52). The result is not
    // tested, so the area stays usable without its image.
    addPicture(button, 0, image, engine::Vec2(size.width / 2, size.height / 2));
    layer->addChild(button, z);
    return button;
}

engine::Sprite* CheckViewController::addPicture(engine::Node* layer, int z,
                                                const std::string& image,
                                                engine::Vec2 centre) const {
    engine::Sprite* picture = engine::Sprite::create(image);
    if (picture) {
        picture->setScale(scale);
        picture->setPosition(scaled(centre));
        layer->addChild(picture, z);
    }
    return picture;
}

bool CheckViewController::addCheckIconAndTitle() {
    checkIcon = addPicture(contentLayer, TITLE_Z_ORDER,
                           DataManager::getDeviceCheckIconFilePath(check), ICON_CENTRE);
    checkTitleLabel =
        createTextLabel(translate(check->title), ZyLabel::FONT_TYPE_TITLE, TITLE_FONT_SIZE,
                        TITLE_WIDTH, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    // The title alone decides the result; checkIcon may be null when its image is missing.
    if (!checkTitleLabel) {
        return false;
    }
    checkTitleLabel->setPosition(scaled(TITLE_ORIGIN));
    contentLayer->addChild(checkTitleLabel, TITLE_Z_ORDER);
    return true;
}

bool CheckViewController::addInstructionMessage(const std::string& key, float y) {
    // The label gets a node of its own so that a phase can hide the message without touching the
    // rest of contentLayer.
    instructionNode = engine::Node::create();
    instructionLabel =
        createTextLabel(translate(key), ZyLabel::FONT_TYPE_REGULAR, INSTRUCTION_FONT_SIZE,
                        INSTRUCTION_WIDTH, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!instructionNode || !instructionLabel) {
        return false;
    }
    instructionLabel->setPosition(scaled(engine::Vec2(INSTRUCTION_X, y)));
    instructionNode->addChild(instructionLabel);
    contentLayer->addChild(instructionNode, INSTRUCTION_Z_ORDER);
    return true;
}

bool CheckViewController::addTwoButtonBottomBar(FirstButton first) {
    const bool isStart = first == FirstButton::START;
    // The button goes to startButton or skipButton, and the other field is left as it was. The
    // first lambda is wrapped in std::function because two lambdas have different types and the
    // conditional operator needs a common one.
    ZyButton* firstButton = addTapArea(
        contentLayer, BAR_Z_ORDER, WIDE_BUTTON_SIZE, WIDE_SKIP_ORIGIN,
        isStart ? WIDE_START_IMAGE : WIDE_SKIP_IMAGE,
        isStart ? std::function<void()>([this] { tapStart(false); }) : [this] { tapSkip(); });
    (isStart ? startButton : skipButton) = firstButton;
    pauseButton = addTapArea(contentLayer, BAR_Z_ORDER, WIDE_BUTTON_SIZE, WIDE_PAUSE_ORIGIN,
                             WIDE_PAUSE_IMAGE, [this] { tapPause(); });
    engine::Label* firstLabel = createTextLabel(
        translate(isStart ? "start" : "skip"), ZyLabel::FONT_TYPE_REGULAR, BUTTON_FONT_SIZE,
        WIDE_LABEL_WIDTH, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    pauseLabel =
        createTextLabel(pauseText(check->secondsLeft), ZyLabel::FONT_TYPE_REGULAR, BUTTON_FONT_SIZE,
                        WIDE_LABEL_WIDTH, engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    // On failure the tap areas made so far are already on contentLayer, so a caller that tried
    // another bar would add to them; false means giving up the layout.
    if (!firstButton || !pauseButton || !firstLabel || !pauseLabel) {
        return false;
    }
    firstLabel->setPosition(scaled(WIDE_SKIP_LABEL_ORIGIN));
    firstButton->addChild(firstLabel);
    pauseLabel->setPosition(scaled(WIDE_PAUSE_LABEL_ORIGIN));
    pauseButton->addChild(pauseLabel);
    return true;
}

bool CheckViewController::addThreeButtonBottomBar(ThirdButton third) {
    skipButton = addRoundButton(contentLayer, ROUND_SKIP_X, ROUND_SKIP_IMAGE, translate("skip"),
                                [this] { tapSkip(); });
    pauseButton = addRoundButton(
        contentLayer, ROUND_PAUSE_X, ROUND_PAUSE_IMAGE, pauseText(check->secondsLeft),
        [this] { tapPause(); }, &pauseLabel);
    if (!skipButton || !pauseButton) {
        return false;
    }
    // Both forms use the same place at x 448, so a screen gets either a start or a fail button
    // here.
    if (third == ThirdButton::START) {
        startButton = addRoundButton(contentLayer, ROUND_THIRD_X, ROUND_START_IMAGE,
                                     translate("start"), [this] { tapStart(false); });
        return startButton != nullptr;
    }
    failButton = addRoundButton(contentLayer, ROUND_THIRD_X, ROUND_FAIL_IMAGE, translate("failed"),
                                [this] { tapFailed(); });
    return failButton != nullptr;
}

bool CheckViewController::addGuidedTimeLeftLabel() {
    timeLeftLabel = createTextLabel(timeLeftText(check->secondsLeft), ZyLabel::FONT_TYPE_REGULAR,
                                    BUTTON_FONT_SIZE, GUIDED_TIME_LEFT_WIDTH,
                                    engine::TextHAlignment::CENTER, CENTRE);
    if (!timeLeftLabel) {
        return false;
    }
    timeLeftLabel->setPosition(scaled(GUIDED_TIME_LEFT_CENTRE));
    contentLayer->addChild(timeLeftLabel, BAR_Z_ORDER);
    return true;
}

bool CheckViewController::addGuidedSkipButton(engine::Node* layer) {
    guidedSkipButton = addTapArea(layer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, GUIDED_SKIP_ORIGIN,
                                  GUIDED_FAIL_IMAGE, [this] { tapSkip(); });
    return guidedSkipButton != nullptr;
}

bool CheckViewController::addGuidedBottomBar() {
    // Counts as success, so that callers can chain the call without asking for the mode first.
    if (!isGuidedMode()) {
        return true;
    }
    // Needs the bar built before it. The buttons are hidden and not removed, so their fields stay
    // valid and the pause label can still be updated.
    for (ZyButton* button : {skipButton, pauseButton, startButton, failButton}) {
        setShown(button, false);
    }
    return addGuidedTimeLeftLabel() && addGuidedSkipButton(contentLayer);
}

bool CheckViewController::addVerdictBar(engine::Node* layer) {
    restartButton = addRoundButton(layer, VERDICT_RESTART_X, ROUND_RESTART_IMAGE,
                                   translate("restart"), [this] { tapRestart(); });
    // The three-button bar may fill this field too; after both calls the button built later is the
    // one that showVerdictButtons shows and hides.
    failButton = addRoundButton(layer, VERDICT_FAIL_X, ROUND_FAIL_IMAGE, translate("failed"),
                                [this] { tapFailed(); });
    passButton = addRoundButton(layer, VERDICT_PASS_X, ROUND_PASS_IMAGE, translate("passed"),
                                [this] { tapPassed(); });
    return restartButton && failButton && passButton;
}

bool CheckViewController::addGuidedVerdictButtons(engine::Node* layer) {
    guidedFailButton = addTapArea(layer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, GUIDED_FAIL_ORIGIN,
                                  GUIDED_FAIL_IMAGE, [this] { tapFailed(); });
    guidedPassButton = addTapArea(layer, BAR_Z_ORDER, GUIDED_BUTTON_SIZE, GUIDED_PASS_ORIGIN,
                                  GUIDED_PASS_IMAGE, [this] { tapPassed(); });
    return guidedFailButton && guidedPassButton;
}

bool CheckViewController::addEventCheckLayout(const std::string& messageKey) {
    // Stops at the first failure. Passing this test proves that instructionNode exists, so it is
    // used below without a null test.
    if (!addCheckIconAndTitle() || !addInstructionMessage(messageKey, INSTRUCTION_Y) ||
        !addTwoButtonBottomBar()) {
        return false;
    }
    if (isGuidedMode()) {
        instructionNode->setVisible(false);
    }
    return addGuidedBottomBar();
}

engine::Label* CheckViewController::addQuestionLayer(engine::Vec2 questionOrigin) {
    engine::Node* layer = engine::Node::create();
    engine::Label* question =
        createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, QUESTION_FONT_SIZE, QUESTION_WIDTH,
                        engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!layer || !question) {
        return nullptr;
    }
    question->setPosition(scaled(questionOrigin));
    layer->addChild(question);
    // Hidden until the screen shows its verdict phase; the text is set through the returned label.
    layer->setVisible(false);
    contentLayer->addChild(layer, END_CHECKING_Z_ORDER);
    endCheckingLayer = layer;
    return question;
}

void CheckViewController::showVerdictButtons(VerdictChoice choice) {
    const bool isAnswer = choice == VerdictChoice::ANSWER;
    const bool isGuided = isGuidedMode();
    setShown(skipButton, false);
    setShown(startButton, false);
    // Moved in either mode and for either choice, and no method of this class moves it back.
    if (pauseButton) {
        pauseButton->setPositionX(scaled(VERDICT_PAUSE_X));
    }
    for (ZyButton* button : {restartButton, pauseButton, failButton, passButton}) {
        setShown(button, isAnswer && !isGuided);
    }
    setShown(timeLeftLabel, isGuided || !isAnswer);
    // These depend on the choice and not on the mode: guided fail and pass buttons built outside
    // the guided layout would show together with the round bar.
    setShown(guidedSkipButton, !isAnswer);
    setShown(guidedFailButton, isAnswer);
    setShown(guidedPassButton, isAnswer);
}

bool CheckViewController::isGuidedMode() {
    const SettingManager* settings = SettingManager::getInstance();
    return settings && settings->isGuidedMode;
}

void CheckViewController::finishChecking(ENUM_DEVICE_CHECK_STATE verdict) {
    // A tap and a tick can both ask for a verdict; the first one wins, and a later one cannot
    // request a second scene.
    if (check->isFinished()) {
        return;
    }
    stopCountdown();
    if (timeLeftSelector) {
        unschedule(timeLeftSelector);
    }
    // Runs before the verdict is stored, so an override still sees the check unfinished and must
    // not give a verdict itself: that call would come back here without end.
    stopChecking();
    // Stored before the hand-over, so that the next screen finds the final state.
    check->state = verdict;
    DataManager::getInstance()->pushNextScene(0, nullptr);
}

bool CheckViewController::countDownOneSecond() {
    // With 2 seconds left the ticks give 1, then 0, and the third returns false, so zero stays on
    // show for one second before the check fails. A limit of zero or less fails at the first tick.
    if (check->secondsLeft < 1) {
        return false;
    }
    check->secondsLeft = std::max(check->secondsLeft - 1, 0);
    return true;
}

void CheckViewController::stopCountdown() {
    // initInterface sets the selector; before that there is nothing to stop.
    if (countdownSelector) {
        unschedule(countdownSelector);
    }
}

ZyButton* CheckViewController::addRoundButton(engine::Node* layer, float x,
                                              const std::string& image, const std::string& text,
                                              std::function<void()> action, engine::Label** label) {
    ZyButton* button = addTapArea(layer, BAR_Z_ORDER, ROUND_BUTTON_SIZE,
                                  engine::Vec2(x, ROUND_BUTTON_Y), image, std::move(action));
    engine::Label* caption =
        createTextLabel(text, ZyLabel::FONT_TYPE_REGULAR, BUTTON_FONT_SIZE, ROUND_LABEL_WIDTH,
                        engine::TextHAlignment::CENTER, CENTRE);
    // addTapArea has already put the button on the layer, so with a missing caption the area stays
    // there although null is returned; the bars treat null as their own failure.
    if (!button || !caption) {
        return nullptr;
    }
    caption->setPosition(scaled(ROUND_LABEL_CENTRE));
    button->addChild(caption);
    if (label) {
        *label = caption;
    }
    return button;
}
