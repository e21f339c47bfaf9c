#include "widgets/ZyPopup.h"

#include "core/BaseViewController.h"
#include "core/DesignLayout.h"
#include "native/SoundUtils.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* TAP_OUT_IMAGE = "images/imgs/ZyPopup/transparentPixel.png";
constexpr const char* BACKGROUND_IMAGE = "images/imgs/ZyPopup/zypopupBg.png";
constexpr const char* BUTTON_BACKGROUND_IMAGE = "images/imgs/ZyPopup/zypopupBg2.png";
constexpr const char* CANCEL_IMAGE = "images/imgs/ZyPopup/zypopupCancel.png";
constexpr const char* OK_IMAGE = "images/imgs/ZyPopup/zypopupOk.png";

// On the current screen, above its content.
constexpr int SCREEN_Z_ORDER = 3;
constexpr int DIM_LAYER_Z_ORDER = 0;
constexpr int TAP_OUT_Z_ORDER = 0;
constexpr int BACKGROUND_Z_ORDER = 1;
constexpr uint8_t DIM_OPACITY = 191;
constexpr uint8_t SHOWN_OPACITY = 255;
constexpr uint8_t HIDDEN_OPACITY = 0;
constexpr engine::Color4B DIM_COLOR{0, 0, 0, 255};
constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};

// Inside the box image, in its own units; y from the bottom, `FROM_TOP` from the top.
constexpr float TITLE_FROM_TOP = 75;
constexpr float TITLE_FONT_SIZE = 42;
constexpr float MESSAGE_FROM_TOP = 222;
constexpr float MESSAGE_FONT_SIZE = 35;
constexpr engine::Size MESSAGE_BOX{544, 180};
constexpr engine::Vec2 CANCEL_POSITION{221, 108};
constexpr engine::Vec2 OK_POSITION{697, 108};
// Where the question form moves its two buttons.
constexpr float QUESTION_CANCEL_X = 221;
constexpr float QUESTION_OK_X = 391;

}  // namespace

ZyPopup* ZyPopup::getInstance() {
    if (!_instance) {
        _instance = engine::createNode<ZyPopup>();
    }
    return _instance.get();
}

void ZyPopup::addToParent(engine::Node* parent, int z) {
    placeSingleton(_instance, parent, z);
}

void ZyPopup::show(const std::string& title, const std::string& message) {
    showForm(Form::INFORMATION, title, message);
}

void ZyPopup::showWithOptions(const std::string& title, const std::string& message) {
    showForm(Form::QUESTION, title, message);
}

void ZyPopup::showWithOneOption(const std::string& title, const std::string& message) {
    showForm(Form::NOTICE, title, message);
}

void ZyPopup::hide() {
    if (_instance) {
        _instance->setShowing(false);
    }
}

void ZyPopup::showForm(Form form, const std::string& title, const std::string& message) {
    BaseViewController* screen = BaseViewController::getCurrentScreen();
    if (!screen) {
        return;
    }
    addToParent(screen, SCREEN_Z_ORDER);
    if (_instance && _instance->getParent() == screen) {
        _instance->present(form, title, message);
    }
}

bool ZyPopup::init() {
    if (!Node::init()) {
        return false;
    }
    // The box dims the visible area above the banner strip.
    const DesignLayout screen = measureDesignLayout();
    dimLayer =
        engine::LayerColor::create(DIM_COLOR, screen.visibleSize.width, screen.visibleSize.height);
    tapOutButton = engine::ui::Button::create(TAP_OUT_IMAGE);
    backgroundSprite = engine::Sprite::create(BACKGROUND_IMAGE);
    buttonBackgroundSprite = engine::Sprite::create(BUTTON_BACKGROUND_IMAGE);
    titleLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, TITLE_FONT_SIZE, {},
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    messageLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_REGULAR, MESSAGE_FONT_SIZE, MESSAGE_BOX,
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    cancelButton = engine::ui::Button::create(CANCEL_IMAGE);
    okButton = engine::ui::Button::create(OK_IMAGE);
    if (!dimLayer || !tapOutButton || !backgroundSprite || !buttonBackgroundSprite || !titleLabel ||
        !messageLabel || !cancelButton || !okButton) {
        return false;
    }

    dimLayer->setOpacity(DIM_OPACITY);
    dimLayer->setPosition(0, screen.bannerHeight);
    addChild(dimLayer, DIM_LAYER_Z_ORDER);

    // The tap-out area covers the box too, since the box images take no touches.
    stretchOver(tapOutButton, engine::Rect(engine::Vec2(), screen.visibleSize));
    wireTap(tapOutButton, [this] { tapDismiss(); });
    dimLayer->addChild(tapOutButton, TAP_OUT_Z_ORDER);

    backgroundSprite->setScale(screen.scale);
    backgroundSprite->setPosition(screen.visibleSize.width / 2, screen.visibleSize.height / 2);
    dimLayer->addChild(backgroundSprite, BACKGROUND_Z_ORDER);

    // The box's children sit in its image units, so the layout scale applies to them too.
    const engine::Size box = backgroundSprite->getContentSize();
    buttonBackgroundSprite->setPosition(box.width / 2, box.height / 2);
    backgroundSprite->addChild(buttonBackgroundSprite);

    titleLabel->setTextColor(TEXT_COLOR);
    titleLabel->setPosition(box.width / 2, box.height - TITLE_FROM_TOP);
    backgroundSprite->addChild(titleLabel);

    messageLabel->setTextColor(TEXT_COLOR);
    messageLabel->setPosition(box.width / 2, box.height - MESSAGE_FROM_TOP);
    backgroundSprite->addChild(messageLabel);

    cancelButton->setPosition(CANCEL_POSITION);
    wireTap(cancelButton, [this] { tapCancel(); });
    backgroundSprite->addChild(cancelButton);

    okButton->setPosition(OK_POSITION);
    wireTap(okButton, [this] { tapOk(); });
    backgroundSprite->addChild(okButton);

    setVisible(false);
    return true;
}

void ZyPopup::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyPopup::onExit() {
    Node::onExit();
    releaseAll();
}

void ZyPopup::releaseAll() {
    unscheduleAllCallbacks();
    if (_instance.get() == this) {
        _instance.reset();
    }
    callbackDismiss = nullptr;
    callbackOk = nullptr;
    callbackCancel = nullptr;
    // A screen that comes back must not bring an old box with it. The engine lets a child
    // leave during its parent's exit step without disturbing the other children's.
    removeFromParent();
}

void ZyPopup::setTitle(const std::string& title) {
    titleLabel->setSystemFontSize(TITLE_FONT_SIZE);
    titleLabel->setString(title);
}

void ZyPopup::setMessage(const std::string& message) {
    messageLabel->setSystemFontSize(MESSAGE_FONT_SIZE);
    messageLabel->setString(message);
}

void ZyPopup::tapDismiss() {
    if (!isModal) {
        answer(callbackDismiss);
    }
}

void ZyPopup::tapOk() {
    answer(callbackOk);
}

void ZyPopup::tapCancel() {
    answer(callbackCancel);
}

void ZyPopup::present(Form form, const std::string& title, const std::string& message) {
    isModal = form != Form::INFORMATION;
    setShowing(true);
    setTitle(title);
    setMessage(message);

    backgroundSprite->setOpacity(isModal ? HIDDEN_OPACITY : SHOWN_OPACITY);
    buttonBackgroundSprite->setOpacity(isModal ? SHOWN_OPACITY : HIDDEN_OPACITY);
    const AnswerButtons shown = form == Form::QUESTION ? AnswerButtons::BOTH
                                : isModal              ? AnswerButtons::FIRST
                                                       : AnswerButtons::NONE;
    placeAnswerButtons(shown, cancelButton, QUESTION_CANCEL_X, okButton, QUESTION_OK_X,
                       backgroundSprite->getContentSize().width);
}

void ZyPopup::setShowing(bool showing) {
    isShowing = showing;
    setVisible(showing);
}

void ZyPopup::answer(const std::function<void()>& callback) {
    SoundUtils::playClick();
    setShowing(false);
    // The callback may show the box on another screen, which forgets this one and empties its
    // callbacks while the copy runs.
    callHolding(this, callback);
}
