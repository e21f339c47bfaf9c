#include "widgets/ZyLoadingIndicator.h"

#include "widgets/ZyLabel.h"

namespace {

constexpr const char* BLOCKER_IMAGE = "images/imgs/ZyLoadingIndicator/transparentPixel.png";
constexpr const char* BACKGROUND_IMAGE = "images/imgs/ZyLoadingIndicator/zyloadingindicatorBg.png";
constexpr const char* FRAME_PREFIX = "images/imgs/ZyLoadingIndicator/zyloadingindicator";
// The wheel fills the box.
constexpr float SPINNER_SCALE = 1;
constexpr int TITLE_Z_ORDER = 0;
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
    if (!initSpinner(scaleValue, {BLOCKER_IMAGE, BACKGROUND_IMAGE, FRAME_PREFIX}, SPINNER_SCALE)) {
        return false;
    }
    titleLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, TITLE_FONT_SIZE * scale,
                                 {TITLE_WIDTH * scale, 0}, engine::TextHAlignment::CENTER,
                                 engine::TextVAlignment::CENTER);
    if (!titleLabel) {
        return false;
    }
    titleLabel->setTextColor(TITLE_COLOR);
    titleLabel->enableWrap(false);
    titleLabel->setOverflow(engine::LabelOverflow::SHRINK);
    // Centred on the wheel, banner strip included, so that a banner does not push it out.
    titleLabel->setPosition(centre.x, centre.y - TITLE_DROP * scale);
    // Drawn last, over the wheel.
    addChild(titleLabel, TITLE_Z_ORDER);
    return true;
}

void ZyLoadingIndicator::updateTitle(const std::string& title) {
    if (isAnimating) {
        titleLabel->setString(title);
    }
}

void ZyLoadingIndicator::didStartAnimating() {
    titleLabel->setString("");
}
