#pragma once

#include <sys/types.h>

#include "platform/engine/Node.h"

namespace engine::ui {

// One cell of a table view, placed by its lower-left corner. The table hands cells that
// scrolled out of view back through `TableView::dequeueCell` for reuse.
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    // The index the cell shows now; INVALID_INDEX while it waits for reuse.
    ssize_t getIndex() const { return index; }

private:
    friend class TableView;

    ssize_t index = INVALID_INDEX;
};

}  // namespace engine::ui
