#include "widgets/AutoTestPopup.h"

#include "core/BaseViewController.h"
#include "core/DesignLayout.h"
#include "native/SoundUtils.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* TAP_OUT_IMAGE = "images/imgs/img_pixel_transparent.png";
constexpr const char* BACKGROUND_IMAGE = "images/imgs/img_bg_auto_test_popup.png";
constexpr const char* FAIL_IMAGE = "images/icos/ico_check_failed.png";
constexpr const char* PASS_IMAGE = "images/icos/ico_check_passed.png";

// On the current screen, above its content.
constexpr int SCREEN_Z_ORDER = 3;
constexpr int DIM_LAYER_Z_ORDER = 0;
constexpr int TAP_OUT_Z_ORDER = 0;
constexpr int BACKGROUND_Z_ORDER = 1;
constexpr uint8_t DIM_OPACITY = 191;
constexpr engine::Color4B DIM_COLOR{0, 0, 0, 255};
constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};
constexpr float COUNTDOWN_INTERVAL = 1.0f;

// The box's centre lies this many design units below the top of the visible area.
constexpr float BOX_CENTRE_FROM_TOP = 500;
// Inside the box image, in its own units; y from the bottom, `FROM_TOP` from the top.
constexpr engine::Size TILE_SIZE{212, 211};
constexpr float TILE_SCALE = 1.0f;
constexpr float TILE_FROM_TOP = 117;
constexpr float BUTTON_SCALE = 1.2f;
constexpr float BUTTON_FROM_TOP = 601;
constexpr float FAIL_X = 189;
constexpr float PASS_X = 373;
constexpr float MESSAGE_FROM_TOP = 414;
constexpr float MESSAGE_FONT_SIZE = 35;
constexpr engine::Size CENTRED_MESSAGE_BOX{544, 180};
constexpr float LEFT_MESSAGE_X = 58;
constexpr float LEFT_MESSAGE_WIDTH = 484;

engine::TimerSelector countdownSelector() {
    return engine::timerSelector(&AutoTestPopup::updateCountdownTimer);
}

}  // namespace

AutoTestPopup* AutoTestPopup::getInstance() {
    if (!_instance) {
        _instance = engine::createNode<AutoTestPopup>();
    }
    return _instance.get();
}

void AutoTestPopup::addToParent(engine::Node* parent, int z) {
    placeSingleton(_instance, parent, z);
}

void AutoTestPopup::show(DeviceCheckObject* check, const std::string& message, bool leftAligned) {
    showForm(Form::NO_BUTTONS, check, message, leftAligned);
}

void AutoTestPopup::showWithOptions(DeviceCheckObject* check, const std::string& message,
                                    bool leftAligned) {
    showForm(Form::PASS_AND_FAIL, check, message, leftAligned);
}

void AutoTestPopup::showWithOneOption(DeviceCheckObject* check, const std::string& message,
                                      bool leftAligned) {
    showForm(Form::FAIL_ONLY, check, message, leftAligned);
}

void AutoTestPopup::hide() {
    if (_instance) {
        _instance->setShowing(false);
    }
}

void AutoTestPopup::showForm(Form form, DeviceCheckObject* check, const std::string& message,
                             bool leftAligned) {
    BaseViewController* screen = BaseViewController::getCurrentScreen();
    if (!screen) {
        return;
    }
    addToParent(screen, SCREEN_Z_ORDER);
    if (_instance && _instance->getParent() == screen) {
        _instance->present(form, check, message, leftAligned);
    }
}

bool AutoTestPopup::init() {
    if (!Node::init()) {
        return false;
    }
    // The popup dims the visible area above the banner strip.
    const DesignLayout screen = measureDesignLayout();
    dimLayer =
        engine::LayerColor::create(DIM_COLOR, screen.visibleSize.width, screen.visibleSize.height);
    tapOutButton = engine::ui::Button::create(TAP_OUT_IMAGE);
    backgroundSprite = engine::Sprite::create(BACKGROUND_IMAGE);
    checkItemView = DeviceCheckItemView::create(TILE_SIZE, TILE_SCALE);
    failButton = engine::ui::Button::create(FAIL_IMAGE);
    passButton = engine::ui::Button::create(PASS_IMAGE);
    if (!dimLayer || !tapOutButton || !backgroundSprite || !checkItemView || !failButton ||
        !passButton) {
        return false;
    }

    dimLayer->setOpacity(DIM_OPACITY);
    dimLayer->setPosition(0, screen.bannerHeight);
    addChild(dimLayer, DIM_LAYER_Z_ORDER);

    // The tap-out area covers the box too, so the modal forms swallow every other tap.
    stretchOver(tapOutButton, engine::Rect(engine::Vec2(), screen.visibleSize));
    wireTap(tapOutButton, [this] { tapDismiss(); });
    dimLayer->addChild(tapOutButton, TAP_OUT_Z_ORDER);

    backgroundSprite->setScale(screen.scale);
    backgroundSprite->setPosition(
        screen.visibleSize.width / 2,
        screen.visibleSize.height - BOX_CENTRE_FROM_TOP * screen.designScale.height);
    dimLayer->addChild(backgroundSprite, BACKGROUND_Z_ORDER);

    // The box's children sit in its image units, so the layout scale applies to them too.
    const engine::Size box = backgroundSprite->getContentSize();
    checkItemView->setPosition(box.width / 2, box.height - TILE_FROM_TOP);
    backgroundSprite->addChild(checkItemView);

    failButton->setScale(BUTTON_SCALE);
    failButton->setPosition(FAIL_X, box.height - BUTTON_FROM_TOP);
    wireTap(failButton, [this] { tapCancel(); });
    backgroundSprite->addChild(failButton);

    passButton->setScale(BUTTON_SCALE);
    passButton->setPosition(PASS_X, box.height - BUTTON_FROM_TOP);
    wireTap(passButton, [this] { tapOk(); });
    backgroundSprite->addChild(passButton);

    setVisible(false);
    return true;
}

void AutoTestPopup::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void AutoTestPopup::onExit() {
    Node::onExit();
    releaseAll();
}

void AutoTestPopup::releaseAll() {
    unscheduleAllCallbacks();
    if (_instance.get() == this) {
        _instance.reset();
    }
    callbackDismiss = nullptr;
    callbackOk = nullptr;
    callbackCancel = nullptr;
    // A screen that comes back must not bring an old popup with it. The engine lets a child
    // leave during its parent's exit step without disturbing the other children's.
    removeFromParent();
}

void AutoTestPopup::setDeviceCheckObject(DeviceCheckObject* newCheck) {
    if (!newCheck) {
        return;
    }
    check = newCheck;
    checkItemView->setDeviceCheckObject(newCheck);
    checkItemView->setInProgress(true);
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
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(LEFT_MESSAGE_X, box.height - MESSAGE_FROM_TOP);
    } else {
        label->setPosition(box.width / 2, box.height - MESSAGE_FROM_TOP);
    }
    messageLabel = label;
    backgroundSprite->addChild(messageLabel);
}

void AutoTestPopup::setScheduleMain(bool on) {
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

void AutoTestPopup::tapDismiss() {
    if (!isModal) {
        answer(callbackDismiss);
    }
}

void AutoTestPopup::tapOk() {
    answer(callbackOk);
}

void AutoTestPopup::tapCancel() {
    answer(callbackCancel);
}

void AutoTestPopup::present(Form form, DeviceCheckObject* newCheck, const std::string& message,
                            bool leftAligned) {
    isModal = form != Form::NO_BUTTONS;
    setShowing(true);

    const AnswerButtons shown = form == Form::PASS_AND_FAIL ? AnswerButtons::BOTH
                                : isModal                   ? AnswerButtons::FIRST
                                                            : AnswerButtons::NONE;
    placeAnswerButtons(shown, failButton, FAIL_X, passButton, PASS_X,
                       backgroundSprite->getContentSize().width);

    setDeviceCheckObject(newCheck);
    setMessage(message, leftAligned);
    setScheduleMain(true);
}

void AutoTestPopup::setShowing(bool showing) {
    isShowing = showing;
    setVisible(showing);
    if (!showing) {
        setScheduleMain(false);
    }
}

void AutoTestPopup::showSecondsLeft() {
    if (check) {
        checkItemView->setLblCountdown(std::to_string(check->secondsLeft));
    }
}

void AutoTestPopup::answer(const std::function<void()>& callback) {
    SoundUtils::playClick();
    setShowing(false);
    // The callback may show the popup on another screen, which forgets this one and empties
    // its callbacks while the copy runs.
    callHolding(this, callback);
}
