/*
 * Three static entry points differ just in the answer buttons they ask for; they meet in showForm,
 * which hands over to present on the current screen's popup. That step sets the buttons, the check
 * and the message, then the one-second timer, which redraws the seconds left from the shared check
 * object and does not count them itself. Hiding the box through setShowing stops the timer, and
 * the next present starts it again. The tile and the message label hang on the background sprite,
 * so init must have succeeded before anything is presented.
 */
#include "widgets/AutoTestPopup.h"

#include "widgets/DeviceCheckItemView.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};
constexpr float COUNTDOWN_INTERVAL = 1.0f;

// Inside the box image, in its own units; y from the bottom, `FROM_TOP` from the top.
constexpr engine::Size TILE_SIZE{212, 211};
constexpr float TILE_SCALE = 1.0f;
constexpr float TILE_FROM_TOP = 117;
constexpr float BUTTON_SCALE = 1.2f;
constexpr float BUTTON_FROM_TOP = 601;
// LOOK and addAnswerButtons both take these two x values, so a button moved here moves in both.
constexpr float FAIL_X = 189;
constexpr float PASS_X = 373;
constexpr float MESSAGE_FROM_TOP = 414;
constexpr float MESSAGE_FONT_SIZE = 35;
constexpr engine::Size CENTRED_MESSAGE_BOX{544, 180};
constexpr float LEFT_MESSAGE_X = 58;
constexpr float LEFT_MESSAGE_WIDTH = 484;

const MessageBoxLook LOOK{
    .tapOutImage = "images/imgs/img_pixel_transparent.png",
    .backgroundImage = "images/imgs/img_bg_auto_test_popup.png",
    .cancelImage = "images/icos/ico_check_failed.png",
    .okImage = "images/icos/ico_check_passed.png",
    .dimOpacity = 191,
    .boxCentreFromTop = 500,
    .cancelX = FAIL_X,
    .okX = PASS_X,
};

engine::TimerSelector countdownSelector() {
    return engine::timerSelector(&AutoTestPopup::updateCountdownTimer);
}

}  // namespace

void AutoTestPopup::show(DeviceCheckObject* check, const std::string& message, bool leftAligned) {
    showForm(AnswerButtons::NONE, check, message, leftAligned);
}

void AutoTestPopup::showWithOptions(DeviceCheckObject* check, const std::string& message,
                                    bool leftAligned) {
    showForm(AnswerButtons::BOTH, check, message, leftAligned);
}

void AutoTestPopup::showWithOneOption(DeviceCheckObject* check, const std::string& message,
                                      bool leftAligned) {
    showForm(AnswerButtons::CANCEL, check, message, leftAligned);
}

void AutoTestPopup::showForm(AnswerButtons shown, DeviceCheckObject* check,
                             const std::string& message, bool leftAligned) {
    if (AutoTestPopup* popup = onCurrentScreen()) {
        popup->present(shown, check, message, leftAligned);
    }
}

bool AutoTestPopup::init() {
    if (!initBox(LOOK)) {
        return false;
    }
    checkItemView = DeviceCheckItemView::create(TILE_SIZE, TILE_SCALE);
    if (!checkItemView) {
        return false;
    }

    // The box's children sit in its image units, so the layout scale applies to them too.
    const engine::Size box = backgroundSprite->getContentSize();
    // Offsets count down from the top while y counts up: in a box 900 units high the tile is put
    // at y 900 - 117 = 783.
    checkItemView->setPosition(box.width / 2, box.height - TILE_FROM_TOP);
    backgroundSprite->addChild(checkItemView);

    cancelButton->setScale(BUTTON_SCALE);
    okButton->setScale(BUTTON_SCALE);
    addAnswerButtons({FAIL_X, box.height - BUTTON_FROM_TOP},
                     {PASS_X, box.height - BUTTON_FROM_TOP});
    return true;
}

void AutoTestPopup::setDeviceCheckObject(DeviceCheckObject* newCheck) {
    // If the very first call has a null check there is none to keep, and showSecondsLeft then
    // leaves the countdown text alone.
    if (!newCheck) {
        return;
    }
    check = newCheck;
    checkItemView->setDeviceCheckObject(newCheck);
    checkItemView->setInProgress(true);
    // Written at once, or the tile would keep the old number until the next tick.
    showSecondsLeft();
}

void AutoTestPopup::setMessage(const std::string& message, bool leftAligned) {
    const engine::Size box = backgroundSprite->getContentSize();
    engine::Label* label =
        leftAligned ? ZyLabel::create(message, ZyLabel::FONT_TYPE_TITLE, MESSAGE_FONT_SIZE,
                                      {LEFT_MESSAGE_WIDTH, 0}, engine::TextHAlignment::LEFT,
                                      engine::TextVAlignment::CENTER)
                    : ZyLabel::create(message, ZyLabel::FONT_TYPE_TITLE, MESSAGE_FONT_SIZE,
                                      CENTRED_MESSAGE_BOX, engine::TextHAlignment::CENTER,
                                      engine::TextVAlignment::CENTER);
    // The old label goes even when the new one could not be made, so a failure leaves no message
    // rather than the question of an earlier check.
    if (messageLabel) {
        messageLabel->removeFromParent();
        messageLabel = nullptr;
    }
    if (!label) {
        return;
    }
    label->setTextColor(TEXT_COLOR);
    label->enableBold();
    if (leftAligned) {
        // One line from the left edge: a long instruction is drawn smaller instead.
        label->enableWrap(false);
        label->setOverflow(engine::LabelOverflow::SHRINK);
        // Anchored at the middle of its left edge, so the text starts at x 58 however far it is
        // shrunk.
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(LEFT_MESSAGE_X, box.height - MESSAGE_FROM_TOP);
    } else {
        label->setPosition(box.width / 2, box.height - MESSAGE_FROM_TOP);
    }
    messageLabel = label;
    backgroundSprite->addChild(messageLabel);
}

void AutoTestPopup::setScheduleMain(bool on) {
    // Presenting again while the timer runs leaves it in place, so the next tick may come less
    // than a second later.
    const bool isCounting = isScheduled(countdownSelector());
    if (on && !isCounting) {
        schedule(countdownSelector(), COUNTDOWN_INTERVAL);
    } else if (!on && isCounting) {
        unschedule(countdownSelector());
    }
}

void AutoTestPopup::updateCountdownTimer(float /*dt*/) {
    showSecondsLeft();
}

void AutoTestPopup::present(AnswerButtons shown, DeviceCheckObject* newCheck,
                            const std::string& message, bool leftAligned) {
    presentAnswers(shown);
    setDeviceCheckObject(newCheck);
    setMessage(message, leftAligned);
    setScheduleMain(true);
}

void AutoTestPopup::setShowing(bool showing) {
    MessageBox::setShowing(showing);
    // Only hiding is handled here; present starts the timer itself, after the check has been set.
    if (!showing) {
        setScheduleMain(false);
    }
}

void AutoTestPopup::showSecondsLeft() {
    if (check) {
        checkItemView->setLblCountdown(std::to_string(check->secondsLeft));
    }
}
