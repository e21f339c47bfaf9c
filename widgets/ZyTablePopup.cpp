/*
 * Shows a list of rows in a panel that slides up from the bottom edge over a dimmed background.
 * reloadData stores the items, picks one of the prepared tables by look and sizes the panel; the
 * table then calls back into tableCellSizeForIndex and tableCellAtIndex, which read those stored
 * lists. Cell indexes count from the bottom while items count from the top, so crossing between
 * them takes count - 1 - index. Taps on a row or on the dimmed area go to the delegate, and the
 * panel stays until hide is called.
 */
#include "widgets/ZyTablePopup.h"

#include <algorithm>

#include "core/DesignLayout.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/ui/TableViewCell.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* TAP_OUT_IMAGE = "images/imgs/img_pixel_transparent.png";

constexpr uint8_t DIM_OPACITY = 127;
constexpr float SLIDE_SECONDS = 0.15f;

// In design units of the layout scale. The panel holds five rows of equal height, with a
// gap above each row but the top one and one below the list.
constexpr float PANEL_HEIGHT = 684;
constexpr float SEPARATOR_HEIGHT = 2;
constexpr int ROWS_SHOWN = 5;
constexpr int ROWS_SHOWN_BELOW_HEADER = 4;
constexpr float HEADER_FONT_SIZE = 52;
constexpr float ROW_FONT_SIZE = 45;
// Icon looks: the block on the left with the icon, its divider, then the text.
constexpr float LEFT_BLOCK_WIDTH = 164;
constexpr float DIVIDER_WIDTH = 2;
constexpr engine::Vec2 ICON_CENTRE{81, 74};
constexpr float ICON_TEXT_LEFT = 174;
constexpr float ICON_TEXT_WIDTH = 462;
// Both looks place the text's middle this high in the row.
constexpr float TEXT_MIDDLE = 64;
// Text looks: the text box keeps this margin from the row's sides.
constexpr float TEXT_MARGIN = 6;

// The children's tags inside a row cell.
constexpr int ROW_BAR_TAG = 1;
constexpr int ICON_TAG = 2;
constexpr int ICON_TEXT_TAG = 3;
constexpr int TEXT_TAG = 2;

constexpr engine::Color3B WHITE{255, 255, 255};
constexpr engine::Color3B GREY{77, 77, 77};
constexpr engine::Color3B BLUE{7, 114, 183};
constexpr engine::Color3B GREEN{0, 165, 99};
constexpr engine::Color4B DIM_COLOR{0, 0, 0, DIM_OPACITY};
constexpr engine::Color4B TEXT_COLOR{255, 255, 255, 255};

struct Look {
    bool hasIcons;
    bool hasHeader;
    engine::Color3B panel;
    engine::Color3B rowOn;
    engine::Color3B rowOff;
    engine::Color3B leftBlock;
    engine::Color3B divider;
};

// By TABLE_POPUP_TYPE value; the text looks have no left block or divider.
constexpr Look LOOKS[] = {
    {true, false, GREY, BLUE, GREEN, WHITE, GREY},
    {true, false, GREY, GREEN, GREY, GREY, WHITE},
    {false, true, WHITE, GREEN, GREY, WHITE, WHITE},
    {false, false, WHITE, BLUE, GREEN, WHITE, WHITE},
};
constexpr size_t FALLBACK_LOOK = TABLE_POPUP_TYPE_TEXT;

// The result indexes both LOOKS and the popup's tables, so the two must keep the same order. A
// negative value or one past the end, such as 4 with the four looks here, gives FALLBACK_LOOK.
size_t lookOfType(TABLE_POPUP_TYPE type) {
    return type >= 0 && static_cast<size_t>(type) < std::size(LOOKS) ? static_cast<size_t>(type)
                                                                     : FALLBACK_LOOK;
}

// A row of one look, built once and filled again for each item it shows.
class RowCell : public engine::ui::TableViewCell {
public:
    // Adds the children from back to front, as they share z 0 and are drawn in the order added.
    // The bar is as high as the row alone; the gap is part of the cell size that
    // tableCellSizeForIndex gives.
    bool init(const Look& look, float width, float height, float scale) {
        rowBar = engine::LayerColor::create({look.rowOff, 255}, width, height);
        if (!rowBar) {
            return false;
        }
        addChild(rowBar, 0, ROW_BAR_TAG);
        if (!look.hasIcons) {
            text = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, ROW_FONT_SIZE * scale,
                                   {width - TEXT_MARGIN * scale, height - TEXT_MARGIN * scale},
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
            if (!text) {
                return false;
            }
            text->setTextColor(TEXT_COLOR);
            text->setPosition(width / 2, TEXT_MIDDLE * scale);
            addChild(text, 0, TEXT_TAG);
            return true;
        }
        engine::LayerColor* leftBlock =
            engine::LayerColor::create({look.leftBlock, 255}, LEFT_BLOCK_WIDTH * scale, height);
        engine::LayerColor* divider =
            engine::LayerColor::create({look.divider, 255}, DIVIDER_WIDTH * scale, height);
        icon = engine::Sprite::create();
        text = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, ROW_FONT_SIZE * scale,
                               {ICON_TEXT_WIDTH * scale, height}, engine::TextHAlignment::LEFT,
                               engine::TextVAlignment::CENTER);
        if (!leftBlock || !divider || !icon || !text) {
            return false;
        }
        addChild(leftBlock);
        // At scale 1 the divider covers 162 to 164, the block's last two units, and the text
        // starts ten units further on, at 174.
        divider->setPosition((LEFT_BLOCK_WIDTH - DIVIDER_WIDTH) * scale, 0);
        addChild(divider);
        icon->setScale(scale);
        icon->setPosition(ICON_CENTRE.x * scale, ICON_CENTRE.y * scale);
        addChild(icon, 0, ICON_TAG);
        text->setTextColor(TEXT_COLOR);
        text->setAnchorPoint({0, 0.5f});
        text->setPosition(ICON_TEXT_LEFT * scale, TEXT_MIDDLE * scale);
        addChild(text, 0, ICON_TEXT_TAG);
        return true;
    }

    // A missing icon leaves the row without one.
    void fill(const std::string& itemText, const std::string* iconPath, engine::Color3B bar) {
        rowBar->setColor(bar);
        text->setString(itemText);
        if (icon) {
            icon->setTexture(
                iconPath ? engine::Director::getInstance()->getTextureCache()->addImage(*iconPath)
                         : nullptr);
        }
    }

private:
    engine::LayerColor* rowBar = nullptr;
    // Null in the text looks, which is how fill tells them apart.
    engine::Sprite* icon = nullptr;
    engine::Label* text = nullptr;
};

}  // namespace

ZyTablePopup* ZyTablePopup::create(float scale) {
    return engine::createNode<ZyTablePopup>(scale);
}

bool ZyTablePopup::init(float scaleValue) {
    if (!Node::init()) {
        return false;
    }
    scale = scaleValue;
    const DesignLayout screen = measureDesignLayout();
    rowWidth = screen.visibleSize.width;
    // At scale 1 this is (684 - 5 * 2) / 5 = 134.8, so five rows of 136.8, gaps included, fill the
    // 684 exactly.
    rowHeight = (PANEL_HEIGHT * scale - ROWS_SHOWN * SEPARATOR_HEIGHT * scale) / ROWS_SHOWN;
    separatorHeight = SEPARATOR_HEIGHT * scale;

    dimLayer =
        engine::LayerColor::create(DIM_COLOR, screen.visibleSize.width, screen.visibleSize.height);
    tapOutButton = engine::ui::Button::create(TAP_OUT_IMAGE);
    // A starting height, which hiddenPanelPosition reads below; reloadData later fits the panel to
    // its rows.
    panelLayer =
        engine::LayerColor::create({WHITE, 255}, rowWidth, PANEL_HEIGHT * scale + separatorHeight);
    headerLayer = engine::LayerColor::create({GREEN, 255}, rowWidth, rowHeight);
    headerLabel = ZyLabel::create("", ZyLabel::FONT_TYPE_BOLD, HEADER_FONT_SIZE * scale,
                                  {rowWidth, rowHeight}, engine::TextHAlignment::CENTER,
                                  engine::TextVAlignment::CENTER);
    if (!dimLayer || !tapOutButton || !panelLayer || !headerLayer || !headerLabel) {
        return false;
    }
    dimLayer->setPosition(0, screen.bannerHeight);
    dimLayer->setVisible(false);
    addChild(dimLayer);
    stretchOver(tapOutButton, engine::Rect(engine::Vec2(), screen.visibleSize));
    wireTap(tapOutButton, [this] { tapDismiss(); });
    dimLayer->addChild(tapOutButton);

    panelLayer->setPosition(hiddenPanelPosition());
    panelLayer->setVisible(false);
    addChild(panelLayer);
    headerLabel->setTextColor(TEXT_COLOR);
    headerLabel->setPosition(rowWidth / 2, rowHeight / 2);
    headerLayer->addChild(headerLabel);
    headerLayer->setVisible(false);
    panelLayer->addChild(headerLayer);

    // Each look has its own table, so a cell handed back for reuse was built for that look and
    // needs only new contents. The height of 0 lasts until reloadData sets the view size.
    for (engine::ui::TableView*& table : tables) {
        table = engine::ui::TableView::create(this, {rowWidth, 0});
        if (!table) {
            return false;
        }
        table->setDelegate(this);
        table->setBounceable(false);
        table->setVisible(false);
        panelLayer->addChild(table);
    }
    currentTable = tables[FALLBACK_LOOK];
    return true;
}

ZyTablePopup::~ZyTablePopup() {
    // A table kept alive by a touch in progress must not ask a popup that is gone.
    for (engine::ui::TableView* table : tables) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

engine::Size ZyTablePopup::tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) {
    if (table != currentTable) {
        return {};
    }
    // With three items, index 2 is the top row and has no gap above it; 0 and 1 get the extra
    // separator.
    const bool isTopRow = index == static_cast<ssize_t>(items.size()) - 1;
    return {rowWidth, isTopRow ? rowHeight : rowHeight + separatorHeight};
}

engine::ui::TableViewCell* ZyTablePopup::tableCellAtIndex(engine::ui::TableView* table,
                                                          ssize_t index) {
    const ssize_t count = static_cast<ssize_t>(items.size());
    if (index < 0 || index >= count) {
        return nullptr;
    }
    // Taken from the asking table, not from currentTable, so that the cell matches that table's
    // own look.
    const Look& look = LOOKS[lookOf(table)];
    auto* cell = dynamic_cast<RowCell*>(table->dequeueCell());
    if (!cell) {
        cell = engine::createNode<RowCell>(look, rowWidth, rowHeight, scale);
    }
    if (!cell) {
        return nullptr;
    }
    // Cells fill from the bottom, so the last cell shows the first item.
    const size_t item = static_cast<size_t>(count - 1 - index);
    // Either list may be shorter than items: an item past the end of onOffPositions counts as off,
    // and one past the end of iconPaths gets no icon path.
    const bool isOn = item < onOffPositions.size() && onOffPositions[item];
    cell->fill(items[item], item < iconPaths.size() ? &iconPaths[item] : nullptr,
               isOn ? look.rowOn : look.rowOff);
    return cell;
}

ssize_t ZyTablePopup::numberOfCellsInTableView(engine::ui::TableView* /*table*/) {
    return static_cast<ssize_t>(items.size());
}

void ZyTablePopup::tableCellTouched(engine::ui::TableView* /*table*/,
                                    engine::ui::TableViewCell* cell, engine::Vec2 /*pointInCell*/) {
    SoundUtils::playClick();
    if (delegate) {
        // Turns the cell index back into the item's position: with five items, the bottom cell,
        // index 0, reports 4.
        delegate->didSelectRowInTablePopup(
            this, static_cast<int>(static_cast<ssize_t>(items.size()) - 1 - cell->getIndex()));
    }
}

void ZyTablePopup::onEnter() {
    Node::onEnter();
    isFirstEnter = false;
}

void ZyTablePopup::onExit() {
    Node::onExit();
    unscheduleAllCallbacks();
}

void ZyTablePopup::reloadData(TABLE_POPUP_TYPE type, const std::vector<std::string>& icons,
                              const std::vector<std::string>& texts) {
    // An empty list changes nothing, so the rows, look and size of the last call stay.
    if (texts.empty()) {
        return;
    }
    iconPaths = icons;
    // onOffPositions is left alone, so marks already set apply to the new items at the same
    // positions.
    items = texts;
    for (engine::ui::TableView* table : tables) {
        table->setVisible(false);
    }
    const size_t lookIndex = lookOfType(type);
    const Look& look = LOOKS[lookIndex];
    currentTable = tables[lookIndex];
    currentTable->setVisible(true);
    headerLayer->setVisible(look.hasHeader);

    // Further items are reached by scrolling. At scale 1, three items without a header give a list
    // of 3 * 136.8 = 410.4 and a panel of 412.4; four or more under a header give 547.2 + 2 +
    // 136.8 = 686, the same as five rows without one.
    const size_t rowsShown = std::min(
        items.size(), static_cast<size_t>(look.hasHeader ? ROWS_SHOWN_BELOW_HEADER : ROWS_SHOWN));
    const float listHeight = static_cast<float>(rowsShown) * (rowHeight + separatorHeight);
    float panelHeight = listHeight + separatorHeight;
    if (look.hasHeader) {
        panelHeight += rowHeight + separatorHeight;
    }
    panelLayer->setContentSize({rowWidth, panelHeight});
    // The panel shows in the gaps between rows.
    panelLayer->setColor(look.panel);
    headerLayer->setPosition(0, listHeight + separatorHeight);
    currentTable->setViewSize({rowWidth, listHeight});
    currentTable->reloadData();
}

void ZyTablePopup::setOnOffPositions(const std::vector<bool>& positions) {
    onOffPositions = positions;
    // A row's bar colour is updated in fill alone, so rows on screen change when the table asks
    // for its cells again.
    currentTable->reloadData();
}

void ZyTablePopup::setHeaderString(const std::string& header) {
    headerLabel->setString(header);
}

void ZyTablePopup::show() {
    // Ends a hide still under way, whose last step would otherwise make the layers invisible after
    // they were shown again.
    dimLayer->stopAllActions();
    panelLayer->stopAllActions();
    dimLayer->setVisible(true);
    panelLayer->setVisible(true);
    dimLayer->setOpacity(0);
    // The move starts wherever the panel is, so a show that interrupts a hide turns it back from
    // there, while the dimming starts again from clear.
    panelLayer->runAction(engine::MoveTo::create(SLIDE_SECONDS, {0, 0}));
    dimLayer->runAction(engine::FadeTo::create(SLIDE_SECONDS, DIM_OPACITY));
}

void ZyTablePopup::hide(bool animated) {
    dimLayer->stopAllActions();
    panelLayer->stopAllActions();
    if (!animated) {
        panelLayer->setPosition(hiddenPanelPosition());
        dimLayer->setVisible(false);
        panelLayer->setVisible(false);
        return;
    }
    // Hide comes last in both sequences, so the layers stay visible while they move and fade.
    panelLayer->runAction(engine::Sequence::create(
        engine::MoveTo::create(SLIDE_SECONDS, hiddenPanelPosition()), engine::Hide::create()));
    dimLayer->runAction(
        engine::Sequence::create(engine::FadeTo::create(SLIDE_SECONDS, 0), engine::Hide::create()));
}

void ZyTablePopup::tapDismiss() {
    SoundUtils::playClick();
    // The popup does not hide itself here; the delegate has to call hide if it wants that.
    if (delegate) {
        delegate->didDismissTablePopup(this);
    }
}

size_t ZyTablePopup::lookOf(engine::ui::TableView* table) const {
    const auto found = std::find(tables.begin(), tables.end(), table);
    // The distance from the start of tables is the look's index in LOOKS; a table not found there
    // takes the fallback.
    return found == tables.end() ? FALLBACK_LOOK : static_cast<size_t>(found - tables.begin());
}

engine::Vec2 ZyTablePopup::hiddenPanelPosition() const {
    // As far down as the panel is high: a height of 686 gives y = -686, with the top edge at 0.
    // The result changes when reloadData resizes the panel.
    return {0, -panelLayer->getContentSize().height};
}
