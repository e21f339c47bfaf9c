/*
 * Builds a check tile once and then only changes what its parts show. init makes six parts, places
 * each by its distance from the top edge and adds them as children, with the badge, spinner and
 * countdown hidden. setDeviceCheckObject then fills in icon, badge and title, while setValid and
 * setInProgress both write the opacity of those same three parts, so the later call decides how
 * dim the tile looks. The raw child pointers are usable only after init has succeeded.
 */
#include "widgets/DeviceCheckItemView.h"

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "widgets/SpinnerAnimation.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* FAILED_IMAGE = "images/icos/ico_check_failed.png";
constexpr const char* PASSED_IMAGE = "images/icos/ico_check_passed.png";
constexpr const char* WARNING_IMAGE = "images/icos/ico_check_warning.png";
// The loading indicator's wheel in dark dots, which show on the white tile.
constexpr const char* SPINNER_FRAME_PREFIX =
    "images/imgs/ZyLoadingIndicator/zyloadingindicatorDark";
constexpr const char* SPINNER_FIRST_FRAME =
    "images/imgs/ZyLoadingIndicator/zyloadingindicatorDark01.png";

// Design units, measured down from the tile's top edge unless they are x positions.
constexpr float ICON_SCALE = 1.5f;
constexpr float ICON_FROM_TOP = 103;
constexpr float STATUS_X = 149;
// Together with STATUS_X this gives the badge's centre: at scale 2 it lies 298 points from the
// left edge and 96 below the top.
constexpr float STATUS_FROM_TOP = 48;
constexpr float TITLE_FONT_SIZE = 26;
// The title's centre sits a tenth of its font size below its line.
constexpr float TITLE_FROM_TOP = 211 + TITLE_FONT_SIZE / 10;
constexpr float SPINNER_SCALE = 0.9f;
constexpr float COUNTDOWN_FONT_SIZE = 72;
constexpr float COUNTDOWN_BELOW_ICON = COUNTDOWN_FONT_SIZE / 10;

constexpr uint8_t FULL_OPACITY = 255;
// Half of 255, rounded down.
constexpr uint8_t DIMMED_OPACITY = 127;

}  // namespace

DeviceCheckItemView* DeviceCheckItemView::create(engine::Size itemSize, float scale) {
    return engine::createNode<DeviceCheckItemView>(itemSize, scale);
}

bool DeviceCheckItemView::init(engine::Size size, float factor) {
    if (!Sprite::init()) {
        return false;
    }
    itemSize = size;
    scale = factor;
    setContentSize(itemSize);

    icon = engine::Sprite::create();
    statusIcon = engine::Sprite::create(FAILED_IMAGE);
    titleLabel =
        createLineLabel(ZyLabel::FONT_TYPE_REGULAR, TITLE_FONT_SIZE * scale, {itemSize.width, 0},
                        engine::TextHAlignment::CENTER, engine::Color3B::BLACK);
    // The action belongs to no node until it runs, so the tile's own reference keeps it alive
    // between runs.
    spinnerAnimation = makeSpinnerAnimation(SPINNER_FRAME_PREFIX);
    spinnerSprite = engine::Sprite::create(SPINNER_FIRST_FRAME);
    countdownLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, COUNTDOWN_FONT_SIZE * scale, {},
                                     engine::TextHAlignment::CENTER, engine::Color3B::BLACK);
    // One check covers every part before the first one is used, so the layout below needs no null
    // tests.
    if (!icon || !statusIcon || !titleLabel || !spinnerAnimation || !spinnerSprite ||
        !countdownLabel) {
        return false;
    }

    // y grows upwards, so distances from the top are subtracted from the height. With a height of
    // 300 and scale 1, the icon's centre is at y 197.
    const engine::Vec2 iconCentre(itemSize.width / 2, itemSize.height - ICON_FROM_TOP * scale);
    icon->setScale(ICON_SCALE * scale);
    icon->setPosition(iconCentre);
    addChild(icon);

    statusIcon->setScale(scale);
    statusIcon->setPosition(STATUS_X * scale, itemSize.height - STATUS_FROM_TOP * scale);
    statusIcon->setVisible(false);
    addChild(statusIcon);

    titleLabel->setPosition(itemSize.width / 2, itemSize.height - TITLE_FROM_TOP * scale);
    addChild(titleLabel);

    spinnerSprite->setScale(SPINNER_SCALE * scale);
    spinnerSprite->setPosition(iconCentre);
    spinnerSprite->setVisible(false);
    addChild(spinnerSprite);

    // The text is centred 7.2 design units below the icon's centre, a tenth of its font size.
    countdownLabel->setPosition(iconCentre.x, iconCentre.y - COUNTDOWN_BELOW_ICON * scale);
    countdownLabel->setVisible(false);
    addChild(countdownLabel);
    return true;
}

void DeviceCheckItemView::onEnter() {
    Sprite::onEnter();
    isFirstEnter = false;
}

void DeviceCheckItemView::setDeviceCheckObject(DeviceCheckObject* check) {
    if (!check) {
        return;
    }
    deviceCheckObject = check;
    showImageOrHide(icon, DataManager::getDeviceCheckIconFilePath(check));

    // Shown first and hidden again only in the last branch, so a tile reused after a check without
    // a result gets its badge back.
    statusIcon->setVisible(true);
    // Tested before the state, so an unsupported check shows the warning even if its state is
    // passed or failed.
    if (check->isNotSupported) {
        statusIcon->setTexture(WARNING_IMAGE);
    } else if (check->state == DEVICE_CHECK_STATE_SKIPPED ||
               check->state == DEVICE_CHECK_STATE_FAILED) {
        statusIcon->setTexture(FAILED_IMAGE);
    } else if (check->state == DEVICE_CHECK_STATE_PASSED) {
        statusIcon->setTexture(PASSED_IMAGE);
    } else {
        // Any other state has no result to show yet.
        statusIcon->setVisible(false);
    }

    // The label keeps the size it was made with and shrinks every new text from it.
    titleLabel->setString(LanguageManager::getTranslation(check->title));
}

void DeviceCheckItemView::setValid(bool valid) {
    isValidItem = valid;
    setTileOpacity(valid ? FULL_OPACITY : DIMMED_OPACITY);
}

void DeviceCheckItemView::setInProgress(bool inProgress) {
    // Stopping comes first in both directions: the same action object is run each time, so it must
    // have left the sprite before it is started again.
    spinnerSprite->stopAllActions();
    countdownLabel->setVisible(inProgress);
    spinnerSprite->setVisible(inProgress);
    if (!inProgress) {
        return;
    }
    // The valid flag is left as it is; only the dimming is lifted, until the next setValid sets
    // the opacity anew.
    setTileOpacity(FULL_OPACITY);
    spinnerSprite->runAction(spinnerAnimation.get());
}

void DeviceCheckItemView::setLblCountdown(const std::string& text) {
    countdownLabel->setString(text);
}

void DeviceCheckItemView::setTileOpacity(uint8_t alpha) {
    icon->setOpacity(alpha);
    statusIcon->setOpacity(alpha);
    titleLabel->setOpacity(alpha);
}
