/*
 * Lays a stretched transparent button over a coloured layer and passes finished taps to a
 * callback. A touch goes from the button through tapButtonMain, which checks the enabled flag, to
 * callbackTap; the colour methods work on the layer alone.
 */
#include "widgets/ZyButton.h"

#include "widgets/ViewParts.h"

namespace {

constexpr const char* TAP_IMAGE = "images/imgs/ZyButton/transparentPixel.png";
constexpr int COLOR_LAYER_Z_ORDER = 0;
constexpr int TAP_BUTTON_Z_ORDER = 1;
// White at opacity 0: the area shows nothing until a caller gives it a colour.
constexpr engine::Color4B INITIAL_COLOR{255, 255, 255, 0};

}  // namespace

ZyButton* ZyButton::create(engine::Size size) {
    return engine::createNode<ZyButton>(size);
}

bool ZyButton::init(engine::Size size) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(size);
    colorLayer = engine::LayerColor::create(INITIAL_COLOR, size.width, size.height);
    tapButton = engine::ui::Button::create(TAP_IMAGE);
    if (!colorLayer || !tapButton) {
        return false;
    }
    addChild(colorLayer, COLOR_LAYER_Z_ORDER);

    stretchOver(tapButton, engine::Rect(engine::Vec2(), size));
    wireTap(tapButton, [this] { tapButtonMain(); });
    addChild(tapButton, TAP_BUTTON_Z_ORDER);
    return true;
}

void ZyButton::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyButton::releaseAll() {
    // Lets go of whatever the callback captured, which could otherwise be kept alive by this
    // button.
    callbackTap = nullptr;
}

void ZyButton::setTouchEnabled(bool enabled) {
    isTouchEnabled = enabled;
}

void ZyButton::tapButtonMain() {
    // Tested at each tap, since the button itself is never switched off.
    if (isTouchEnabled) {
        callHolding(this, callbackTap);
    }
}

void ZyButton::setColor(engine::Color4B fill) {
    // The layer keeps colour and opacity apart, so alpha is set separately.
    colorLayer->setColor({fill.r, fill.g, fill.b});
    colorLayer->setOpacity(fill.a);
}

engine::Color4B ZyButton::getColor() const {
    return {colorLayer->getColor(), colorLayer->getOpacity()};
}
