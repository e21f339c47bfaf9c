#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/TABLE_POPUP_TYPE.h"
#include "widgets/ZyTablePopupDelegate.h"

// A list that slides up from the bottom edge over a dimmed screen, in one of four looks.
// The owner adds it to its layer at the origin, sets the delegate, fills it and shows it; a
// tapped row or a tap on the dimmed area goes to the delegate, and the owner hides it. Rows
// show the items untranslated, the first item at the top; at most five rows show at once
// (four below the header in the header look) and the rest scroll.
class ZyTablePopup : public engine::Node,
                     public engine::ui::TableViewDataSource,
                     public engine::ui::TableViewDelegate {
public:
    // A new autoreleased, hidden popup laid out at the screen's layout scale, or null when
    // set-up fails.
    static ZyTablePopup* create(float scale);

    // Not owned.
    virtual ZyTablePopupDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(ZyTablePopupDelegate* value) { delegate = value; }
    virtual bool init(float scaleValue);
    ~ZyTablePopup() override;

    // The table views' data source and delegate.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;

    void onEnter() override;
    void onExit() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // A new list in the look of `type`; an empty `items` keeps the list as it is. Icon paths
    // and on/off flags shorter than the items leave the other rows without an icon and off.
    void reloadData(TABLE_POPUP_TYPE type, const std::vector<std::string>& icons,
                    const std::vector<std::string>& texts);
    // Which rows show the look's on colour, top row first.
    void setOnOffPositions(const std::vector<bool>& positions);
    void setHeaderString(const std::string& header);
    // Slides the list in and dims the screen, in 0.15 s.
    void show();
    // Slides the list out and clears the dimming, in 0.15 s or at once.
    void hide(bool animated);
    // Acts as a tap on the dimmed area.
    void tapDismiss();

    bool isFirstEnter = true;

private:
    // Which of the four tables shows the list: the look of the type.
    size_t lookOf(engine::ui::TableView* table) const;
    engine::Vec2 hiddenPanelPosition() const;

    float scale = 1;
    std::vector<std::string> iconPaths;
    std::vector<std::string> items;
    std::vector<bool> onOffPositions;
    float rowWidth = 0;
    float rowHeight = 0;
    float separatorHeight = 0;
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::LayerColor* panelLayer = nullptr;
    engine::LayerColor* headerLayer = nullptr;
    engine::Label* headerLabel = nullptr;
    // One per look, children of the panel.
    std::array<engine::ui::TableView*, 4> tables{};
    engine::ui::TableView* currentTable = nullptr;
    ZyTablePopupDelegate* delegate = nullptr;
};
