/*
 * Creates cells, which keep INVALID_INDEX until a table shows them.
 */
#include "platform/engine/ui/TableViewCell.h"

namespace engine::ui {

TableViewCell* TableViewCell::create() {
    return createNode<TableViewCell>();
}

}  // namespace engine::ui
