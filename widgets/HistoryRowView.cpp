/*
 * Creates a row whose set-up is the init inherited from ItemRowView.
 */
#include "widgets/HistoryRowView.h"

HistoryRowView* HistoryRowView::create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                       float scale) {
    return engine::createNode<HistoryRowView>(count, itemSize, itemSpacing, scale);
}
