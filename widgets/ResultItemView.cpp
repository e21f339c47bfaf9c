/*
 * Builds one tile of a result group and fills it from a ResultObject. init creates every child
 * once and places it, leaving the ring, group icon and texts empty; setResultObject then sets
 * images, texts and colours on those same children, so a tile can be given another group at no
 * cost in new nodes. setValid changes opacity alone and is independent of the group shown. Both
 * setters use the children unchecked, so they need an init that returned true.
 */
#include "widgets/ResultItemView.h"

#include <cstdint>
#include <initializer_list>

#include "core/LanguageManager.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* RING_FAILED_IMAGE = "images/icos/ico_result_round_failed.png";
constexpr const char* RING_PASSED_IMAGE = "images/icos/ico_result_round_passed.png";
constexpr const char* DETAIL_ARROW_IMAGE = "images/icos/ico_result_detail.png";
constexpr const char* COUNT_FORMAT = "%i/%i";

constexpr engine::Color3B PASSED_COLOR{76, 190, 57};
constexpr engine::Color3B FAILED_COLOR{255, 0, 0};

// Design units; heights are measured down from the tile's top edge.
constexpr float ICON_X = 78;
constexpr float ICON_FROM_TOP = 67;
// Left edge shared by the name and count lines.
constexpr float TEXT_X = 149;
constexpr float FONT_SIZE = 32;
// A label's centre sits a tenth of its font size below its line.
constexpr float NAME_FROM_TOP = 46 + FONT_SIZE / 10;
constexpr float NAME_WIDTH = 135;
// The count's line lies 40 units under the name's; with the tenth of 32 added, the centres are
// 49.2 and 89.2 units below the top.
constexpr float COUNT_FROM_TOP = 86 + FONT_SIZE / 10;
constexpr float COUNT_WIDTH = 100;
constexpr float ARROW_X = 273;
constexpr float ARROW_FROM_TOP = 101;

constexpr uint8_t FULL_OPACITY = 255;
constexpr uint8_t DIMMED_OPACITY = 127;

}  // namespace

ResultItemView* ResultItemView::create(engine::Size itemSize, float scale) {
    return engine::createNode<ResultItemView>(itemSize, scale);
}

bool ResultItemView::init(engine::Size size, float factor) {
    if (!Sprite::init()) {
        return false;
    }
    itemSize = size;
    scale = factor;
    setContentSize(itemSize);

    ringIcon = engine::Sprite::create();
    groupIcon = engine::Sprite::create();
    nameLabel =
        createLineLabel(ZyLabel::FONT_TYPE_REGULAR, FONT_SIZE * scale, {NAME_WIDTH * scale, 0},
                        engine::TextHAlignment::LEFT, engine::Color3B::BLACK);
    countLabel =
        createLineLabel(ZyLabel::FONT_TYPE_BOLD, FONT_SIZE * scale, {COUNT_WIDTH * scale, 0},
                        engine::TextHAlignment::LEFT, engine::Color3B::BLACK);
    engine::Sprite* detailArrow = engine::Sprite::create(DETAIL_ARROW_IMAGE);
    // All children are checked before the first is added, so no null reaches the placing code
    // below.
    if (!ringIcon || !groupIcon || !nameLabel || !countLabel || !detailArrow) {
        return false;
    }

    // The y axis points up, so distances from the top are subtracted from the height. At scale 0.5
    // the icons' centre is at x 39 and 33.5 points below the top edge.
    const engine::Vec2 iconCentre(ICON_X * scale, itemSize.height - ICON_FROM_TOP * scale);
    // The group icon is added after the ring so that it is drawn inside it.
    for (engine::Sprite* sprite : {ringIcon, groupIcon}) {
        sprite->setScale(scale);
        sprite->setPosition(iconCentre);
        addChild(sprite);
    }
    nameLabel->setPosition(TEXT_X * scale, itemSize.height - NAME_FROM_TOP * scale);
    addChild(nameLabel);
    countLabel->setPosition(TEXT_X * scale, itemSize.height - COUNT_FROM_TOP * scale);
    addChild(countLabel);
    detailArrow->setScale(scale);
    detailArrow->setPosition(ARROW_X * scale, itemSize.height - ARROW_FROM_TOP * scale);
    addChild(detailArrow);
    return true;
}

void ResultItemView::onEnter() {
    Sprite::onEnter();
    isFirstEnter = false;
}

void ResultItemView::setResultObject(ResultObject* group) {
    if (!group) {
        return;
    }
    // The counts are read once here, so a group whose counts change later must be set again before
    // the tile shows them.
    resultObject = group;
    const int passed = group->passedCount;
    const int total = group->totalCount;
    // Equal counts pass, and so does an empty group: 0 of 0 is drawn green as "0/0", while 7 of 9
    // is red.
    const bool isFailed = passed < total;
    const engine::Color4B verdictColor(isFailed ? FAILED_COLOR : PASSED_COLOR, 255);

    showImageOrHide(ringIcon, isFailed ? RING_FAILED_IMAGE : RING_PASSED_IMAGE);
    showImageOrHide(groupIcon, group->iconPath);
    // The label keeps the size it was made with and shrinks every new text from it.
    nameLabel->setString(LanguageManager::getTranslation(group->key));
    nameLabel->setTextColor(verdictColor);
    countLabel->setString(formatText(COUNT_FORMAT, passed, total));
    countLabel->setTextColor(verdictColor);
}

void ResultItemView::setValid(bool valid) {
    isValidItem = valid;
    const uint8_t alpha = valid ? FULL_OPACITY : DIMMED_OPACITY;
    // The list type is spelled out because sprites and labels have different pointer types. The
    // arrow is known only inside init, which is why it stays at full opacity.
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{ringIcon, groupIcon, nameLabel, countLabel}) {
        node->setOpacity(alpha);
    }
}
