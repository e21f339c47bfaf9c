/*
 * Builds the box's contents once and refills them for each show. The static calls differ just in
 * the buttons they ask for; showForm gets the current screen's box and hands over to present,
 * which sets the buttons, the texts and the background image. init hangs two labels and a second
 * background image on the box's own sprite, so they move and scale with it. Both images stay in
 * place, and opacity decides which one is seen.
 */
#include "widgets/ZyPopup.h"

#include "widgets/ZyLabel.h"

namespace {

constexpr const char* BUTTON_BACKGROUND_IMAGE = "images/imgs/ZyPopup/zypopupBg2.png";

constexpr uint8_t SHOWN_OPACITY = 255;
constexpr uint8_t HIDDEN_OPACITY = 0;
constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};

// Inside the box image, in its own units; y from the bottom, `FROM_TOP` from the top. The
// question form moves OK from its first place to beside Cancel.
constexpr float TITLE_FROM_TOP = 75;
constexpr float TITLE_FONT_SIZE = 42;
constexpr float MESSAGE_FROM_TOP = 222;
constexpr float MESSAGE_FONT_SIZE = 35;
// Message lines wrap at the width and the text is centred in the height, so its area runs from 132
// to 312 below the box's top.
constexpr engine::Size MESSAGE_BOX{544, 180};
constexpr engine::Vec2 CANCEL_POSITION{221, 108};
constexpr engine::Vec2 OK_POSITION{697, 108};

// The box is centred in the visible area.
const MessageBoxLook LOOK{
    .tapOutImage = "images/imgs/ZyPopup/transparentPixel.png",
    .backgroundImage = "images/imgs/ZyPopup/zypopupBg.png",
    .cancelImage = "images/imgs/ZyPopup/zypopupCancel.png",
    .okImage = "images/imgs/ZyPopup/zypopupOk.png",
    .dimOpacity = 191,
    .boxCentreFromTop = std::nullopt,
    .cancelX = 221,
    .okX = 391,
};

}  // namespace

void ZyPopup::show(const std::string& title, const std::string& message) {
    showForm(AnswerButtons::NONE, title, message);
}

void ZyPopup::showWithOptions(const std::string& title, const std::string& message) {
    showForm(AnswerButtons::BOTH, title, message);
}

void ZyPopup::showWithOneOption(const std::string& title, const std::string& message) {
    showForm(AnswerButtons::CANCEL, title, message);
}

void ZyPopup::showForm(AnswerButtons shown, const std::string& title, const std::string& message) {
    // Without a screen to attach to there is no box, and the request is dropped, not kept for
    // later.
    if (ZyPopup* box = onCurrentScreen()) {
        box->present(shown, title, message);
    }
}

bool ZyPopup::init() {
    // Has to come first: the code below reads backgroundSprite and makes it the parent of the
    // texts and the button image.
    if (!initBox(LOOK)) {
        return false;
    }
    buttonBackgroundSprite = engine::Sprite::create(BUTTON_BACKGROUND_IMAGE);
    titleLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, TITLE_FONT_SIZE, {},
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    messageLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_REGULAR, MESSAGE_FONT_SIZE, MESSAGE_BOX,
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!buttonBackgroundSprite || !titleLabel || !messageLabel) {
        return false;
    }

    // The box's children sit in its image units, so the layout scale applies to them too.
    const engine::Size box = backgroundSprite->getContentSize();
    buttonBackgroundSprite->setPosition(box.width / 2, box.height / 2);
    backgroundSprite->addChild(buttonBackgroundSprite);

    titleLabel->setTextColor(TEXT_COLOR);
    // With a box 600 high, the title's middle is at 600 - 75 = 525 and the message's at 600 - 222
    // = 378.
    titleLabel->setPosition(box.width / 2, box.height - TITLE_FROM_TOP);
    backgroundSprite->addChild(titleLabel);

    messageLabel->setTextColor(TEXT_COLOR);
    messageLabel->setPosition(box.width / 2, box.height - MESSAGE_FROM_TOP);
    backgroundSprite->addChild(messageLabel);

    addAnswerButtons(CANCEL_POSITION, OK_POSITION);
    return true;
}

void ZyPopup::setTitle(const std::string& title) {
    titleLabel->setSystemFontSize(TITLE_FONT_SIZE);
    titleLabel->setString(title);
}

void ZyPopup::setMessage(const std::string& message) {
    messageLabel->setSystemFontSize(MESSAGE_FONT_SIZE);
    messageLabel->setString(message);
}

void ZyPopup::present(AnswerButtons shown, const std::string& title, const std::string& message) {
    presentAnswers(shown);
    setTitle(title);
    setMessage(message);
    // The information box shows its own image; the others show the one drawn for buttons.
    const bool hasButtons = shown != AnswerButtons::NONE;
    // Opacity is used because this sprite is the parent of the texts and of the other image:
    // setVisible(false) on it would hide them as well.
    backgroundSprite->setOpacity(hasButtons ? HIDDEN_OPACITY : SHOWN_OPACITY);
    buttonBackgroundSprite->setOpacity(hasButtons ? SHOWN_OPACITY : HIDDEN_OPACITY);
}
