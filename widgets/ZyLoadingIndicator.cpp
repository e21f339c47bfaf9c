#include "widgets/ZyLoadingIndicator.h"

#include "core/DesignLayout.h"
#include "widgets/SpinnerAnimation.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* BLOCKER_IMAGE = "images/imgs/ZyLoadingIndicator/transparentPixel.png";
constexpr const char* BACKGROUND_IMAGE = "images/imgs/ZyLoadingIndicator/zyloadingindicatorBg.png";
constexpr const char* FRAME_PREFIX = "images/imgs/ZyLoadingIndicator/zyloadingindicator";
constexpr const char* FIRST_FRAME = "images/imgs/ZyLoadingIndicator/zyloadingindicator01.png";
// All children share one z order, so they draw in the order they are added.
constexpr int CHILD_Z_ORDER = 0;
constexpr uint8_t BACKGROUND_OPACITY = 153;
// In design units of the layout scale.
constexpr float TITLE_FONT_SIZE = 35;
constexpr float TITLE_WIDTH = 105;
// The title sits this much below the wheel's centre, which looks centred for capitals.
constexpr float TITLE_DROP = 3.5f;
constexpr engine::Color4B TITLE_COLOR{255, 255, 255, 255};

}  // namespace

ZyLoadingIndicator* ZyLoadingIndicator::create(float scale) {
    return engine::createNode<ZyLoadingIndicator>(scale);
}

bool ZyLoadingIndicator::init(float scaleValue) {
    if (!Node::init()) {
        return false;
    }
    scale = scaleValue;
    spinnerAnimation = makeSpinnerAnimation(FRAME_PREFIX);
    touchBlocker = engine::ui::Button::create(BLOCKER_IMAGE);
    backgroundSprite = engine::Sprite::create(BACKGROUND_IMAGE);
    spinnerSprite = engine::Sprite::create(FIRST_FRAME);
    titleLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, TITLE_FONT_SIZE * scale,
                                 {TITLE_WIDTH * scale, 0}, engine::TextHAlignment::CENTER,
                                 engine::TextVAlignment::CENTER);
    if (!spinnerAnimation || !touchBlocker || !backgroundSprite || !spinnerSprite || !titleLabel) {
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

    spinnerSprite->setScale(scale);
    spinnerSprite->setPosition(centre);
    addChild(spinnerSprite, CHILD_Z_ORDER);

    titleLabel->setTextColor(TITLE_COLOR);
    titleLabel->enableWrap(false);
    titleLabel->setOverflow(engine::LabelOverflow::SHRINK);
    // Centred on the wheel, banner strip included, so that a banner does not push it out.
    titleLabel->setPosition(centre.x, centre.y - TITLE_DROP * scale);
    addChild(titleLabel, CHILD_Z_ORDER);

    setVisible(false);
    return true;
}

void ZyLoadingIndicator::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyLoadingIndicator::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void ZyLoadingIndicator::startAnimating(bool blockTouches) {
    if (isAnimating) {
        return;
    }
    isAnimating = true;
    touchBlocker->setVisible(blockTouches);
    setVisible(true);
    spinnerSprite->stopAllActions();
    spinnerSprite->runAction(spinnerAnimation.get());
    titleLabel->setString("");
}

void ZyLoadingIndicator::updateTitle(const std::string& title) {
    if (isAnimating) {
        titleLabel->setString(title);
    }
}

void ZyLoadingIndicator::stopAnimating() {
    if (!isAnimating) {
        return;
    }
    isAnimating = false;
    setVisible(false);
    spinnerSprite->stopAllActions();
}
