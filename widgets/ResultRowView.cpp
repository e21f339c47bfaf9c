/*
 * Makes result rows through the engine's node factory, passing the item count, sizes and scale on
 * unchanged.
 */
#include "widgets/ResultRowView.h"

ResultRowView* ResultRowView::create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                     float scale) {
    return engine::createNode<ResultRowView>(count, itemSize, itemSpacing, scale);
}
