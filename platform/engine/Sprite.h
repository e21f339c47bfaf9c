#pragma once

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"

namespace engine {

// An image; its content size is the image's. Anchor at its centre.
class Sprite : public Node {
public:
    // Null when the image is missing.
    static Sprite* create(const std::string& path);
    // A sprite without an image, for one set later.
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture);
    bool init() override;
    bool init(const std::string& path);
    bool init(Texture2D* texture);

    // A missing image leaves the sprite as it was and gives false.
    bool setTexture(const std::string& path);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture.get(); }
    const std::string& getTexturePath() const;
    void setFlippedX(bool flipped) { flippedX = flipped; }
    bool isFlippedX() const { return flippedX; }
    void setFlippedY(bool flipped) { flippedY = flipped; }
    bool isFlippedY() const { return flippedY; }

    void draw(Canvas& canvas, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Texture2D> texture;
    bool flippedX = false;
    bool flippedY = false;
};

}  // namespace engine
