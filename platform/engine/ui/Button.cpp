/*
 * Shows a button through one child sprite whose texture is swapped when the widget's state
 * changes. Setup needs the normal image, which also fixes the button's size; the other two may
 * stay null, and the state change then passes over them.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"

namespace engine::ui {
namespace {

// Behind every child a caller adds.
constexpr int IMAGE_Z_ORDER = -1;

}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    return createNode<Button>(normalImage, pressedImage, disabledImage);
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    normalTexture = cache->addImage(normalImage);
    if (!normalTexture || !Widget::init()) {
        return false;
    }
    pressedTexture = cache->addImage(pressedImage);
    disabledTexture = cache->addImage(disabledImage);
    imageSprite = Sprite::createWithTexture(normalTexture.get());
    if (!imageSprite) {
        return false;
    }
    const Size size = normalTexture->getContentSize();
    setContentSize(size);
    // The sprite is anchored at its centre, so a 100 x 40 image placed at (50, 20) covers the
    // button exactly.
    imageSprite->setPosition(size.width / 2, size.height / 2);
    addChild(imageSprite, IMAGE_Z_ORDER);
    return true;
}

void Button::onStateChanged() {
    Texture2D* shown = normalTexture.get();
    // Disabled is tested first and so outranks highlighted when both hold.
    if (!isEnabled() && disabledTexture) {
        shown = disabledTexture.get();
    } else if (isHighlighted() && pressedTexture) {
        shown = pressedTexture.get();
    }
    // The sprite takes on the shown image's size and stays centred, while the button's own content
    // size does not change.
    imageSprite->setTexture(shown);
}

}  // namespace engine::ui
