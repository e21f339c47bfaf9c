#pragma once

#include <vector>

#include "platform/engine/Types.h"
#include "platform/engine/ui/TableViewCell.h"

// A table cell that holds `itemCount` item views of one family side by side, each hidden until
// the screen that fills the cell shows it. Item i is centred at x = spacing.width * (i + 1) +
// i * itemSize.width + itemSize.width / 2, y = spacing.height + itemSize.height / 2 and carries
// the tag i + 1. The row leaves its own content size to the table's cell size. `Item` is made by
// a static `create(Size itemSize, float scale)` that gives null on failure.
template <typename Item>
class ItemRowView : public engine::ui::TableViewCell {
public:
    // A count of 0 or less gives an empty row.
    virtual bool init(int count, engine::Size size, engine::Size spacing, float factor) {
        if (!TableViewCell::init()) {
            return false;
        }
        itemCount = count;
        itemSize = size;
        itemSpacing = spacing;
        scale = factor;
        for (int column = 0; column < count; ++column) {
            Item* item = Item::create(itemSize, scale);
            if (!item) {
                return false;
            }
            item->setPosition(itemSpacing.width * static_cast<float>(column + 1) +
                                  static_cast<float>(column) * itemSize.width + itemSize.width / 2,
                              itemSpacing.height + itemSize.height / 2);
            item->setVisible(false);
            addChild(item, ITEM_Z_ORDER, FIRST_ITEM_TAG + column);
            itemViews.push_back(item);
        }
        return true;
    }

    void onEnter() override {
        TableViewCell::onEnter();
        isFirstEnter = false;
    }

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    bool isFirstEnter = true;

protected:
    // Item `column` of the row; null outside 0 to itemCount - 1.
    Item* getItemView(int column) const {
        if (column < 0 || column >= itemCount) {
            return nullptr;
        }
        return itemViews[static_cast<size_t>(column)];
    }

private:
    static constexpr int FIRST_ITEM_TAG = 1;
    static constexpr int ITEM_Z_ORDER = 0;

    int itemCount = 0;
    engine::Size itemSize;
    engine::Size itemSpacing;
    float scale = 0;
    // The row's children, so they live as long as the row.
    std::vector<Item*> itemViews;
};
