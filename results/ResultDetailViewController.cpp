/*
 * Shows one result group as a fixed header above a scrolling grid of its checks. init reads the
 * group's counts, builds the header and works out tile size, column count and gaps from the
 * table's size; the table's callbacks depend on those values and on deviceChecks. loadInterface
 * fills deviceChecks and reloads the table, which then asks this object for row count, row heights
 * and row contents. Table indices run upward from the bottom, so the callbacks reverse them to
 * keep the checks in list order from the top.
 */
#include "results/ResultDetailViewController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "widgets/DeviceCheckRowView.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

// Content band, in design units from the bottom of the screen; each y also rises by the share
// of the height beyond the design frame given beside it.
constexpr const char* PASSED_BADGE_IMAGE = "images/icos/ico_result_round_passed.png";
constexpr const char* FAILED_BADGE_IMAGE = "images/icos/ico_result_round_failed.png";
constexpr float CENTRE_X = 320;
constexpr float BADGE_Y = 973;
constexpr float NAME_Y = 870.2f;
constexpr float COUNT_Y = 811.8f;
// The header takes a larger share of the spare height than the grid: with 240 points to spare it
// rises 140 and the grid 40, which widens the space between them by 100.
constexpr float HEADER_EXTRA_SHARE = 7.0f / 12;
constexpr float NAME_FONT_SIZE = 48;
constexpr float COUNT_FONT_SIZE = 42;
constexpr float LABEL_WIDTH = 640;
constexpr engine::Color3B PASSED_COLOR{76, 190, 57};
constexpr engine::Color3B FAILED_COLOR{255, 0, 0};

// The grid and its frame.
constexpr const char* FRAME_IMAGE = "images/imgs/img_result_bound_groups.png";
constexpr float FRAME_Y = 460;
constexpr float TABLE_X = 18;
constexpr float TABLE_Y = 137;
constexpr float TABLE_WIDTH = 605;
constexpr float TABLE_HEIGHT = 645;
constexpr float GRID_EXTRA_SHARE = 1.0f / 6;
// A check tile's own size; the grid draws it at the tile scale.
constexpr float TILE_WIDTH = 206;
constexpr float TILE_HEIGHT = 232;
// The table's height holds this many rows of tiles and one more gap than rows.
constexpr int ROWS_IN_VIEW = 3;

constexpr int FRAME_Z_ORDER = 1;
constexpr int HEADER_Z_ORDER = 2;
constexpr int TABLE_Z_ORDER = 2;

}  // namespace

engine::Scene* ResultDetailViewController::createScene(ResultObject* group) {
    return makeScene<ResultDetailViewController>(group);
}

bool ResultDetailViewController::init(ResultObject* group) {
    if (!group || !BaseViewController::init(nullptr, true)) {
        return false;
    }
    resultObject = group;
    const DesignLayout layout = measureDesignLayout(nullptr, LayoutArea::FULL_SCREEN);
    scale = layout.scale;
    const auto scaled = [this](float units) { return units * scale; };
    const float extraHeight = layout.visibleSize.height - scaled(DESIGN_HEIGHT);
    // A group with no checks, 0 of 0, counts as passed and gets the green text and the passed
    // badge.
    const bool isAllPassed = group->passedCount >= group->totalCount;
    const engine::Color3B countColor = isAllPassed ? PASSED_COLOR : FAILED_COLOR;

    if (!topBar.init(this, layout, [this] { tapShare(); })) {
        return false;
    }
    badgeSprite = engine::Sprite::create(isAllPassed ? PASSED_BADGE_IMAGE : FAILED_BADGE_IMAGE);
    iconSprite = engine::Sprite::create(group->iconPath);
    nameLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, scaled(NAME_FONT_SIZE),
                                engine::Size(scaled(LABEL_WIDTH), 0),
                                engine::TextHAlignment::CENTER, countColor);
    countLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, scaled(COUNT_FONT_SIZE),
                                 engine::Size(scaled(LABEL_WIDTH), 0),
                                 engine::TextHAlignment::CENTER, countColor);
    engine::Sprite* frameSprite = engine::Sprite::create(FRAME_IMAGE);
    // The table gets this object as its data source before the grid is measured. A query at this
    // point finds no rows, because deviceChecks is still empty and columnCount starts at 3, so the
    // division is valid.
    tableView = engine::ui::TableView::create(
        this, engine::Size(scaled(TABLE_WIDTH), scaled(TABLE_HEIGHT)));
    // iconSprite is left out of the test because the screen works without it. The test comes
    // before the first addChild, so a failure attaches none of these nodes.
    if (!badgeSprite || !nameLabel || !countLabel || !frameSprite || !tableView) {
        return false;
    }

    const float headerExtra = extraHeight * HEADER_EXTRA_SHARE;
    badgeSprite->setScale(scale);
    badgeSprite->setPosition(scaled(CENTRE_X), scaled(BADGE_Y) + headerExtra);
    addChild(badgeSprite, HEADER_Z_ORDER);
    // A group without an icon shows its badge alone.
    if (iconSprite) {
        iconSprite->setScale(scale);
        iconSprite->setPosition(scaled(CENTRE_X), scaled(BADGE_Y) + headerExtra);
        addChild(iconSprite, HEADER_Z_ORDER);
    }
    nameLabel->setString(LanguageManager::getTranslation(group->key));
    nameLabel->setPosition(scaled(CENTRE_X), scaled(NAME_Y) + headerExtra);
    addChild(nameLabel, HEADER_Z_ORDER);
    countLabel->setString(formatText("%i/%i %s", group->passedCount, group->totalCount,
                                     LanguageManager::getTranslation("passed").c_str()));
    countLabel->setPosition(scaled(CENTRE_X), scaled(COUNT_Y) + headerExtra);
    addChild(countLabel, HEADER_Z_ORDER);

    const float gridExtra = extraHeight * GRID_EXTRA_SHARE;
    frameSprite->setScale(scale);
    frameSprite->setPosition(scaled(CENTRE_X), scaled(FRAME_Y) + gridExtra);
    addChild(frameSprite, FRAME_Z_ORDER);
    itemSize = engine::Size(scaled(TILE_WIDTH) * tileScale, scaled(TILE_HEIGHT) * tileScale);
    // The layout scale cancels out here: 605 / (206 * 0.85) is about 3.46, which gives 3 columns
    // on every screen. A tileScale of 1 would give 2. The lower bound of 1 keeps the divisor in
    // numberOfCellsInTableView from being zero.
    columnCount = std::max(1, static_cast<int>(std::floor(scaled(TABLE_WIDTH) / itemSize.width)));
    // At scale 1 a tile is 197.2 high, so the gap is (645 - 591.6) / 4 = 13.35. It turns negative
    // once tileScale exceeds about 0.926.
    const float gap = (scaled(TABLE_HEIGHT) - ROWS_IN_VIEW * itemSize.height) / (ROWS_IN_VIEW + 1);
    itemSpacing = engine::Size(gap, gap);
    tableView->setPosition(scaled(TABLE_X), scaled(TABLE_Y) + gridExtra);
    tableView->setBounceable(false);
    tableView->setDelegate(this);
    addChild(tableView, TABLE_Z_ORDER);
    return true;
}

void ResultDetailViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
}

void ResultDetailViewController::initInterface() {
    listenToTouches();
    loadInterface();
}

void ResultDetailViewController::loadInterface() {
    // Taken before the reload, because the table callbacks read deviceChecks and not the group.
    // The badge, name and count are set in init and do not change here.
    deviceChecks = resultObject->deviceChecks;
    // The table shows the top of the grid at its first reload and keeps its offset later.
    tableView->reloadData();
    updateContentLayers();
    updateBottomLayers();
}

// Each row carries one gap and the top row a second, so the grid has a gap at both ends. At scale
// 1 three rows take 210.55 + 210.55 + 223.9 = 645, exactly the table's height.
engine::Size ResultDetailViewController::tableCellSizeForIndex(engine::ui::TableView* table,
                                                               ssize_t index) {
    const bool isTopRow = index == numberOfCellsInTableView(table) - 1;
    const float gaps = isTopRow ? 2 : 1;
    return engine::Size(table->getViewSize().width, itemSize.height + gaps * itemSpacing.height);
}

// With seven checks in three columns, index 2 is the top row and starts at check 0, while index 0
// at the bottom starts at check 6 and hides its other two tiles.
engine::ui::TableViewCell* ResultDetailViewController::tableCellAtIndex(
    engine::ui::TableView* table, ssize_t index) {
    auto* row = dynamic_cast<DeviceCheckRowView*>(table->dequeueCell());
    if (!row) {
        // itemSize already includes both scales, so the row gets their product separately for
        // drawing the tiles.
        row = DeviceCheckRowView::create(columnCount, itemSize, itemSpacing, tileScale * scale);
        if (!row) {
            return nullptr;
        }
    }
    // Rows fill from the bottom, so the top row holds the first checks.
    const ssize_t firstCheck = (numberOfCellsInTableView(table) - 1 - index) * columnCount;
    for (int column = 0; column < columnCount; ++column) {
        DeviceCheckItemView* item = row->getDeviceCheckItemView(column);
        const ssize_t checkIndex = firstCheck + column;
        if (checkIndex >= static_cast<ssize_t>(deviceChecks.size())) {
            // Hidden rather than removed, since a reused row may need this tile again for a full
            // row.
            item->setVisible(false);
            continue;
        }
        item->setDeviceCheckObject(deviceChecks[static_cast<size_t>(checkIndex)]);
        item->setValid(true);
        // Undoes the hiding from an earlier use of the row as the partly filled one.
        item->setVisible(true);
    }
    return row;
}

// Rounds up so that a partial row counts: 7 checks give (7 + 2) / 3 = 3 rows, 6 give 2 and none
// give 0.
ssize_t ResultDetailViewController::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    const auto checks = static_cast<ssize_t>(deviceChecks.size());
    return (checks + columnCount - 1) / columnCount;
}

void ResultDetailViewController::tableCellTouched(engine::ui::TableView* /*table*/,
                                                  engine::ui::TableViewCell* /*cell*/,
                                                  engine::Vec2 /*pointInCell*/) {}

void ResultDetailViewController::tapBack() {
    ResultTopBar::tapBack();
}

void ResultDetailViewController::tapShare() {
    topBar.tapShare();
}
