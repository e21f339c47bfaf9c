#include "widgets/AutoTestPopup.h"

#include <algorithm>
#include <utility>

#include "core/BaseViewController.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* TAP_OUT_IMAGE = "images/imgs/img_pixel_transparent.png";
constexpr const char* BACKGROUND_IMAGE = "images/imgs/img_bg_auto_test_popup.png";
constexpr const char* FAIL_IMAGE = "images/icos/ico_check_failed.png";
constexpr const char* PASS_IMAGE = "images/icos/ico_check_passed.png";

constexpr float DESIGN_WIDTH = 640;
constexpr float DESIGN_HEIGHT = 1136;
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

// The visible area above the banner strip, where the popup dims the screen.
struct ScreenGeometry {
    engine::Size visible;
    float bannerHeight = 0;
    float scale = 1;
    float verticalScale = 1;
};

ScreenGeometry measureScreen() {
    const engine::Size visible = NativeUtils::getVisibleSize(nullptr, false);
    return {visible, NativeUtils::getBannerHeight(nullptr),
            std::min(visible.width / DESIGN_WIDTH, visible.height / DESIGN_HEIGHT),
            visible.height / DESIGN_HEIGHT};
}

engine::Node* currentScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(BaseViewController::SCREEN_TAG) : nullptr;
}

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
    if (!parent || (_instance && _instance->getParent() == parent)) {
        return;
    }
    if (_instance) {
        // Forgotten before it is taken off, so its leaving finds it no longer the singleton.
        const engine::RefPtr<AutoTestPopup> old = std::move(_instance);
        old->removeFromParent();
    }
    _instance = engine::createNode<AutoTestPopup>();
    if (_instance) {
        parent->addChild(_instance.get(), z);
    }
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
    engine::Node* screen = currentScreen();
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
    const ScreenGeometry screen = measureScreen();
    dimLayer = engine::LayerColor::create(DIM_COLOR, screen.visible.width, screen.visible.height);
    tapOutButton = engine::ui::Button::create(TAP_OUT_IMAGE);
    backgroundSprite = engine::Sprite::create(BACKGROUND_IMAGE);
    checkItemView = DeviceCheckItemView::create(TILE_SIZE, TILE_SCALE);
    failButton = engine::ui::Button::create(FAIL_IMAGE);
    passButton = engine::ui::Button::create(PASS_IMAGE);
    if (!dimLayer || !tapOutButton || !backgroundSprite || !checkItemView || !failButton ||
        !passButton) {
        return false;
    }
    const auto onTouched = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        onButtonTouched(sender, type);
    };

    dimLayer->setOpacity(DIM_OPACITY);
    dimLayer->setPosition(0, screen.bannerHeight);
    addChild(dimLayer, DIM_LAYER_Z_ORDER);

    // The tap-out area covers the box too, so the modal forms swallow every other tap.
    const engine::Size pixel = tapOutButton->getContentSize();
    tapOutButton->setScale(screen.visible.width / pixel.width,
                           screen.visible.height / pixel.height);
    tapOutButton->setPosition(screen.visible.width / 2, screen.visible.height / 2);
    tapOutButton->addTouchEventListener(onTouched);
    dimLayer->addChild(tapOutButton, TAP_OUT_Z_ORDER);

    backgroundSprite->setScale(screen.scale);
    backgroundSprite->setPosition(
        screen.visible.width / 2,
        screen.visible.height - BOX_CENTRE_FROM_TOP * screen.verticalScale);
    dimLayer->addChild(backgroundSprite, BACKGROUND_Z_ORDER);

    // The box's children sit in its image units, so the layout scale applies to them too.
    const engine::Size box = backgroundSprite->getContentSize();
    checkItemView->setPosition(box.width / 2, box.height - TILE_FROM_TOP);
    backgroundSprite->addChild(checkItemView);

    failButton->setScale(BUTTON_SCALE);
    failButton->setPosition(FAIL_X, box.height - BUTTON_FROM_TOP);
    failButton->addTouchEventListener(onTouched);
    backgroundSprite->addChild(failButton);

    passButton->setScale(BUTTON_SCALE);
    passButton->setPosition(PASS_X, box.height - BUTTON_FROM_TOP);
    passButton->addTouchEventListener(onTouched);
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

    failButton->setVisible(isModal);
    passButton->setVisible(form == Form::PASS_AND_FAIL);
    const float buttonY = failButton->getPositionY();
    if (form == Form::PASS_AND_FAIL) {
        failButton->setPosition(FAIL_X, buttonY);
        passButton->setPosition(PASS_X, buttonY);
    } else if (form == Form::FAIL_ONLY) {
        failButton->setPosition(backgroundSprite->getContentSize().width / 2, buttonY);
    }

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
    // The callback may show the popup on another screen, which forgets this one and empties
    // its callbacks while the copy runs.
    const engine::RefPtr<AutoTestPopup> keep(this);
    const std::function<void()> call = callback;
    setShowing(false);
    if (call) {
        call();
    }
}

void AutoTestPopup::onButtonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (sender == tapOutButton) {
        tapDismiss();
    } else if (sender == failButton) {
        tapCancel();
    } else if (sender == passButton) {
        tapOk();
    }
}
