/*
 * Draws one texture as a node that takes its size from it. Paths become textures through the
 * director's cache, and both setters end in the pointer overload, which keeps the held texture and
 * the content size in step. A failed path lookup returns before that overload, so the earlier
 * image stays.
 */
#include "platform/engine/Sprite.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"

namespace engine {

Sprite* Sprite::create(const std::string& path) { return createNode<Sprite>(path); }

Sprite* Sprite::create() { return createNode<Sprite>(); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return texture ? createNode<Sprite>(texture) : nullptr;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& path) {
    init();
    return setTexture(path);
}

bool Sprite::init(Texture2D* image) {
    init();
    setTexture(image);
    return true;
}

bool Sprite::setTexture(const std::string& path) {
    Texture2D* image = Director::getInstance()->getTextureCache()->addImage(path);
    if (!image) {
        return false;
    }
    setTexture(image);
    return true;
}

void Sprite::setTexture(Texture2D* image) {
    texture = image;
    // A null image shrinks the node to 0 x 0, and `draw` then skips it.
    setContentSize(image ? image->getContentSize() : Size());
}

const std::string& Sprite::getTexturePath() const {
    static const std::string none;
    return texture ? texture->getPath() : none;
}

void Sprite::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    if (!texture) {
        return;
    }
    // The 255 is a placeholder: the next line overwrites alpha with the opacity passed in.
    Color4F tint(Color4B(getColor(), 255));
    tint.a = displayedOpacity;
    canvas.drawImage(transform, *texture, {getContentSize(), flippedX, flippedY}, tint);
}

}  // namespace engine
