#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"

namespace engine {

// Shows the part of a sprite that a percentage gives: a sweep around the centre
// (radial) or a bar.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setType(Type value) { type = value; }
    Type getType() const { return type; }
    void setReverseDirection(bool reverse) { reverseDirection = reverse; }
    bool isReverseDirection() const { return reverseDirection; }
    // 0 to 100.
    void setPercentage(float value);
    float getPercentage() const { return percentage; }
    Sprite* getSprite() const { return sprite.get(); }

    void draw(Canvas& canvas, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Sprite> sprite;
    Type type = Type::RADIAL;
    bool reverseDirection = false;
    float percentage = 0;
};

}  // namespace engine
