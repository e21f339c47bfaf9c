#include "widgets/ZyErrorPopup.h"

#include "core/DesignLayout.h"
#include "native/SoundUtils.h"
#include "platform/engine/RefPtr.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* TAP_OUT_IMAGE = "images/imgs/ZyErrorPopup/transparentPixel.png";
constexpr const char* BACKGROUND_IMAGE = "images/imgs/ZyErrorPopup/zyerrorpopupBg.png";
constexpr const char* CANCEL_IMAGE = "images/imgs/ZyErrorPopup/zyerrorpopupCancel.png";
constexpr const char* OK_IMAGE = "images/imgs/ZyErrorPopup/zyerrorpopupOk.png";

constexpr int DIM_LAYER_Z_ORDER = 0;
constexpr int TAP_OUT_Z_ORDER = 0;
constexpr int BACKGROUND_Z_ORDER = 1;
constexpr uint8_t DIM_OPACITY = 127;
constexpr engine::Color4B DIM_COLOR{0, 0, 0, 255};
constexpr engine::Color4B TITLE_COLOR{0, 0, 0, 255};
constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};

// The box's centre lies this many design units below the top of the visible area.
constexpr float BOX_CENTRE_FROM_TOP = 500;
// Inside the box image, in its own units; y from the bottom, `FROM_TOP` from the top.
constexpr float SIDE_MARGIN = 54;
constexpr float TITLE_FROM_TOP = 53;
constexpr float TITLE_FONT_SIZE = 30;
constexpr float TITLE_HEIGHT = 60;
constexpr float MESSAGE_VIEW_BOTTOM_FROM_TOP = 369;
constexpr float MESSAGE_VIEW_HEIGHT = 230;
constexpr float MESSAGE_FONT_SIZE = 24;
constexpr engine::Vec2 CANCEL_POSITION{169, 68};
constexpr engine::Vec2 OK_POSITION{339, 68};
// Where the question form moves its two buttons.
constexpr float QUESTION_CANCEL_X = 169;
constexpr float QUESTION_OK_X = 339;

// A message label of the scrolling area, `width` wide and as high as its text.
engine::Label* makeMessageLabel(float width, engine::TextHAlignment alignment) {
    engine::Label* label = ZyLabel::create("", ZyLabel::FONT_TYPE_REGULAR, MESSAGE_FONT_SIZE,
                                           {width, 0}, alignment, engine::TextVAlignment::TOP);
    if (label) {
        label->setTextColor(TEXT_COLOR);
    }
    return label;
}

}  // namespace

ZyErrorPopup* ZyErrorPopup::create() {
    return engine::createNode<ZyErrorPopup>();
}

bool ZyErrorPopup::init() {
    if (!Node::init()) {
        return false;
    }
    // The box dims the visible area above the banner strip.
    const DesignLayout screen = measureDesignLayout();
    dimLayer =
        engine::LayerColor::create(DIM_COLOR, screen.visibleSize.width, screen.visibleSize.height);
    tapOutButton = engine::ui::Button::create(TAP_OUT_IMAGE);
    backgroundSprite = engine::Sprite::create(BACKGROUND_IMAGE);
    cancelButton = engine::ui::Button::create(CANCEL_IMAGE);
    okButton = engine::ui::Button::create(OK_IMAGE);
    if (!dimLayer || !tapOutButton || !backgroundSprite || !cancelButton || !okButton) {
        return false;
    }
    const engine::Size box = backgroundSprite->getContentSize();
    const float innerWidth = box.width - 2 * SIDE_MARGIN;
    titleLabel =
        ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, TITLE_FONT_SIZE, {innerWidth, TITLE_HEIGHT},
                        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    messageScrollView = engine::ui::ScrollView::create({innerWidth, MESSAGE_VIEW_HEIGHT});
    messageLabel = makeMessageLabel(innerWidth, engine::TextHAlignment::CENTER);
    if (!titleLabel || !messageScrollView || !messageLabel) {
        return false;
    }

    dimLayer->setOpacity(DIM_OPACITY);
    dimLayer->setPosition(0, screen.bannerHeight);
    addChild(dimLayer, DIM_LAYER_Z_ORDER);

    // The tap-out area covers the box too, since the box image takes no touches.
    stretchOver(tapOutButton, engine::Rect(engine::Vec2(), screen.visibleSize));
    wireTap(tapOutButton, [this] { tapDismiss(); });
    dimLayer->addChild(tapOutButton, TAP_OUT_Z_ORDER);

    backgroundSprite->setScale(screen.scale);
    backgroundSprite->setPosition(
        screen.visibleSize.width / 2,
        screen.visibleSize.height - BOX_CENTRE_FROM_TOP * screen.designScale.height);
    dimLayer->addChild(backgroundSprite, BACKGROUND_Z_ORDER);

    // The box's children sit in its image units, so the layout scale applies to them too.
    titleLabel->setTextColor(TITLE_COLOR);
    // One line whatever the title: a long one is drawn smaller instead of wrapping.
    titleLabel->enableWrap(false);
    titleLabel->setOverflow(engine::LabelOverflow::SHRINK);
    titleLabel->setPosition(box.width / 2, box.height - TITLE_FROM_TOP);
    backgroundSprite->addChild(titleLabel);

    messageScrollView->setPosition(SIDE_MARGIN, box.height - MESSAGE_VIEW_BOTTOM_FROM_TOP);
    backgroundSprite->addChild(messageScrollView);
    messageLabel->setAnchorPoint({0.5f, 1});
    messageScrollView->addChild(messageLabel);

    cancelButton->setPosition(CANCEL_POSITION);
    wireTap(cancelButton, [this] { tapCancel(); });
    backgroundSprite->addChild(cancelButton);

    okButton->setPosition(OK_POSITION);
    wireTap(okButton, [this] { tapOk(); });
    backgroundSprite->addChild(okButton);

    setVisible(false);
    return true;
}

void ZyErrorPopup::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyErrorPopup::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void ZyErrorPopup::show(const std::string& title, const std::string& message, bool leftAligned) {
    present(Form::INFORMATION, title, message, leftAligned);
}

void ZyErrorPopup::showWithOptions(const std::string& title, const std::string& message,
                                   bool leftAligned) {
    present(Form::QUESTION, title, message, leftAligned);
}

void ZyErrorPopup::showWithOneOption(const std::string& title, const std::string& message,
                                     bool leftAligned) {
    present(Form::NOTICE, title, message, leftAligned);
}

void ZyErrorPopup::hide() {
    setShowing(false);
}

void ZyErrorPopup::setShowing(bool showing) {
    isShowing = showing;
    setVisible(showing);
}

void ZyErrorPopup::setTitle(const std::string& title) {
    titleLabel->setSystemFontSize(TITLE_FONT_SIZE);
    titleLabel->setString(title);
}

void ZyErrorPopup::setMessage(const std::string& message, bool leftAligned) {
    // Only one form of the message shows at a time.
    if (leftAligned) {
        engine::Label* label =
            makeMessageLabel(messageScrollView->getViewSize().width, engine::TextHAlignment::LEFT);
        if (!label) {
            return;
        }
        messageLabel->setString("");
        if (leftMessageLabel) {
            leftMessageLabel->removeFromParent();
        }
        leftMessageLabel = label;
        leftMessageLabel->setAnchorPoint({0, 1});
        leftMessageLabel->setString(message);
        messageScrollView->addChild(leftMessageLabel);
        fitMessage(leftMessageLabel);
    } else {
        if (leftMessageLabel) {
            leftMessageLabel->removeFromParent();
            leftMessageLabel = nullptr;
        }
        messageLabel->setSystemFontSize(MESSAGE_FONT_SIZE);
        messageLabel->setString(message);
        fitMessage(messageLabel);
    }
    messageScrollView->scrollToTop();
}

void ZyErrorPopup::tapDismiss() {
    if (!isModal) {
        answer(callbackDismiss);
    }
}

void ZyErrorPopup::tapOk() {
    answer(callbackOk);
}

void ZyErrorPopup::tapCancel() {
    answer(callbackCancel);
}

void ZyErrorPopup::present(Form form, const std::string& title, const std::string& message,
                           bool leftAligned) {
    isModal = form != Form::INFORMATION;
    setShowing(true);
    setTitle(title);
    setMessage(message, leftAligned);

    const AnswerButtons shown = form == Form::QUESTION ? AnswerButtons::BOTH
                                : isModal              ? AnswerButtons::FIRST
                                                       : AnswerButtons::NONE;
    placeAnswerButtons(shown, cancelButton, QUESTION_CANCEL_X, okButton, QUESTION_OK_X,
                       backgroundSprite->getContentSize().width);
}

void ZyErrorPopup::fitMessage(engine::Label* label) {
    const float viewWidth = messageScrollView->getViewSize().width;
    const float textHeight = label->getContentSize().height;
    // The anchor sits on the label's top edge: centred across, or at its left end.
    label->setPosition(label->getAnchorPoint().x * viewWidth, textHeight);
    messageScrollView->setContentSize({viewWidth, textHeight});
}

void ZyErrorPopup::answer(const std::function<void()>& callback) {
    SoundUtils::playClick();
    setShowing(false);
    // The callback may release the screen that holds this box.
    callHolding(this, callback);
}
