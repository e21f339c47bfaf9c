#include "platform/engine/ClippingNode.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) { return createNode<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencilNode) {
    stencil = stencilNode;
    return true;
}

}  // namespace engine
