/*
 * Drives the engine by hand: steps advance the director's clock, touches go straight to its event
 * dispatcher, and searches walk a node tree. Touches run no frame themselves, so work that waits
 * for one needs a step afterwards. Nothing is kept here between calls.
 */
#include "tests/support/SceneSteps.h"

#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"

namespace test {

void step(float seconds) {
    engine::Director::getInstance()->step(seconds);
}

void runFor(float seconds) {
    constexpr int FRAMES_PER_SECOND = 100;
    // Rounds to the nearest frame: 0.25 s gives 25, but 0.004 s gives 0.9, cut to no frame.
    const int frames = static_cast<int>(seconds * FRAMES_PER_SECOND + 0.5f);
    for (int frame = 0; frame < frames; ++frame) {
        step(1.0f / FRAMES_PER_SECOND);
    }
}

double now() {
    return engine::Director::getInstance()->getTotalTime();
}

void stepUntil(double time) {
    // The half frame stops clock rounding from adding a frame; a target of 0.04 from 0 ends after
    // two frames, near 0.033.
    while (now() + FRAME / 2 < time) {
        step(FRAME);
    }
}

void stepFor(double seconds) {
    // Counts from the time actually reached, so 0.04 twice runs four frames where 0.08 once runs
    // five.
    stepUntil(now() + seconds);
}

void touch(engine::Vec2 down, engine::Vec2 up) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, down);
    if (up != down) {
        dispatcher->injectTouch(engine::TouchPhase::MOVED, TOUCH_ID, up);
    }
    dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, up);
}

void tap(engine::Vec2 point) {
    touch(point, point);
}

engine::Vec2 worldCentre(const engine::Node* node) {
    return node->convertToWorldSpaceAR(engine::Vec2());
}

engine::Vec2 contentCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void tapNode(const engine::Node* node) {
    tap(contentCentre(node));
}

engine::Sprite* findSprite(engine::Node* root, std::string_view image) {
    // The cast is sound because the predicate accepts sprites only.
    return static_cast<engine::Sprite*>(root->findNode([image](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexturePath().find(image) != std::string::npos;
    }));
}

engine::Label* findLabel(engine::Node* root, std::string_view text) {
    return static_cast<engine::Label*>(root->findNode([text](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label && label->getString() == text;
    }));
}

engine::Label* findShownLabel(engine::Node* root, std::string_view text) {
    return static_cast<engine::Label*>(root->findNode([text](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        // A hidden label with the same text doesn't end the search.
        return label && label->getString() == text && label->isVisibleOnStage();
    }));
}

}  // namespace test
