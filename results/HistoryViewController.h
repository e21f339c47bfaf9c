#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/HistoryObject.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "results/ResultTopBar.h"

class ZyActivityIndicator;

// The stored results of the history folder, one row each in the order of the Java side's list,
// with the counts and time that each file's name gives. A tap reads that file, rebuilds its
// checks from its stored request, puts back their stored states and opens the result screen
// with the record. It asks for the list once and blocks touches until the answer comes.
class HistoryViewController : public BaseViewController,
                              public engine::ui::TableViewDataSource,
                              public engine::ui::TableViewDelegate {
public:
    using BaseViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene();
    bool init() override;

    // Stops the screen's timers and empties the history-list slot, so that no answer reaches
    // the screen while it is away.
    void onExit() override;

    // Asks for the history folder's list behind the blocking spinner.
    void initData() override;
    void initInterface() override;
    // Asks again only when the list never came.
    void loadData() override;
    void loadInterface() override;
    void releaseAll() override {}

    // One record a row, record 0 at the top.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    // Opens the record of the row whose tile holds the point.
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;

    void tapBack();
    // Replays the record's stored request and pushes the result screen with it; a file that
    // cannot be read, does not parse or lacks one of its three texts changes nothing.
    void openHistoryObject(HistoryObject* record);

    // One record per well-formed file name, one reference each.
    engine::RefVector<HistoryObject> historyObjects;

private:
    void requestHistoryFiles();
    void onHistoryFilesListed(const std::vector<std::string>& names);

    bool isListPending = false;
    ResultTopBar topBar;
    // The screen's children, owned by their parents.
    ZyActivityIndicator* activityIndicator = nullptr;
    engine::ui::TableView* tableView = nullptr;
    // Points.
    engine::Size itemSize;
    engine::Size itemSpacing;
    float scale = 1;
};
