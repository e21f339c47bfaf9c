#pragma once

#include <sys/types.h>

#include "core/BaseViewController.h"
#include "core/DeviceCheckObject.h"
#include "core/ResultObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "results/ResultTopBar.h"

// The checks of one result group as a grid of check tiles, three to a row in list order from
// the top, under the group's badge, icon, name and passed count. It offers back and share;
// tapping a tile does nothing.
class ResultDetailViewController : public BaseViewController,
                                   public engine::ui::TableViewDataSource,
                                   public engine::ui::TableViewDelegate {
public:
    using BaseViewController::init;

    // A new scene holding the screen for the group as its child with SCREEN_TAG; null for no
    // group or when set-up fails.
    static engine::Scene* createScene(ResultObject* group);
    virtual bool init(ResultObject* group);

    void onExit() override;

    void initData() override {}
    // Listens for touches, then loads the grid.
    void initInterface() override;
    void loadData() override {}
    // Takes the group's checks again and reloads the grid.
    void loadInterface() override;
    void releaseAll() override {}

    // The grid.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;

    void tapBack();
    // Saves the screen without its top-bar controls as "sharing.png" in the writable folder and
    // hands it to the share sheet.
    void tapShare();

    // The group shown; the result screen underneath keeps it.
    ResultObject* resultObject = nullptr;
    // The group's checks as the last entry found them, one reference each.
    engine::RefVector<DeviceCheckObject> deviceChecks;

private:
    ResultTopBar topBar;
    // The screen's children, owned by their parents.
    engine::Sprite* badgeSprite = nullptr;
    engine::Sprite* iconSprite = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* countLabel = nullptr;
    engine::ui::TableView* tableView = nullptr;
    int columnCount = 3;
    // Points.
    engine::Size itemSize;
    engine::Size itemSpacing;
    // The scale of the tiles relative to the layout.
    float tileScale = 0.85f;
    float scale = 1;
};
