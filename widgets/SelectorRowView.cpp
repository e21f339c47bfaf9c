/*
 * Supplies the size and the content of each cell in a table of options, one option to a cell. Both
 * functions count cells from the bottom, so the last cell is the top one and shows option 0.
 * optionCell rewrites the item's visibility and callback on every use, since a reused row still
 * carries those of its former cell.
 */
#include "widgets/SelectorRowView.h"

namespace {

constexpr engine::Size OPTION_SIZE{640, 81};
constexpr engine::Size OPTION_SPACING{0, 9};
constexpr float TOP_OPTION_EXTRA = 9;
constexpr int OPTIONS_PER_ROW = 1;

}  // namespace

SelectorRowView* SelectorRowView::create(int count, engine::Size itemSize, engine::Size itemSpacing,
                                         float scale) {
    return engine::createNode<SelectorRowView>(count, itemSize, itemSpacing, scale);
}

engine::Size SelectorRowView::optionCellSize(ssize_t index, size_t count, float scale) {
    // With 3 options, cell 2 is the top one and gets 81 + 9 + 9 = 99 units; cells 0 and 1 get 90.
    const bool isTop = index + 1 == static_cast<ssize_t>(count);
    const float height =
        OPTION_SIZE.height + OPTION_SPACING.height + (isTop ? TOP_OPTION_EXTRA : 0);
    return engine::Size(OPTION_SIZE.width, height) * scale;
}

SelectorRowView* SelectorRowView::optionCell(
    engine::ui::TableView* table, ssize_t index, const engine::RefVector<SelectorObject>& options,
    const std::function<void(SelectorItemView* item, size_t optionIndex)>& onChanged, float scale) {
    // The option tables hold only the rows made here.
    auto* row = static_cast<SelectorRowView*>(table->dequeueCell());
    if (!row) {
        row = create(OPTIONS_PER_ROW, OPTION_SIZE * scale, OPTION_SPACING * scale, scale);
        if (!row) {
            return nullptr;
        }
    }
    SelectorItemView* item = row->getSelectorItemView(0);
    const auto count = static_cast<ssize_t>(options.size());
    const bool isInList = index >= 0 && index < count;
    item->setVisible(isInList);
    if (!isInList) {
        // Drops the callback of the option this row showed before.
        item->callbackChanged = nullptr;
        return row;
    }
    // With 5 options, cell 0 shows option 4 and cell 4 shows option 0. The range check above keeps
    // the result from going negative before the cast.
    const auto optionIndex = static_cast<size_t>(count - 1 - index);
    item->setSelectorObject(options[optionIndex]);
    item->itemIndex = static_cast<int>(optionIndex);
    // onChanged is copied because the caller's reference may be gone by the time of a tap; the
    // item is a plain pointer since it owns this callback.
    item->callbackChanged = [onChanged, item, optionIndex] { onChanged(item, optionIndex); };
    return row;
}
