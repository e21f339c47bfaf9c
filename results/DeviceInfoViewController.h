#pragma once

#include <sys/types.h>

#include "core/BaseViewController.h"
#include "core/InfoObject.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "results/ResultTopBar.h"

// The device's name and model, the time the screen was opened, three rings of processor load,
// memory in use and storage in use refreshed every second, and the title and value rows that
// an opened link handed to the data manager. It has no check and offers back and share.
class DeviceInfoViewController : public BaseViewController,
                                 public engine::ui::TableViewDataSource,
                                 public engine::ui::TableViewDelegate {
public:
    using BaseViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene();
    bool init() override;

    void onExit() override;

    // Takes the rows from the data manager's additionalInfo JSON text, one per member.
    void initData() override;
    // Stamps the time and starts the one-second refresh.
    void initInterface() override;
    void loadData() override {}
    // Reloads the table and redraws the rings.
    void loadInterface() override;
    void releaseAll() override {}

    // Reads the processor, memory and storage figures and redraws the rings and percentages.
    void updateContentLayers() override;
    void updateBottomLayers() override {}

    // Draws one ring of `width` round `centre`: the fraction, limited to 0..1, clockwise from
    // the top in `fillColor`, the rest in `backColor`. It replaces the node's earlier drawing.
    void drawPercentGraph(engine::DrawNode* drawNode, engine::Vec2 centre, float radius,
                          float width, engine::Color4F fillColor, engine::Color4F backColor,
                          float fraction);

    void tapBack();
    void tapShare();

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* /*table*/, engine::ui::TableViewCell* /*cell*/,
                          engine::Vec2 /*pointInCell*/) override {}

private:
    class InfoCell;

    // Every second.
    void updateCountdownTimer(float delta);

    engine::RefVector<InfoObject> infoObjects;
    ResultTopBar topBar;
    engine::Label* modelLabel = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::DrawNode* cpuGraph = nullptr;
    engine::DrawNode* memoryGraph = nullptr;
    engine::DrawNode* storageGraph = nullptr;
    engine::Label* cpuLabel = nullptr;
    engine::Label* memoryLabel = nullptr;
    engine::Label* storageLabel = nullptr;
    // In points: 64.5 and 9 design units at the layout scale.
    float graphRadius = 0;
    float graphWidth = 0;
    engine::ui::TableView* tableView = nullptr;
    // Content-layer height that the layout's y positions count down from.
    float layoutHeight = 0;
    float scale = 1;
};
