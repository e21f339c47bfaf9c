/*
 * Shows a long list with few cells by keeping the running sum of cell heights and creating cells
 * just for the part in view. reloadData builds the sums and sizes the content; until it runs the
 * table is empty. Offset changes arrive through onContentOffsetChanged and lead to
 * showCellsInView, which moves cells between the used and the free list. Touches find their cell
 * from the same sums, and a drag turns a possible tap into a scroll.
 */
#include "platform/engine/ui/TableView.h"

#include <algorithm>

namespace engine::ui {

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize) {
    return createNode<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* source, Size size) {
    if (!ScrollView::init(size)) {
        return false;
    }
    dataSource = source;
    return true;
}

// The base setter is not virtual and keeps its own pointer, so both are set: one for cells, one
// for scrolling.
void TableView::setDelegate(TableViewDelegate* value) {
    tableDelegate = value;
    ScrollView::setDelegate(value);
}

void TableView::reloadData() {
    unhighlightTouchedCell();
    while (!usedCells.empty()) {
        // recycle takes the cell out of usedCells, which is what ends this loop.
        recycle(usedCells.back());
    }
    const ssize_t count =
        dataSource ? std::max<ssize_t>(0, dataSource->numberOfCellsInTableView(this)) : 0;
    // Heights 20, 30 and 40 give 0, 20, 50, 90: one entry more than there are cells, the last
    // being the content height.
    cellBottoms.assign(1, 0);
    for (ssize_t index = 0; index < count; ++index) {
        cellBottoms.push_back(cellBottoms.back() +
                              dataSource->tableCellSizeForIndex(this, index).height);
    }
    // Read before the resize, which may move the container when bounce is off.
    const Vec2 offset = getContentOffset();
    setContentSize({getViewSize().width, cellBottoms.back()});
    if (!isReloaded) {
        isReloaded = true;
        scrollToTop();
    } else {
        setContentOffset(offset);
    }
    // Needed even if the offset stayed the same, since no change is reported then and the cells
    // were all recycled above.
    showCellsInView();
}

TableViewCell* TableView::dequeueCell() {
    if (freeCells.empty()) {
        return nullptr;
    }
    TableViewCell* cell = freeCells.back();
    // The free list may hold the last reference, so the cell is retained before the erase;
    // autorelease then hands that reference on to the caller for the time being.
    cell->retain();
    freeCells.erase(freeCells.size() - 1);
    cell->autorelease();
    return cell;
}

// Used cells never carry INVALID_INDEX, so passing it gives null, which onTouchBegan relies on.
TableViewCell* TableView::cellAtIndex(ssize_t index) const {
    for (TableViewCell* cell : usedCells) {
        if (cell->index == index) {
            return cell;
        }
    }
    return nullptr;
}

void TableView::setViewSize(Size value) {
    ScrollView::setViewSize(value);
    // A larger view uncovers cells without moving the content, so the hook alone would miss them.
    showCellsInView();
}

void TableView::onExit() {
    touchedCell.reset();
    ScrollView::onExit();
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) {
        return false;
    }
    // A newer touch may take over while the earlier one still highlights a cell.
    unhighlightTouchedCell();
    // In the container's coordinates the height compares directly with cellBottoms, whatever the
    // offset.
    const Vec2 inContent = getContainer()->convertToNodeSpace(touch->getLocation());
    if (TableViewCell* cell = cellAtIndex(indexAtHeight(inContent.y))) {
        touchedCell = cell;
        if (tableDelegate) {
            tableDelegate->tableCellHighlight(this, cell);
        }
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    // The base decides first whether this is a drag. Unhighlighting then also forgets the cell, so
    // the release is no tap.
    ScrollView::onTouchMoved(touch);
    if (isDragging()) {
        unhighlightTouchedCell();
    }
}

void TableView::onTouchEnded(Touch* touch) {
    // Taken before unhighlighting clears it, and held through delegate calls that may reload the
    // table. A finger that slid onto a neighbour within the drag threshold still taps the cell it
    // went down on.
    RefPtr<TableViewCell> cell = touchedCell;
    unhighlightTouchedCell();
    ScrollView::onTouchEnded(touch);
    if (cell && tableDelegate && isPointInView(touch->getLocation())) {
        tableDelegate->tableCellTouched(this, cell.get(),
                                        cell->convertToNodeSpace(touch->getLocation()));
    }
}

void TableView::onTouchCancelled(Touch* touch) {
    unhighlightTouchedCell();
    ScrollView::onTouchCancelled(touch);
}

void TableView::onContentOffsetChanged() {
    showCellsInView();
}

ssize_t TableView::indexAtHeight(float height) const {
    if (cellCount() <= 0 || height < cellBottoms.front() || height >= cellBottoms.back()) {
        return TableViewCell::INVALID_INDEX;
    }
    // A cell owns its lower edge but not its upper one: with edges 0, 20, 50, 90, height 20 finds
    // 50 at position 2 and gives cell 1.
    const auto above = std::upper_bound(cellBottoms.begin(), cellBottoms.end(), height);
    return static_cast<ssize_t>(above - cellBottoms.begin()) - 1;
}

void TableView::showCellsInView() {
    if (!dataSource || cellCount() <= 0) {
        return;
    }
    // The part of the content in view, from its lower edge up to its upper edge.
    const float lowest = -getContentOffset().y;
    const float highest = lowest + getViewSize().height;
    const auto firstAbove = std::upper_bound(cellBottoms.begin(), cellBottoms.end(), lowest);
    const auto firstAtTop = std::lower_bound(cellBottoms.begin(), cellBottoms.end(), highest);
    // With edges 0, 20, 50, 90, a view of 40 at offset -30 spans 30 to 70 and shows cells 1 and 2.
    // The limits matter when a bounce pulls the content past its ends; if no cell is in view,
    // first exceeds last and the loop below does nothing.
    const ssize_t first = std::max<ssize_t>(0, firstAbove - cellBottoms.begin() - 1);
    const ssize_t last = std::min<ssize_t>(cellCount() - 1, firstAtTop - cellBottoms.begin() - 1);

    // Iterates a copy, because recycle changes usedCells. Recycling comes before the requests
    // below so that the data source can dequeue these cells at once.
    RefVector<TableViewCell> shown = usedCells;
    for (TableViewCell* cell : shown) {
        if (cell->index < first || cell->index > last) {
            recycle(cell);
        }
    }
    for (ssize_t index = first; index <= last; ++index) {
        if (cellAtIndex(index)) {
            continue;
        }
        TableViewCell* cell = dataSource->tableCellAtIndex(this, index);
        // The place stays empty, and the data source is asked again at the next update while the
        // index is in view.
        if (!cell) {
            continue;
        }
        cell->index = index;
        cell->setPosition(0, cellBottoms[static_cast<size_t>(index)]);
        if (!usedCells.contains(cell)) {
            usedCells.pushBack(cell);
        }
        if (cell->getParent() != getContainer()) {
            cell->removeFromParent();
            getContainer()->addChild(cell);
        }
    }
}

void TableView::recycle(TableViewCell* cell) {
    // Holds the cell while it passes from one list to the other.
    RefPtr<TableViewCell> keep(cell);
    usedCells.eraseObject(cell);
    cell->index = TableViewCell::INVALID_INDEX;
    freeCells.pushBack(cell);
    getContainer()->removeChild(cell, true);
}

void TableView::unhighlightTouchedCell() {
    if (!touchedCell) {
        return;
    }
    // The member is emptied before the delegate is called, so a reload from that call finds
    // nothing to unhighlight and the delegate is told once.
    RefPtr<TableViewCell> cell = std::move(touchedCell);
    touchedCell.reset();
    if (tableDelegate) {
        tableDelegate->tableCellUnhighlight(this, cell.get());
    }
}

}  // namespace engine::ui
