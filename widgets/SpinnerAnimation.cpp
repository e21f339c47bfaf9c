/*
 * Turns twelve numbered image files into one endless flip-book action, loading them through the
 * shared texture cache and giving null as soon as one fails.
 */
#include "widgets/SpinnerAnimation.h"

#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"

namespace {

constexpr int FRAME_COUNT = 12;
constexpr float SECONDS_PER_FRAME = 1.0f / 24;

std::string framePath(const std::string& framePrefix, int frame) {
    // Pads frames below 10 with a zero, so frame 7 ends in "07.png" and frame 12 in "12.png".
    return framePrefix + (frame < 10 ? "0" : "") + std::to_string(frame) + ".png";
}

}  // namespace

engine::RefPtr<engine::Action> makeSpinnerAnimation(const std::string& framePrefix) {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    std::vector<engine::RefPtr<engine::Texture2D>> frames;
    for (int frame = 1; frame <= FRAME_COUNT; ++frame) {
        engine::Texture2D* texture = cache->addImage(framePath(framePrefix, frame));
        if (!texture) {
            return nullptr;
        }
        // The list holds a reference to each texture until the animation is made.
        frames.emplace_back(texture);
    }
    engine::Animation* animation = engine::Animation::create(frames, SECONDS_PER_FRAME);
    engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr;
    return animate ? engine::RepeatForever::create(animate) : nullptr;
}
