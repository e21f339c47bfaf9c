/*
 * Small helpers for building widgets: text formatting, image swapping, labels, stretched touch
 * areas, tap wiring and the dimmed box. They keep no state of their own; the makers give back
 * null, or an empty DimmedBox, when a part fails, so callers must check before use. Larger helpers
 * stand on smaller ones, as addDimmedBox covers its layer through stretchOver.
 */
#include "widgets/ViewParts.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/TextureCache.h"

std::string formatText(const char* format, ...) {
    va_list values;
    va_start(values, format);
    va_list measured;
    va_copy(measured, values);
    // The first pass writes nothing and measures. It runs on a copy because a va_list cannot be
    // read twice; a negative result, which reports an error, leaves the text empty, as does a
    // length of 0.
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    std::string text;
    if (length > 0) {
        // The string's own terminator slot takes the NUL that vsnprintf writes.
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, values);
    }
    va_end(values);
    return text;
}

std::string translate(const std::string& key) {
    return LanguageManager::getTranslation(key);
}

void setShown(engine::Node* node, bool isShown) {
    if (node) {
        node->setVisible(isShown);
    }
}

bool showImageOrHide(engine::Sprite* sprite, const std::string& path) {
    engine::Texture2D* image = engine::Director::getInstance()->getTextureCache()->addImage(path);
    if (image) {
        sprite->setTexture(image);
    }
    // A failed load keeps the old texture on the sprite but out of sight.
    sprite->setVisible(image != nullptr);
    return image != nullptr;
}

engine::Label* createLineLabel(ZyLabel::FontType type, float fontSize, engine::Size dimensions,
                               engine::TextHAlignment alignment, engine::Color3B color) {
    engine::Label* label =
        ZyLabel::create("", type, fontSize, dimensions, alignment, engine::TextVAlignment::CENTER);
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint(alignment == engine::TextHAlignment::LEFT ? engine::Vec2(0, 0.5f)
                                                                    : engine::Vec2(0.5f, 0.5f));
    label->setTextColor({color, 255});
    label->setOverflow(engine::LabelOverflow::SHRINK);
    label->enableWrap(false);
    return label;
}

void stretchOver(engine::ui::Widget* widget, engine::Rect area) {
    const engine::Size content = widget->getContentSize();
    // Divides by the content size, which must therefore not be zero, and relies on the widget
    // being anchored at its centre. A 2 x 2 image over an area of 100 x 60 at the origin is scaled
    // by 50 and 30 and put at (50, 30).
    widget->setScale(area.size.width / content.width, area.size.height / content.height);
    widget->setPosition(area.getMidX(), area.getMidY());
}

void wireTap(engine::ui::Widget* widget, std::function<void()> onTap) {
    widget->addTouchEventListener(
        [onTap = std::move(onTap)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // Other touch events, such as a cancelled touch, pass without a call.
            if (type == engine::ui::Widget::TouchEventType::ENDED) {
                onTap();
            }
        });
}

void callHolding(engine::Ref* owner, const std::function<void()>& callback) {
    const engine::RefPtr<engine::Ref> keep(owner);
    const std::function<void()> call = callback;
    if (call) {
        call();
    }
}

ZyButton* createBarButton(const char* image, float centreX, float side, float scale,
                          std::function<void()> onTap, engine::Sprite** picture) {
    ZyButton* button = ZyButton::create(engine::Size(side, side));
    engine::Sprite* icon = engine::Sprite::create(image);
    if (!button || !icon) {
        return nullptr;
    }
    icon->setScale(scale);
    icon->setPosition(side / 2, side / 2);
    button->addChild(icon);
    // A ZyButton is placed by its lower-left corner: a side of 88 centred at 60 starts at x = 16.
    button->setPosition(centreX - side / 2, 0);
    button->callbackTap = std::move(onTap);
    if (picture) {
        *picture = icon;
    }
    return button;
}

DimmedBox addDimmedBox(engine::Node* owner, const char* tapOutImage, const char* boxImage,
                       uint8_t dimOpacity, std::optional<float> boxCentreFromTop) {
    constexpr int DIM_LAYER_Z_ORDER = 0;
    constexpr int TAP_OUT_Z_ORDER = 0;
    constexpr int BACKGROUND_Z_ORDER = 1;
    const DesignLayout screen = measureDesignLayout();
    engine::LayerColor* dimLayer = engine::LayerColor::create(
        {0, 0, 0, dimOpacity}, screen.visibleSize.width, screen.visibleSize.height);
    engine::ui::Button* tapOutButton = engine::ui::Button::create(tapOutImage);
    engine::Sprite* backgroundSprite = engine::Sprite::create(boxImage);
    // Nothing has been added to the owner up to here, so a failure leaves it as it was.
    if (!dimLayer || !tapOutButton || !backgroundSprite) {
        return {};
    }
    dimLayer->setPosition(0, screen.bannerHeight);
    owner->addChild(dimLayer, DIM_LAYER_Z_ORDER);

    stretchOver(tapOutButton, engine::Rect(engine::Vec2(), screen.visibleSize));
    dimLayer->addChild(tapOutButton, TAP_OUT_Z_ORDER);

    backgroundSprite->setScale(screen.scale);
    // Distance from the top becomes height from the layer's lower edge: 500 units at a height
    // scale of 1 in an area 1136 high give y = 636.
    backgroundSprite->setPosition(
        screen.visibleSize.width / 2,
        boxCentreFromTop ? screen.visibleSize.height - *boxCentreFromTop * screen.designScale.height
                         : screen.visibleSize.height / 2);
    dimLayer->addChild(backgroundSprite, BACKGROUND_Z_ORDER);
    return {dimLayer, tapOutButton, backgroundSprite};
}
