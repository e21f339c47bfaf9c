/*
 * Draws a subtree through a mask: the stencil is rendered first, then the ordinary node traversal
 * runs inside the stencilled section.
 */
#include "platform/engine/ClippingNode.h"

#include "platform/engine/Canvas.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) { return createNode<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencilNode) {
    stencil = stencilNode;
    return true;
}

void ClippingNode::visit(Canvas& canvas, const AffineTransform& parentTransform,
                         float parentOpacity) {
    if (!isVisible()) {
        return;
    }
    canvas.beginStencil();
    if (stencil) {
        // Full opacity keeps the mask independent of how faded this node or its parents are.
        stencil->visit(canvas, parentTransform.after(getNodeToParentTransform()), 1);
    }
    canvas.beginStencilled(inverted ? StencilMode::OUTSIDE : StencilMode::INSIDE);
    Node::visit(canvas, parentTransform, parentOpacity);
    canvas.endStencilled();
}

}  // namespace engine
