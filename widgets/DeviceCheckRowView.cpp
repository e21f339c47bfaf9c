/*
 * Passes the row's count, sizes and scale to the engine's node factory.
 */
#include "widgets/DeviceCheckRowView.h"

DeviceCheckRowView* DeviceCheckRowView::create(int count, engine::Size itemSize,
                                               engine::Size itemSpacing, float scale) {
    return engine::createNode<DeviceCheckRowView>(count, itemSize, itemSpacing, scale);
}
