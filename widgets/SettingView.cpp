/*
 * Builds a hidden menu and slides it in and out. init makes a dim layer over the visible area and
 * a panel parked just left of it, then puts the logo, the labels and a table into the panel;
 * entering the scene copies the settings rows and reloads that table. The table asks this view for
 * cell sizes and cells, and its index 0 is the last setting, so indexes are turned round against
 * the list. show and hide run matching actions on the dim layer and the panel; visibility records
 * whether the menu is open, and a tagged action marks the closing phase.
 */
#include "widgets/SettingView.h"

#include <algorithm>

#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "core/VersionManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* TRANSPARENT_IMAGE = "images/imgs/img_pixel_transparent.png";
constexpr const char* LOGO_IMAGE = "images/icos/ico_logo_small.png";
constexpr const char* VERSION_FORMAT = "%s: %s";
constexpr const char* VERSION_KEY = "version";

constexpr engine::Color4B DIM_COLOR{0, 0, 0, 127};
constexpr uint8_t DIM_OPACITY = 127;
constexpr engine::Color4B PANEL_COLOR{255, 255, 255, 255};
constexpr engine::Color4B RULE_COLOR{0, 0, 0, 255};
constexpr engine::Color3B TEXT_COLOR{81, 78, 75};
// Shared by the fade, the slide and the delay before hiding, so that the menu vanishes just as the
// panel has left; a shorter delay would cut the slide off.
constexpr float SLIDE_SECONDS = 0.15f;
constexpr int PANEL_Z_ORDER = 1;
// Tags the delayed hide, so that a menu that is closing is not closed again.
constexpr int CLOSING_ACTION_TAG = 1;

// Panel band, in design units times the x or y scale, measured down from the panel's top edge.
constexpr float LOGO_X = 80;
constexpr float LOGO_FROM_TOP = 80;
constexpr float TEXT_X = 151;
constexpr float TEXT_WIDTH = 230;
constexpr float NAME_FONT_SIZE = 25;
// A label's centre sits a tenth of its font size below its line.
constexpr float NAME_FROM_TOP = 56 + NAME_FONT_SIZE / 10;
constexpr float VERSION_FONT_SIZE = 23;
constexpr float VERSION_FROM_TOP = 96 + VERSION_FONT_SIZE / 10;
constexpr float RULE_X = 30;
constexpr float RULE_FROM_TOP = 158;
constexpr float RULE_WIDTH = 340;
constexpr float RULE_HEIGHT = 1;

// Table band: the table fills the panel between the rule and its lower margin.
constexpr float TABLE_MARGIN = 24;
constexpr float ROW_GAP = 2;
constexpr float ROW_HEIGHT = 78;

// A transparent button over `size` from the lower-left corner of `owner`, added to it; null when
// it cannot be made.
engine::ui::Button* addCoveringButton(engine::Node* owner, engine::Size size) {
    engine::ui::Button* button = engine::ui::Button::create(TRANSPARENT_IMAGE);
    if (button) {
        stretchOver(button, engine::Rect(engine::Vec2(), size));
        owner->addChild(button);
    }
    return button;
}

}  // namespace

SettingView* SettingView::create(engine::Size panelSize, engine::Size scaleSize) {
    return engine::createNode<SettingView>(panelSize, scaleSize);
}

bool SettingView::init(engine::Size panelSizeValue, engine::Size scaleSizeValue) {
    if (!Node::init()) {
        return false;
    }
    panelSize = panelSizeValue;
    scaleSize = scaleSizeValue;
    const float sw = scaleSize.width;
    const float sh = scaleSize.height;
    // The logo takes the smaller scale on both axes, so it keeps its proportions: with 1.2 across
    // and 1.0 up it is drawn at 1.0.
    const float scale = std::min(sw, sh);
    const engine::Size visibleSize = NativeUtils::getVisibleSize(nullptr, false);

    dimLayer = engine::LayerColor::create(DIM_COLOR, visibleSize.width, visibleSize.height);
    panel = engine::LayerColor::create(PANEL_COLOR, panelSize.width, panelSize.height);
    if (!dimLayer || !panel) {
        return false;
    }
    dimLayer->setPosition(0, 0);
    addChild(dimLayer);
    tapOutButton = addCoveringButton(dimLayer, visibleSize);
    // Starts one panel width left of the view's origin and centred in height: a panel 800 high in
    // an area 1000 high sits at y = 100.
    panel->setPosition(-panelSize.width, visibleSize.height / 2 - panelSize.height / 2);
    addChild(panel, PANEL_Z_ORDER);
    // Takes the taps on the panel, so that they never reach the tap-out area below it.
    engine::ui::Button* panelButton = addCoveringButton(panel, panelSize);

    engine::Sprite* logo = engine::Sprite::create(LOGO_IMAGE);
    engine::Label* nameLabel =
        createLineLabel(ZyLabel::FONT_TYPE_BOLD, NAME_FONT_SIZE * sh, {TEXT_WIDTH * sw, 0},
                        engine::TextHAlignment::LEFT, TEXT_COLOR);
    versionLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, VERSION_FONT_SIZE * sh,
                                   {TEXT_WIDTH * sw, 0}, engine::TextHAlignment::LEFT, TEXT_COLOR);
    engine::LayerColor* rule =
        engine::LayerColor::create(RULE_COLOR, RULE_WIDTH * sw, RULE_HEIGHT * sh);
    if (!tapOutButton || !panelButton || !logo || !nameLabel || !versionLabel || !rule) {
        return false;
    }
    wireTap(tapOutButton, [this] { tapDismiss(); });
    const float top = panelSize.height;
    logo->setScale(scale);
    logo->setPosition(LOGO_X * sw, top - LOGO_FROM_TOP * sh);
    panel->addChild(logo);
    nameLabel->setString(NativeUtils::getAppName());
    nameLabel->setPosition(TEXT_X * sw, top - NAME_FROM_TOP * sh);
    panel->addChild(nameLabel);
    versionLabel->enableBold();
    versionLabel->setPosition(TEXT_X * sw, top - VERSION_FROM_TOP * sh);
    panel->addChild(versionLabel);
    rule->setPosition(RULE_X * sw, top - RULE_FROM_TOP * sh);
    panel->addChild(rule);

    tableOffsetY = TABLE_MARGIN * sh;
    rowGap = ROW_GAP * sh;
    rowWidth = panelSize.width;
    rowHeight = ROW_HEIGHT * sh;
    tableWidth = panelSize.width;
    // The margin counts twice, once under the rule and once at the panel's lower edge: a panel 800
    // high at sh = 1 gives 800 - 158 - 48 = 594, from y = 24 up to 618, with the rule at 642.
    tableHeight = panelSize.height - RULE_FROM_TOP * sh - 2 * TABLE_MARGIN * sh;
    tableView = engine::ui::TableView::create(this, {tableWidth, tableHeight});
    if (!tableView) {
        return false;
    }
    tableView->setDelegate(this);
    tableView->setBounceable(false);
    tableView->setPosition(0, tableOffsetY);
    panel->addChild(tableView);

    setVisible(false);
    return true;
}

void SettingView::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
    loadInterface();
}

void SettingView::loadInterface() {
    const SettingManager* settings = SettingManager::getInstance();
    // Taken before reloadData, which makes the table ask for the count and the cells again;
    // without a manager the list becomes empty and the table has no rows.
    settingObjects = settings ? settings->settingObjects : engine::RefVector<SettingObject>();
    tableView->reloadData();
    const VersionManager* version = VersionManager::getInstance();
    // The translated word is a temporary string, and its c_str() stays valid because the string
    // lives until the end of this whole statement.
    versionLabel->setString(formatText(VERSION_FORMAT,
                                       LanguageManager::getTranslation(VERSION_KEY).c_str(),
                                       version ? version->versionText.c_str() : ""));
}

void SettingView::show() {
    // The node stays visible until the closing action ends, so a call during the closing slide
    // changes nothing either.
    if (isVisible()) {
        return;
    }
    setVisible(true);
    dimLayer->stopAllActions();
    dimLayer->setOpacity(0);
    dimLayer->runAction(engine::FadeTo::create(SLIDE_SECONDS, DIM_OPACITY));
    panel->stopAllActions();
    panel->setPositionX(-panelSize.width);
    panel->runAction(engine::MoveTo::create(SLIDE_SECONDS, {0, panel->getPositionY()}));
}

void SettingView::hide() {
    // The tagged action is found only while it runs; once it has hidden the node, the visibility
    // test takes over.
    if (!isVisible() || getActionByTag(CLOSING_ACTION_TAG)) {
        return;
    }
    dimLayer->stopAllActions();
    dimLayer->setOpacity(DIM_OPACITY);
    dimLayer->runAction(engine::FadeTo::create(SLIDE_SECONDS, 0));
    panel->stopAllActions();
    panel->setPositionX(0);
    panel->runAction(
        engine::MoveTo::create(SLIDE_SECONDS, {-panelSize.width, panel->getPositionY()}));
    stopAllActions();
    // Hiding waits for the slide, as making the node invisible at once would hide the moving panel
    // with it.
    engine::Action* closing =
        engine::Sequence::create(engine::DelayTime::create(SLIDE_SECONDS), engine::Hide::create());
    closing->setTag(CLOSING_ACTION_TAG);
    runAction(closing);
}

void SettingView::tapDismiss() {
    SoundUtils::playClick();
    hide();
    // A copy is called, so the callback may replace or clear callbackDismiss while it is running.
    const std::function<void()> callback = callbackDismiss;
    if (callback) {
        callback();
    }
}

engine::Vec2 SettingView::getRowPosition(SettingItemView* row) const {
    if (!row) {
        return {};
    }
    // Adds up three spaces: the row within the scrolled content, the content's offset within the
    // table, and the table within the panel. A row at y = 160 with an offset of -60 and a table at
    // 24 is at y = 124.
    return row->getPosition() + tableView->getContentOffset() + engine::Vec2(0, tableOffsetY);
}

engine::Size SettingView::tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) {
    if (table != tableView) {
        return {};
    }
    // Every row but the top one has the gap above it, where the white panel shows through.
    const bool isTopRow = index == static_cast<ssize_t>(settingObjects.size()) - 1;
    return {tableWidth, isTopRow ? rowHeight : rowHeight + rowGap};
}

engine::ui::TableViewCell* SettingView::tableCellAtIndex(engine::ui::TableView* table,
                                                         ssize_t index) {
    if (table != tableView) {
        return nullptr;
    }
    // The table holds only the rows made here.
    auto* row = static_cast<SettingItemView*>(tableView->dequeueCell());
    // A recycled row still carries its former setting and visibility, so both are set again below;
    // a new row is made when none is waiting for reuse.
    if (!row) {
        row = SettingItemView::create({rowWidth, rowHeight}, scaleSize);
        if (!row) {
            return nullptr;
        }
    }
    const ssize_t count = static_cast<ssize_t>(settingObjects.size());
    // Turns the order round: with five settings, index 4, the top cell, shows setting 0 and index
    // 0 shows setting 4.
    const ssize_t shown = count - 1 - index;
    row->setVisible(shown >= 0 && shown < count);
    if (row->isVisible()) {
        row->itemIndex = static_cast<int>(shown);
        row->setSettingObject(settingObjects[static_cast<size_t>(shown)]);
    }
    return row;
}

ssize_t SettingView::numberOfCellsInTableView(engine::ui::TableView* table) {
    return table == tableView ? static_cast<ssize_t>(settingObjects.size()) : 0;
}

void SettingView::tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                                   engine::Vec2 pointInCell) {
    if (table != tableView || !cell) {
        return;
    }
    auto* row = static_cast<SettingItemView*>(cell);
    // A tap on the gap above a row belongs to no setting, so it makes no sound and reaches no
    // delegate.
    if (!row->isOnBackground(pointInCell) || !row->isVisible()) {
        return;
    }
    SoundUtils::playClick();
    if (delegate) {
        // The delegate may take the menu off its screen.
        const engine::RefPtr<SettingView> keep(this);
        delegate->didTouchItemViewInSettingView(this, row);
    }
}

void SettingView::tableCellHighlight(engine::ui::TableView* table,
                                     engine::ui::TableViewCell* cell) {
    if (table == tableView && cell && cell->isVisible()) {
        static_cast<SettingItemView*>(cell)->setHighlighted(true);
    }
}

void SettingView::tableCellUnhighlight(engine::ui::TableView* table,
                                       engine::ui::TableViewCell* cell) {
    // Hidden rows are included here, unlike in the highlight, so that a row hidden while
    // highlighted does not come back from reuse still highlighted.
    if (table == tableView && cell) {
        static_cast<SettingItemView*>(cell)->setHighlighted(false);
    }
}
