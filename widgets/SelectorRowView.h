#pragma once

#include "platform/engine/Types.h"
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
};
