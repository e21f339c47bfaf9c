/*
 * Turns taps on the area around the box, on Cancel and on OK into answers. initBox makes the parts
 * and wires the taps, addAnswerButtons then puts the buttons on the box, and presentAnswers shows
 * the chosen ones and sets isModal, which tapDismiss reads to ignore taps outside. The taps that
 * count end in answer, which hides the box before it calls back.
 */
#include "widgets/MessageBox.h"

#include "native/SoundUtils.h"
#include "widgets/ViewParts.h"

void MessageBox::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void MessageBox::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void MessageBox::tapDismiss() {
    if (!isModal) {
        answer(callbackDismiss);
    }
}

void MessageBox::tapOk() {
    answer(callbackOk);
}

void MessageBox::tapCancel() {
    answer(callbackCancel);
}

bool MessageBox::initBox(const MessageBoxLook& look) {
    if (!Node::init()) {
        return false;
    }
    const DimmedBox box = addDimmedBox(this, look.tapOutImage, look.backgroundImage,
                                       look.dimOpacity, look.boxCentreFromTop);
    cancelButton = engine::ui::Button::create(look.cancelImage);
    okButton = engine::ui::Button::create(look.okImage);
    if (!box.backgroundSprite || !cancelButton || !okButton) {
        return false;
    }
    backgroundSprite = box.backgroundSprite;
    // Kept because presentAnswers moves Cancel and needs the look's x to put it back.
    cancelX = look.cancelX;
    okX = look.okX;
    wireTap(box.tapOutButton, [this] { tapDismiss(); });
    wireTap(cancelButton, [this] { tapCancel(); });
    wireTap(okButton, [this] { tapOk(); });
    setVisible(false);
    return true;
}

void MessageBox::addAnswerButtons(engine::Vec2 cancelPosition, engine::Vec2 okPosition) {
    cancelButton->setPosition(cancelPosition);
    backgroundSprite->addChild(cancelButton);
    okButton->setPosition(okPosition);
    backgroundSprite->addChild(okButton);
}

void MessageBox::presentAnswers(AnswerButtons shown) {
    isModal = shown != AnswerButtons::NONE;
    setShowing(true);
    cancelButton->setVisible(shown != AnswerButtons::NONE);
    okButton->setVisible(shown == AnswerButtons::BOTH);
    // Only x changes between showings; y stays as addAnswerButtons set it.
    const float y = cancelButton->getPositionY();
    // Cancel may still be in the centre from an earlier showing on its own, so both places are set
    // again.
    if (shown == AnswerButtons::BOTH) {
        cancelButton->setPosition(cancelX, y);
        okButton->setPosition(okX, y);
    } else if (shown == AnswerButtons::CANCEL) {
        // In the box image's own units: a box 600 wide puts Cancel at x = 300.
        cancelButton->setPosition(backgroundSprite->getContentSize().width / 2, y);
    }
}

void MessageBox::setShowing(bool showing) {
    isShowing = showing;
    setVisible(showing);
}

void MessageBox::forgetCallbacks() {
    callbackDismiss = nullptr;
    callbackOk = nullptr;
    callbackCancel = nullptr;
}

void MessageBox::answer(const std::function<void()>& callback) {
    SoundUtils::playClick();
    setShowing(false);
    // The callback may show the box again, on this screen or another, which forgets this box
    // and empties its callbacks while the copy runs, or release the screen that holds it.
    callHolding(this, callback);
}
