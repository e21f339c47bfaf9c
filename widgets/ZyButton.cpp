#include "widgets/ZyButton.h"

#include "platform/engine/RefPtr.h"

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

    const engine::Size imageSize = tapButton->getContentSize();
    tapButton->setScale(size.width / imageSize.width, size.height / imageSize.height);
    tapButton->setPosition(size.width / 2, size.height / 2);
    tapButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onTapButtonTouched(sender, type);
        });
    addChild(tapButton, TAP_BUTTON_Z_ORDER);
    return true;
}

void ZyButton::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyButton::releaseAll() {
    callbackTap = nullptr;
}

void ZyButton::setTouchEnabled(bool enabled) {
    isTouchEnabled = enabled;
}

void ZyButton::tapButtonMain() {
    if (!isTouchEnabled || !callbackTap) {
        return;
    }
    // The callback may remove this button or assign a new callback.
    engine::RefPtr<ZyButton> keep(this);
    const std::function<void()> callback = callbackTap;
    callback();
}

void ZyButton::setColor(engine::Color4B fill) {
    colorLayer->setColor({fill.r, fill.g, fill.b});
    colorLayer->setOpacity(fill.a);
}

engine::Color4B ZyButton::getColor() const {
    return {colorLayer->getColor(), colorLayer->getOpacity()};
}

void ZyButton::onTapButtonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && sender == tapButton) {
        tapButtonMain();
    }
}
