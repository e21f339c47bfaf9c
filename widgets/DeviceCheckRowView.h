#pragma once

#include "platform/engine/Types.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/ItemRowView.h"

// A table cell of check tiles side by side.
class DeviceCheckRowView : public ItemRowView<DeviceCheckItemView> {
public:
    // A new autoreleased row of `count` hidden items, or null when set-up fails.
    static DeviceCheckRowView* create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                      float scale);

    // Null outside 0 to count - 1.
    DeviceCheckItemView* getDeviceCheckItemView(int column) const { return getItemView(column); }
};
