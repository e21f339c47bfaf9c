#pragma once

#include "platform/engine/Types.h"
#include "widgets/ItemRowView.h"
#include "widgets/ResultItemView.h"

// A table cell of result-group tiles side by side.
class ResultRowView : public ItemRowView<ResultItemView> {
public:
    // A new autoreleased row of `count` hidden items, or null when set-up fails.
    static ResultRowView* create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                 float scale);

    // Null outside 0 to count - 1.
    ResultItemView* getResultItemView(int column) const { return getItemView(column); }
};
