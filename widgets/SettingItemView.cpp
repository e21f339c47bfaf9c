/*
 * Builds one settings row as a table cell: a coloured background with an icon and a bold title on
 * it. init makes and places the parts once, and setSettingObject later swaps the icon and title
 * for those of the given setting. Highlighting recolours the background, whose area also serves as
 * the hit test.
 */
#include "widgets/SettingItemView.h"

#include <algorithm>

#include "core/LanguageManager.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr engine::Color3B BACKGROUND_COLOR{241, 242, 246};
constexpr engine::Color3B HIGHLIGHTED_COLOR{226, 227, 231};
constexpr engine::Color3B TEXT_COLOR{81, 78, 75};

// Design units times the smaller scale; heights are measured from the row's middle.
constexpr float ICON_X = 62;
constexpr float TITLE_X = 116;
constexpr float TITLE_FONT_SIZE = 25;
constexpr float TITLE_WIDTH = 260;
// The title's centre sits a tenth of its font size below the middle.
constexpr float TITLE_BELOW_MIDDLE = TITLE_FONT_SIZE / 10;

}  // namespace

SettingItemView* SettingItemView::create(engine::Size rowSize, engine::Size scaleSize) {
    return engine::createNode<SettingItemView>(rowSize, scaleSize);
}

bool SettingItemView::init(engine::Size size, engine::Size scales) {
    if (!TableViewCell::init()) {
        return false;
    }
    rowSize = size;
    scaleSize = scales;
    // One factor for both axes keeps the icon and text from being stretched; scales of 1.5 and 1.2
    // give 1.2. The row size is used as given, without this factor.
    const float scale = std::min(scaleSize.width, scaleSize.height);

    rowBackground =
        engine::LayerColor::create({BACKGROUND_COLOR, 255}, rowSize.width, rowSize.height);
    icon = engine::Sprite::create();
    titleLabel =
        createLineLabel(ZyLabel::FONT_TYPE_REGULAR, TITLE_FONT_SIZE * scale,
                        {TITLE_WIDTH * scale, 0}, engine::TextHAlignment::LEFT, TEXT_COLOR);
    if (!rowBackground || !icon || !titleLabel) {
        return false;
    }

    rowBackground->setPosition(0, 0);
    // Added first so that the icon and title are drawn over it.
    addChild(rowBackground);
    icon->setScale(scale);
    icon->setPosition(ICON_X * scale, rowSize.height / 2);
    addChild(icon);
    titleLabel->enableBold();
    // The y axis points up, so lowering the title means subtracting: in a row 80 points high at
    // scale 2 its centre is at 40 - 5 = 35.
    titleLabel->setPosition(TITLE_X * scale, rowSize.height / 2 - TITLE_BELOW_MIDDLE * scale);
    addChild(titleLabel);
    return true;
}

void SettingItemView::onEnter() {
    TableViewCell::onEnter();
    isFirstEnter = false;
}

void SettingItemView::setSettingObject(SettingObject* row) {
    if (!row) {
        return;
    }
    settingObject = row;
    showImageOrHide(icon, row->iconPath);
    // The label keeps the size it was made with and shrinks every new text from it.
    titleLabel->setString(LanguageManager::getTranslation(row->key));
}

void SettingItemView::setHighlighted(bool highlighted) {
    rowBackground->setColor(highlighted ? HIGHLIGHTED_COLOR : BACKGROUND_COLOR);
}

bool SettingItemView::isOnBackground(engine::Vec2 pointInCell) const {
    // The rectangle starts at the cell's origin because init puts the background at 0, 0; moving
    // the background would need the same shift here. The point must be in the cell's own
    // coordinates.
    return engine::Rect(engine::Vec2(), rowBackground->getContentSize()).containsPoint(pointInCell);
}
