#include "widgets/SelectorRowView.h"

SelectorRowView* SelectorRowView::create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                         float scale) {
    return engine::createNode<SelectorRowView>(count, itemSize, itemSpacing, scale);
}
