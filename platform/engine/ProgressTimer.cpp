#include "platform/engine/ProgressTimer.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return sprite ? createNode<ProgressTimer>(sprite) : nullptr;
}

bool ProgressTimer::init(Sprite* image) {
    sprite = image;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(image->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float value) { percentage = std::clamp(value, 0.0f, 100.0f); }

void ProgressTimer::draw(Canvas&, const AffineTransform&, float) {}

}  // namespace engine
