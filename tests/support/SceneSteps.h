#pragma once

#include <string_view>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"

namespace test {

// The finger that `touch` and `tap` put down.
inline constexpr int TOUCH_ID = 1;
// A frame at the engine's usual rate, by which `stepUntil` and `stepFor` step.
inline constexpr float FRAME = 1.0f / 60;

// One frame of `seconds` on the director's clock.
void step(float seconds);
// Frames of 1/100 s for `seconds`, so that times land on whole frames.
void runFor(float seconds);
// The director's clock, in seconds.
double now();
// Whole frames until the director's clock reaches `time`, in seconds since its reset.
void stepUntil(double time);
// Whole frames for that many seconds of the director's clock.
void stepFor(double seconds);

// A finger put down at `down` and lifted at `up`, in world points; it moves only if they differ.
void touch(engine::Vec2 down, engine::Vec2 up);
void tap(engine::Vec2 point);
// The world point of a node's anchor: the centre of sprites, labels and buttons.
engine::Vec2 worldCentre(const engine::Node* node);
// The world point of the middle of a node's content, wherever its anchor lies.
engine::Vec2 contentCentre(const engine::Node* node);
// A tap on the middle of the node's content, which hits a tap area of any anchor.
void tapNode(const engine::Node* node);

// The first node of that type under `root`, depth first, `root` included; null if none.
template <typename T>
T* findIn(engine::Node* root) {
    return static_cast<T*>(
        root->findNode([](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; }));
}
// The first sprite under `root`, `root` included, whose image path contains `image`; or null.
engine::Sprite* findSprite(engine::Node* root, std::string_view image);
// The first label under `root` that shows exactly `text`, or null.
engine::Label* findLabel(engine::Node* root, std::string_view text);
// The first label under `root` that shows exactly `text` and is on stage, or null.
engine::Label* findShownLabel(engine::Node* root, std::string_view text);

}  // namespace test
