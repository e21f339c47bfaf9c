/*
 * Runs a busy wheel over the screen, switched by a single running flag. A derived spinner calls
 * initSpinner once with its images, which builds the blocker, box and wheel and leaves the node
 * hidden. startAnimating and stopAnimating then flip the flag, the node's visibility and the
 * wheel's action together.
 */
#include "widgets/FullScreenSpinner.h"

#include <string>

#include "core/DesignLayout.h"
#include "widgets/SpinnerAnimation.h"
#include "widgets/ViewParts.h"

namespace {

// All children share one z order, so they draw in the order they are added.
constexpr int CHILD_Z_ORDER = 0;
// 60 percent of full opacity.
constexpr uint8_t BACKGROUND_OPACITY = 153;

}  // namespace

void FullScreenSpinner::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void FullScreenSpinner::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void FullScreenSpinner::startAnimating(bool blockTouches) {
    if (isAnimating) {
        return;
    }
    isAnimating = true;
    touchBlocker->setVisible(blockTouches);
    setVisible(true);
    // The held action is reused for every start, so the sprite must be free of it first.
    spinnerSprite->stopAllActions();
    spinnerSprite->runAction(spinnerAnimation.get());
    // Called last, so an override finds the node visible and the wheel already started.
    didStartAnimating();
}

void FullScreenSpinner::stopAnimating() {
    if (!isAnimating) {
        return;
    }
    isAnimating = false;
    setVisible(false);
    spinnerSprite->stopAllActions();
}

bool FullScreenSpinner::initSpinner(float scaleValue, const Images& images, float wheelScale) {
    if (!Node::init()) {
        return false;
    }
    scale = scaleValue;
    spinnerAnimation = makeSpinnerAnimation(images.framePrefix);
    touchBlocker = engine::ui::Button::create(images.blocker);
    backgroundSprite = engine::Sprite::create(images.background);
    // The wheel shows its first frame until the action runs.
    spinnerSprite = engine::Sprite::create(std::string(images.framePrefix) + "01.png");
    if (!spinnerAnimation || !touchBlocker || !backgroundSprite || !spinnerSprite) {
        return false;
    }
    const DesignLayout screen = measureDesignLayout();
    // The area above the banner strip, whose centre the parts share.
    const engine::Rect area(engine::Vec2(0, screen.bannerHeight), screen.visibleSize);
    centre = engine::Vec2(area.getMidX(), area.getMidY());

    // Added before the box and the wheel, so both draw above it.
    stretchOver(touchBlocker, area);
    addChild(touchBlocker, CHILD_Z_ORDER);

    backgroundSprite->setScale(scale);
    backgroundSprite->setOpacity(BACKGROUND_OPACITY);
    backgroundSprite->setPosition(centre);
    addChild(backgroundSprite, CHILD_Z_ORDER);

    spinnerSprite->setScale(wheelScale * scale);
    spinnerSprite->setPosition(centre);
    addChild(spinnerSprite, CHILD_Z_ORDER);

    setVisible(false);
    return true;
}
