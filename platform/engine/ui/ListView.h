#pragma once

#include "platform/engine/RefVector.h"
#include "platform/engine/ui/ScrollView.h"

namespace engine::ui {

// A scroll view whose items stack from the top down, each at the left edge. The content
// is at least as high as the view, so a short list starts at the view's top edge.
// Children added with `addChild` go into the container without taking part in the layout.
class ListView : public ScrollView {
public:
    static ListView* create(Size viewSize);

    // Appends the item below the others and lays the list out again.
    void pushBackCustomItem(Node* item);
    const RefVector<Node>& getItems() const { return items; }
    // Lays the items out again, for items whose size changed, and shows the top.
    void forceDoLayout();

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

private:
    RefVector<Node> items;
};

}  // namespace engine::ui
