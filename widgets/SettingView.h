#pragma once

#include <functional>

#include "core/SettingObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/SettingItemView.h"
#include "widgets/SettingViewDelegate.h"

// The settings menu: a white panel that slides in from the left edge over the dimmed visible
// area and lists the settings rows under the app's logo, name and version. A tap on a row goes
// to the delegate; a tap on the dimmed area closes the menu. The view's position is the visible
// area's lower-left corner; the panel is centred in its height.
class SettingView : public engine::Node,
                    public engine::ui::TableViewDataSource,
                    public engine::ui::TableViewDelegate {
public:
    // A new autoreleased, hidden menu, or null when set-up fails. The panel size is in points;
    // `scaleSize` is the layout scale in x and y.
    static SettingView* create(engine::Size panelSize, engine::Size scaleSize);

    // Not owned; null leaves row taps to the click alone.
    virtual SettingViewDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(SettingViewDelegate* value) { delegate = value; }
    virtual bool init(engine::Size panelSizeValue, engine::Size scaleSizeValue);
    void onEnter() override;

    // The common view steps. loadInterface takes the settings rows and the version afresh; it
    // also runs on every entry into the scene graph.
    void initData() {}
    void initInterface() {}
    void loadInterface();
    void releaseAll() {}

    // Dims the screen and slides the panel in over 0.15 s; nothing while the menu shows.
    void show();
    // Slides the panel out and hides the menu 0.15 s later, calling nothing; nothing while the
    // menu is hidden or already closing.
    void hide();
    // The click, hide, then callbackDismiss.
    void tapDismiss();
    // The row's lower-left corner in the panel's coordinates, where the table shows it now;
    // (0, 0) for null.
    engine::Vec2 getRowPosition(SettingItemView* row) const;

    // The rows of this menu's table, top row first; any other table gets no cells.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;
    void tableCellHighlight(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::ui::TableView* table,
                              engine::ui::TableViewCell* cell) override;

    bool isFirstEnter = true;
    // Called after a tap on the dimmed area started closing the menu.
    std::function<void()> callbackDismiss;

private:
    engine::Size panelSize;
    engine::Size scaleSize;
    engine::LayerColor* dimLayer = nullptr;
    engine::LayerColor* panel = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::Label* versionLabel = nullptr;
    // A copy of the settings rows as they were at the last load, one reference each.
    engine::RefVector<SettingObject> settingObjects;
    float tableOffsetY = 0;
    float rowGap = 0;
    float rowWidth = 0;
    float rowHeight = 0;
    float tableWidth = 0;
    float tableHeight = 0;
    engine::ui::TableView* tableView = nullptr;
    SettingViewDelegate* delegate = nullptr;
};
