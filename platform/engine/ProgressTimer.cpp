#include "platform/engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/Canvas.h"

namespace engine {
namespace {

// The sector a radial timer shows: from twelve o'clock, clockwise unless reversed, out to
// a reach beyond the corners of the content rectangle. Chords of at most 45 degrees at that
// reach still pass outside the rectangle.
std::vector<Vec2> sectorOf(Size size, float fraction, bool isReversed) {
    constexpr float LARGEST_STEP_DEGREES = 45;
    const Vec2 center(size.width / 2, size.height / 2);
    const float reach = size.width + size.height;
    const float sweep = fraction * 360;
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / LARGEST_STEP_DEGREES)));
    std::vector<Vec2> points{center};
    for (int step = 0; step <= steps; ++step) {
        const float degrees = 90 + (isReversed ? sweep : -sweep) * static_cast<float>(step) /
                                       static_cast<float>(steps);
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        points.emplace_back(center.x + reach * std::cos(radians),
                            center.y + reach * std::sin(radians));
    }
    return points;
}

}  // namespace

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

void ProgressTimer::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    Texture2D* image = sprite->getTexture();
    if (!image || percentage <= 0) {
        return;
    }
    const Size size = getContentSize();
    const float fraction = percentage / 100;
    if (type == Type::BAR) {
        // A bar fills from the left, or from the right when reversed.
        const float filled = size.width * fraction;
        canvas.pushClipRect(transform,
                            {reverseDirection ? size.width - filled : 0, 0, filled, size.height});
    } else {
        canvas.pushClip(transform, sectorOf(size, fraction, reverseDirection));
    }
    Color4F tint(Color4B(sprite->getColor(), 255));
    tint.a = displayedOpacity * static_cast<float>(sprite->getOpacity()) / 255;
    canvas.drawImage(transform, *image, {size, sprite->isFlippedX(), sprite->isFlippedY()}, tint);
    canvas.popClip();
}

}  // namespace engine
