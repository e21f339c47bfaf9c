#include "widgets/ZyActivityIndicator.h"

#include "core/DesignLayout.h"
#include "widgets/SpinnerAnimation.h"
#include "widgets/ViewParts.h"

namespace {

constexpr const char* BLOCKER_IMAGE = "images/imgs/ZyActivityIndicator/transparentPixel.png";
constexpr const char* BACKGROUND_IMAGE =
    "images/imgs/ZyActivityIndicator/zyactivityindicatorBg.png";
constexpr const char* FRAME_PREFIX = "images/imgs/ZyActivityIndicator/zyactivityindicator";
constexpr const char* FIRST_FRAME = "images/imgs/ZyActivityIndicator/zyactivityindicator01.png";
// All children share one z order, so they draw in the order they are added.
constexpr int CHILD_Z_ORDER = 0;
constexpr uint8_t BACKGROUND_OPACITY = 153;
// Of the layout scale.
constexpr float SPINNER_SCALE = 0.4f;

}  // namespace

ZyActivityIndicator* ZyActivityIndicator::create(float scale) {
    return engine::createNode<ZyActivityIndicator>(scale);
}

bool ZyActivityIndicator::init(float scaleValue) {
    if (!Node::init()) {
        return false;
    }
    scale = scaleValue;
    spinnerAnimation = makeSpinnerAnimation(FRAME_PREFIX);
    touchBlocker = engine::ui::Button::create(BLOCKER_IMAGE);
    backgroundSprite = engine::Sprite::create(BACKGROUND_IMAGE);
    spinnerSprite = engine::Sprite::create(FIRST_FRAME);
    if (!spinnerAnimation || !touchBlocker || !backgroundSprite || !spinnerSprite) {
        return false;
    }
    const DesignLayout screen = measureDesignLayout();
    // The area above the banner strip, whose centre the parts share.
    const engine::Rect area(engine::Vec2(0, screen.bannerHeight), screen.visibleSize);
    const engine::Vec2 centre(area.getMidX(), area.getMidY());

    stretchOver(touchBlocker, area);
    addChild(touchBlocker, CHILD_Z_ORDER);

    backgroundSprite->setScale(scale);
    backgroundSprite->setOpacity(BACKGROUND_OPACITY);
    backgroundSprite->setPosition(centre);
    addChild(backgroundSprite, CHILD_Z_ORDER);

    spinnerSprite->setScale(SPINNER_SCALE * scale);
    spinnerSprite->setPosition(centre);
    addChild(spinnerSprite, CHILD_Z_ORDER);

    setVisible(false);
    return true;
}

void ZyActivityIndicator::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyActivityIndicator::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void ZyActivityIndicator::startAnimating(bool blockTouches) {
    if (isAnimating) {
        return;
    }
    isAnimating = true;
    touchBlocker->setVisible(blockTouches);
    setVisible(true);
    spinnerSprite->stopAllActions();
    spinnerSprite->runAction(spinnerAnimation.get());
}

void ZyActivityIndicator::stopAnimating() {
    if (!isAnimating) {
        return;
    }
    isAnimating = false;
    setVisible(false);
    spinnerSprite->stopAllActions();
}
