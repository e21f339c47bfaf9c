#pragma once

#include "platform/engine/Types.h"
#include "widgets/HistoryItemView.h"
#include "widgets/ItemRowView.h"

// A table cell of stored-result items side by side; the history screen puts one in each cell.
class HistoryRowView : public ItemRowView<HistoryItemView> {
public:
    // A new autoreleased row of `count` hidden items, or null when set-up fails.
    static HistoryRowView* create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                  float scale);

    // Null outside 0 to count - 1.
    HistoryItemView* getHistoryItemView(int column) const { return getItemView(column); }
};
