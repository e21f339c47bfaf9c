/*
 * Draws one option as a title with a switch or radio button and turns taps into changes of the
 * option. setSelectorObject stores the option and draws its state through setOn; a tap runs
 * tapButton, which flips the stored option, redraws through setOn and then calls callbackChanged.
 * The option itself holds the on state, and the button picture merely follows it.
 */
#include "widgets/SelectorItemView.h"

#include "core/LanguageManager.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* RADIO_ON_IMAGE = "images/btns/btn_optional_select_on.png";
constexpr const char* RADIO_OFF_IMAGE = "images/btns/btn_optional_select_off.png";
constexpr const char* SWITCH_ON_IMAGE = "images/btns/btn_switcher_on.png";
constexpr const char* SWITCH_OFF_IMAGE = "images/btns/btn_switcher_off.png";

// Design units; heights are measured down from the row's top edge.
constexpr float TITLE_X = 103;
constexpr float TITLE_FONT_SIZE = 35;
// The title's centre sits a tenth of its font size below its line.
constexpr float TITLE_FROM_TOP = 40 + TITLE_FONT_SIZE / 10;
// The button is placed by its lower-left corner.
constexpr float BUTTON_X = 472;
constexpr float BUTTON_FROM_TOP = 81;
// In a row 81 units high the button's lower edge meets the row's bottom and its upper edge stands
// 1 unit above the top; in a width of 640 it ends at 595.
constexpr engine::Size BUTTON_SIZE{123, 82};

}  // namespace

SelectorItemView* SelectorItemView::create(engine::Size itemSize, float scale) {
    return engine::createNode<SelectorItemView>(itemSize, scale);
}

bool SelectorItemView::init(engine::Size size, float factor) {
    if (!Sprite::init()) {
        return false;
    }
    itemSize = size;
    scale = factor;
    setContentSize(itemSize);

    titleLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, TITLE_FONT_SIZE * scale, {},
                                 engine::TextHAlignment::LEFT, engine::Color3B::BLACK);
    const engine::Size buttonSize = BUTTON_SIZE * scale;
    switchButton = ZyButton::create(buttonSize);
    switchImage = engine::Sprite::create(SWITCH_OFF_IMAGE);
    if (!titleLabel || !switchButton || !switchImage) {
        return false;
    }

    titleLabel->setPosition(TITLE_X * scale, itemSize.height - TITLE_FROM_TOP * scale);
    addChild(titleLabel);
    switchButton->setPosition(BUTTON_X * scale, itemSize.height - BUTTON_FROM_TOP * scale);
    // The capture does not keep the row alive; tapButton takes its own hold on it for the length
    // of the tap.
    switchButton->callbackTap = [this] { tapButton(); };
    addChild(switchButton);
    switchImage->setScale(scale);
    // The picture is the button's child, so this is the middle in the button's own coordinates:
    // 61.5, 41 at scale 1.
    switchImage->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    switchButton->addChild(switchImage);
    return true;
}

void SelectorItemView::onEnter() {
    Sprite::onEnter();
    isFirstEnter = false;
}

void SelectorItemView::setSelectorObject(SelectorObject* option) {
    if (!option) {
        return;
    }
    selectorObject = option;
    titleLabel->setString(LanguageManager::getTranslation(option->title));
    setOn(option->isOn, option->isRadio);
}

void SelectorItemView::setOn(bool on, bool radioStyle) {
    const char* path = radioStyle ? (on ? RADIO_ON_IMAGE : RADIO_OFF_IMAGE)
                                  : (on ? SWITCH_ON_IMAGE : SWITCH_OFF_IMAGE);
    engine::Texture2D* image = engine::Director::getInstance()->getTextureCache()->addImage(path);
    if (image) {
        switchImage->setTexture(image);
    }
    // Set on every call, so a button hidden for lack of an image comes back once a later state's
    // image loads.
    switchButton->setVisible(image != nullptr);
}

void SelectorItemView::tapButton() {
    // A row that was never given an option ignores the tap, without even a click sound.
    if (!selectorObject) {
        return;
    }
    SoundUtils::playClick();
    // The callback may reload the screen's table, which reuses this row and gives it a new
    // option and callback, so both are held until the tap is over.
    const engine::RefPtr<SelectorItemView> keep(this);
    const engine::RefPtr<SelectorObject> option = selectorObject;
    // Flipped before the callback runs, so the callback reads the new state from the option.
    option->isOn = !option->isOn;
    setOn(option->isOn, option->isRadio);
    // A copy is called because replacing callbackChanged during its own run would destroy the
    // captures still in use.
    const std::function<void()> callback = callbackChanged;
    if (callback) {
        callback();
    }
}
