/*
 * Checks the rows that hold several items side by side, first alone and then inside a table. One
 * template runs the same layout checks on four row classes, which differ in the item getter passed
 * to it. CheckGrid then acts as a table's data source: the table asks it for cells counted from
 * the bottom, and it turns each cell index back into a range of checks. The last test sorts the
 * visible tiles by their place on the screen and expects the checks in the order they were added.
 */
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "RowsFixture.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/DeviceCheckRowView.h"
#include "widgets/HistoryRowView.h"
#include "widgets/ResultRowView.h"
#include "widgets/SelectorRowView.h"

namespace {

constexpr engine::Size ITEM{200, 150};
constexpr engine::Size SPACING{10, 5};
constexpr float SCALE = 1;

class RowViewsTest : public RowsFixture {};

// Each family's row, with its item getter, behaves alike.
template <typename Row, typename Item>
void expectItemsSideBySide(Item* (Row::*getItem)(int) const) {
    Row* row = Row::create(3, ITEM, SPACING, SCALE);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getChildrenCount(), 3u);
    // Each left edge is 10 + column * (200 + 10), a gap before every item, and the lower edge sits
    // one vertical gap up, at 5.
    const engine::Rect expected[] = {
        {10, 5, 200, 150},
        {220, 5, 200, 150},
        {430, 5, 200, 150},
    };
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE("item " + std::to_string(column));
        Item* item = (row->*getItem)(column);
        ASSERT_NE(item, nullptr);
        // Half an item further in than the lower left corner: 10 + 100 = 110 across and 5 + 75 =
        // 80 up, then 210 more for each column.
        EXPECT_EQ(item->getPosition(), engine::Vec2(110.0f + 210.0f * column, 80))
            << "the centre, as the item is anchored";
        EXPECT_EQ(item->getBoundingBox(), expected[column]) << "the area screens test touches in";
        // Tags start at 1 while columns start at 0.
        EXPECT_EQ(item->getTag(), column + 1);
        EXPECT_EQ(item->getParent(), row);
        EXPECT_FALSE(item->isVisible()) << "hidden until the screen shows it";
    }
    // The nearest columns outside 0 to 2 on either side give null, not a neighbour.
    EXPECT_EQ((row->*getItem)(-1), nullptr);
    EXPECT_EQ((row->*getItem)(3), nullptr);

    Row* empty = Row::create(0, ITEM, SPACING, SCALE);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_EQ((empty->*getItem)(0), nullptr);
    // A negative count makes an empty row, just as zero does.
    EXPECT_EQ(Row::create(-2, ITEM, SPACING, SCALE)->getChildrenCount(), 0u);
}

TEST_F(RowViewsTest, EveryFamilyPlacesItsItemsSideBySideAfterEachGap) {
    {
        SCOPED_TRACE("checks");
        expectItemsSideBySide(&DeviceCheckRowView::getDeviceCheckItemView);
    }
    {
        SCOPED_TRACE("result groups");
        expectItemsSideBySide(&ResultRowView::getResultItemView);
    }
    {
        SCOPED_TRACE("history");
        expectItemsSideBySide(&HistoryRowView::getHistoryItemView);
    }
    {
        SCOPED_TRACE("options");
        expectItemsSideBySide(&SelectorRowView::getSelectorItemView);
    }
}

TEST_F(RowViewsTest, ARowScalesNothingItself) {
    DeviceCheckRowView* row = DeviceCheckRowView::create(2, ITEM, SPACING, 0.5f);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getContentSize(), engine::Size()) << "the cell size is the screen's";
    // Column 1 starts at 10 + 210 = 220 as it does at scale 1. A row that applied the 0.5 itself
    // would put it at 110.
    EXPECT_EQ(row->getDeviceCheckItemView(1)->getBoundingBox(), engine::Rect(220, 5, 200, 150))
        << "sizes and spacing come in points; the scale goes only to the items' contents";
}

// A dashboard of checks as a screen builds it: three tiles a row, the first check at the top
// left, the cells filled from the bottom.
class CheckGrid : public engine::ui::TableViewDataSource {
public:
    static constexpr int COLUMNS = 3;
    // An item's 150 points with a gap of 5 below it and 5 above.
    static constexpr float CELL_HEIGHT = 160;

    ssize_t numberOfCellsInTableView(engine::ui::TableView*) override {
        // Rounds up so that a partly filled row gets a cell: 7 checks give (7 + 2) / 3 = 3, and no
        // checks give 2 / 3 = 0.
        return (static_cast<ssize_t>(checks.size()) + COLUMNS - 1) / COLUMNS;
    }
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t) override {
        return {table->getViewSize().width, CELL_HEIGHT};
    }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override {
        // Null when there is no cell to reuse. The cast holds because this data source gives the
        // table no other kind of cell.
        auto* row = static_cast<DeviceCheckRowView*>(table->dequeueCell());
        if (!row) {
            row = DeviceCheckRowView::create(COLUMNS, ITEM, SPACING, SCALE);
        }
        // Turns the table's count from the bottom into one from the top. With three rows, cell 0
        // shows row 2 and cell 2 shows row 0.
        const ssize_t shownRow = numberOfCellsInTableView(table) - 1 - index;
        for (int column = 0; column < COLUMNS; ++column) {
            DeviceCheckItemView* item = row->getDeviceCheckItemView(column);
            // In the last of three rows this gives 6, 7 and 8. With 7 checks, column 0 shows the
            // last check and the other two columns have none.
            const ssize_t element = shownRow * COLUMNS + column;
            // Set both ways each time, because a reused row brings along the visibility of the row
            // it showed before. A hidden tile keeps its old check, so callers have to look at
            // isVisible() first.
            item->setVisible(element < static_cast<ssize_t>(checks.size()));
            if (item->isVisible()) {
                item->itemIndex = static_cast<int>(element);
                item->setDeviceCheckObject(checks[static_cast<size_t>(element)]);
                item->setValid(true);
            }
        }
        return row;
    }

    engine::RefVector<DeviceCheckObject> checks;
};

TEST_F(RowViewsTest, AGridFilledFromTheBottomReadsLeftToRightFromTheTop) {
    CheckGrid grid;
    const char* titles[] = {"gps",     "proximity", "camera", "language",
                            "sharing", "rating",    "policy"};
    for (const char* title : titles) {
        engine::RefPtr<DeviceCheckObject> check =
            adopt(DeviceCheckObject::create(DEVICE_CHECK_GPS));
        check->title = title;
        grid.checks.pushBack(check.get());
    }
    // The height of 480 is exactly three cells of 160, so all three are on show and cellAtIndex()
    // can return them below.
    engine::ui::TableView* table = engine::ui::TableView::create(&grid, {640, 480});
    ASSERT_NE(table, nullptr);
    scene->addChild(table);
    table->reloadData();

    // Every visible tile, in reading order: from the top down, then from the left.
    std::vector<DeviceCheckItemView*> tiles;
    for (ssize_t cell = 0; cell < 3; ++cell) {
        auto* row = static_cast<DeviceCheckRowView*>(table->cellAtIndex(cell));
        ASSERT_NE(row, nullptr);
        for (int column = 0; column < CheckGrid::COLUMNS; ++column) {
            DeviceCheckItemView* tile = row->getDeviceCheckItemView(column);
            if (tile->isVisible()) {
                tiles.push_back(tile);
            }
        }
    }
    // Sorting by place and not by itemIndex keeps the expected order independent of the numbers
    // under test. The y axis points up, so the larger y comes first, and tiles with equal y are
    // ordered by x.
    std::sort(tiles.begin(), tiles.end(), [](DeviceCheckItemView* a, DeviceCheckItemView* b) {
        const engine::Vec2 pa = worldCentre(a);
        const engine::Vec2 pb = worldCentre(b);
        return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
    });
    // Stops the test on a wrong count, which also keeps titles[index] within its seven entries.
    ASSERT_EQ(tiles.size(), std::size(titles)) << "the last row hides its two spare tiles";
    for (size_t index = 0; index < tiles.size(); ++index) {
        SCOPED_TRACE(titles[index]);
        EXPECT_EQ(tiles[index]->getDeviceCheckObject(), grid.checks[index]);
        EXPECT_EQ(tiles[index]->itemIndex, static_cast<int>(index));
    }
}

}  // namespace
