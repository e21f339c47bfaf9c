#include "widgets/ZyActivityIndicator.h"

#include "native/NativeUtils.h"
#include "widgets/SpinnerAnimation.h"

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
    const engine::Size visibleSize = NativeUtils::getVisibleSize(nullptr, false);
    const float bannerHeight = NativeUtils::getBannerHeight(nullptr);
    const engine::Vec2 centre(visibleSize.width / 2, bannerHeight + visibleSize.height / 2);

    const engine::Size blockerSize = touchBlocker->getContentSize();
    touchBlocker->setScale(visibleSize.width / blockerSize.width,
                           visibleSize.height / blockerSize.height);
    touchBlocker->setPosition(centre);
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
