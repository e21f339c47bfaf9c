/*
 * Stacks items by keeping an ordered list of them beside the scroll view's children. Adding an
 * item lays the list out at once; the removal methods here only forget it, so call `forceDoLayout`
 * to close a gap.
 */
#include "platform/engine/ui/ListView.h"

#include <algorithm>

#include "platform/engine/RefPtr.h"

namespace engine::ui {

ListView* ListView::create(Size viewSize) {
    return createNode<ListView>(viewSize);
}

void ListView::pushBackCustomItem(Node* item) {
    // An item that already has a parent is ignored.
    if (!item || item->getParent()) {
        return;
    }
    items.pushBack(item);
    addChild(item);
    forceDoLayout();
}

void ListView::forceDoLayout() {
    float itemsHeight = 0;
    for (Node* item : items) {
        itemsHeight += item->getBoundingBox().size.height;
    }
    const float contentHeight = std::max(getViewSize().height, itemsHeight);
    setContentSize({getViewSize().width, contentHeight});
    // Y grows upwards, so stacking starts at the content's height. In a view 100 high, items of 30
    // and 20 get their bottoms at 70 and 50.
    float top = contentHeight;
    for (Node* item : items) {
        // The bounding box moves with the position, so the anchor's place within it stays.
        const Rect box = item->getBoundingBox();
        const Vec2 anchorInBox = item->getPosition() - box.origin;
        item->setPosition(anchorInBox.x, top - box.size.height + anchorInBox.y);
        top -= box.size.height;
    }
    scrollToTop();
}

void ListView::removeChild(Node* child, bool cleanup) {
    // Keeps the child alive after the list lets go, until the base class has removed it.
    RefPtr<Node> keep(child);
    items.eraseObject(child);
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() {
    items.clear();
    ScrollView::removeAllChildren();
}

}  // namespace engine::ui
