#pragma once

#include <cstddef>
#include <functional>

#include "core/SelectorObject.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/ItemRowView.h"
#include "widgets/SelectorItemView.h"

// A table cell of option items side by side; the option screens put one in each cell.
class SelectorRowView : public ItemRowView<SelectorItemView> {
public:
    // A new autoreleased row of `count` hidden items, or null when set-up fails.
    static SelectorRowView* create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                   float scale);

    // Null outside 0 to count - 1.
    SelectorItemView* getSelectorItemView(int column) const { return getItemView(column); }

    // The option lists of the check screens: one option a cell, cell i showing option
    // count - 1 - i. Cells are 640 x 81 design units with 9 of spacing, the top one 9 more, so
    // that the list clears the table's upper edge. The size of cell `index` at the layout scale.
    static engine::Size optionCellSize(ssize_t index, size_t count, float scale);
    // The row of cell `index`, reused from the table or made: a cell outside the list shows its
    // item hidden; any other shows its option, and the item calls `onChanged` with itself and
    // the option's index once it has flipped the option. Null when no row can be made.
    static SelectorRowView* optionCell(
        engine::ui::TableView* table, ssize_t index,
        const engine::RefVector<SelectorObject>& options,
        const std::function<void(SelectorItemView* item, size_t optionIndex)>& onChanged,
        float scale);
};
