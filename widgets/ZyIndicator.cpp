/*
 * Prepares a frame animation and its sprite once in init, then shows and runs them or hides and
 * stops them together, with isAnimating turning repeated calls into no-ops.
 */
#include "widgets/ZyIndicator.h"

#include "widgets/SpinnerAnimation.h"

namespace {

constexpr const char* FRAME_PREFIX = "images/imgs/ZyIndicator/zyindicator";
constexpr const char* FIRST_FRAME = "images/imgs/ZyIndicator/zyindicator01.png";
constexpr int SPINNER_Z_ORDER = 0;

}  // namespace

ZyIndicator* ZyIndicator::create(engine::Size size) {
    return engine::createNode<ZyIndicator>(size);
}

bool ZyIndicator::init(engine::Size size) {
    if (!Node::init()) {
        return false;
    }
    spinnerAnimation = makeSpinnerAnimation(FRAME_PREFIX);
    spinnerSprite = engine::Sprite::create(FIRST_FRAME);
    if (!spinnerAnimation || !spinnerSprite) {
        return false;
    }
    // The one factor serves both axes, so the frame keeps its proportions: a width of 50 with a
    // 100-wide frame gives 0.5.
    spinnerSprite->setScale(size.width / spinnerSprite->getContentSize().width);
    addChild(spinnerSprite, SPINNER_Z_ORDER);
    setVisible(false);
    return true;
}

void ZyIndicator::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyIndicator::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void ZyIndicator::startAnimating() {
    if (isAnimating) {
        return;
    }
    isAnimating = true;
    setVisible(true);
    spinnerSprite->stopAllActions();
    // The RefPtr keeps the action alive after stopAllActions, so the same one runs again at the
    // next start.
    spinnerSprite->runAction(spinnerAnimation.get());
}

void ZyIndicator::stopAnimating() {
    if (!isAnimating) {
        return;
    }
    isAnimating = false;
    setVisible(false);
    spinnerSprite->stopAllActions();
}
