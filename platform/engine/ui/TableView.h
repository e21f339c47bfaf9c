#pragma once

#include <sys/types.h>

#include <vector>

#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/TableViewCell.h"

namespace engine::ui {

class TableView;

// What a table shows. Every call names the asking table, so one object can serve several.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t index) = 0;
    // A cell from `dequeueCell`, or a new one; null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// Told of taps on cells, and of scrolling through the scroll view's delegate operations.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap on the cell; the cell is unhighlighted before this call. `pointInCell` is where
    // the finger was lifted, in the cell's own coordinates.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell, Vec2 pointInCell) = 0;
    // A touch went down on the cell.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    // The touch on the cell ended, was cancelled or became a drag.
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
};

// A vertical list of cells in a scroll view. Cells stack from the bottom: cell 0 is the
// lowest and cell count - 1 the top one, so a list read from the top shows its row r in
// cell count - 1 - r. Each cell is as high as its size from the data source; the
// content is the view's width and the cells' total height. Only the cells in view
// exist; the others wait in the table for reuse. The first reload shows the top of the
// content; later reloads keep the offset.
class TableView : public ScrollView {
public:
    // The data source is not owned and is asked nothing until the first reload.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize);
    bool init(TableViewDataSource* source, Size size);

    void setDataSource(TableViewDataSource* value) { dataSource = value; }
    TableViewDataSource* getDataSource() const { return dataSource; }
    // Not owned; also the scroll view's delegate.
    void setDelegate(TableViewDelegate* value);
    TableViewDelegate* getDelegate() const { return tableDelegate; }

    // Asks the data source for the count, the sizes and the cells in view.
    void reloadData();
    // A cell that scrolled out of view, or null when none waits.
    TableViewCell* dequeueCell();
    // The cell shown at the index, or null when that cell is out of view.
    TableViewCell* cellAtIndex(ssize_t index) const;

    void setViewSize(Size value) override;
    void onExit() override;

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onContentOffsetChanged() override;

private:
    ssize_t cellCount() const { return static_cast<ssize_t>(cellBottoms.size()) - 1; }
    // The index of the cell that covers the height in the content, or INVALID_INDEX.
    ssize_t indexAtHeight(float height) const;
    void showCellsInView();
    void recycle(TableViewCell* cell);
    void unhighlightTouchedCell();

    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* tableDelegate = nullptr;
    // The lower edge of each cell in the content, then the content's top edge.
    std::vector<float> cellBottoms{0};
    RefVector<TableViewCell> usedCells;
    RefVector<TableViewCell> freeCells;
    RefPtr<TableViewCell> touchedCell;
    bool isReloaded = false;
};

}  // namespace engine::ui
