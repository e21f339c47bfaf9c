/*
 * Shows a modal box with a title, a scrolling message and a choice of answer buttons. init puts
 * the title and the scroll view into the box that initBox prepared, and the three show methods go
 * through present, which chooses the buttons and then sets both texts. A centred message reuses
 * one permanent label, while a left-aligned one gets a new label each time; fitMessage then sizes
 * the scrolled content to the text.
 */
#include "widgets/ZyErrorPopup.h"

#include "widgets/ZyLabel.h"

namespace {

constexpr engine::Color4B TITLE_COLOR{0, 0, 0, 255};
constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};

// Inside the box image, in its own units; y from the bottom, `FROM_TOP` from the top.
constexpr float SIDE_MARGIN = 54;
constexpr float TITLE_FROM_TOP = 53;
constexpr float TITLE_FONT_SIZE = 30;
constexpr float TITLE_HEIGHT = 60;
// With a height of 230 the view covers the span from 139 to 369 below the box's top, clear of the
// title, which ends at 83.
constexpr float MESSAGE_VIEW_BOTTOM_FROM_TOP = 369;
constexpr float MESSAGE_VIEW_HEIGHT = 230;
constexpr float MESSAGE_FONT_SIZE = 24;
constexpr engine::Vec2 CANCEL_POSITION{169, 68};
constexpr engine::Vec2 OK_POSITION{339, 68};

const MessageBoxLook LOOK{
    .tapOutImage = "images/imgs/ZyErrorPopup/transparentPixel.png",
    .backgroundImage = "images/imgs/ZyErrorPopup/zyerrorpopupBg.png",
    .cancelImage = "images/imgs/ZyErrorPopup/zyerrorpopupCancel.png",
    .okImage = "images/imgs/ZyErrorPopup/zyerrorpopupOk.png",
    .dimOpacity = 127,
    .boxCentreFromTop = 500,
    .cancelX = CANCEL_POSITION.x,
    .okX = OK_POSITION.x,
};

// A message label of the scrolling area, `width` wide and as high as its text.
engine::Label* makeMessageLabel(float width, engine::TextHAlignment alignment) {
    // A height of 0 lets the label grow with its text, which fitMessage later reads as the content
    // height.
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
    // Has to come first, as it provides the backgroundSprite that is measured and filled below.
    if (!initBox(LOOK)) {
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

    addAnswerButtons(CANCEL_POSITION, OK_POSITION);
    return true;
}

void ZyErrorPopup::show(const std::string& title, const std::string& message, bool leftAligned) {
    present(AnswerButtons::NONE, title, message, leftAligned);
}

void ZyErrorPopup::showWithOptions(const std::string& title, const std::string& message,
                                   bool leftAligned) {
    present(AnswerButtons::BOTH, title, message, leftAligned);
}

void ZyErrorPopup::showWithOneOption(const std::string& title, const std::string& message,
                                     bool leftAligned) {
    present(AnswerButtons::CANCEL, title, message, leftAligned);
}

void ZyErrorPopup::hide() {
    setShowing(false);
}

void ZyErrorPopup::setTitle(const std::string& title) {
    // Shrinking may have left a smaller size behind, so each title starts again from 30 before it
    // is fitted.
    titleLabel->setSystemFontSize(TITLE_FONT_SIZE);
    titleLabel->setString(title);
}

void ZyErrorPopup::setMessage(const std::string& message, bool leftAligned) {
    // Only one form of the message shows at a time.
    if (leftAligned) {
        engine::Label* label =
            makeMessageLabel(messageScrollView->getViewSize().width, engine::TextHAlignment::LEFT);
        // The new label is made before the old ones are touched, so a failure keeps the former
        // message.
        if (!label) {
            return;
        }
        // The centred label stays in the scroll view for later use and is just emptied.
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
            // Cleared because removal may free the label, and a later call would otherwise use a
            // dangling pointer.
            leftMessageLabel = nullptr;
        }
        messageLabel->setSystemFontSize(MESSAGE_FONT_SIZE);
        messageLabel->setString(message);
        fitMessage(messageLabel);
    }
    // Comes last, since the top depends on the content size that fitMessage has just set.
    messageScrollView->scrollToTop();
}

void ZyErrorPopup::present(AnswerButtons shown, const std::string& title,
                           const std::string& message, bool leftAligned) {
    presentAnswers(shown);
    setTitle(title);
    setMessage(message, leftAligned);
}

void ZyErrorPopup::fitMessage(engine::Label* label) {
    const float viewWidth = messageScrollView->getViewSize().width;
    // Read after the text is set. A text 500 high in a view 400 wide puts a centred label at (200,
    // 500) and a left-aligned one at (0, 500), filling content of 400 x 500, of which 230 show at
    // a time.
    const float textHeight = label->getContentSize().height;
    // The anchor sits on the label's top edge: centred across, or at its left end.
    label->setPosition(label->getAnchorPoint().x * viewWidth, textHeight);
    messageScrollView->setContentSize({viewWidth, textHeight});
}
