#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"

namespace engine {

// Draws its children only where its stencil node draws.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil);
    bool init(Node* stencil);

    Node* getStencil() const { return stencil.get(); }
    void setInverted(bool value) { inverted = value; }
    bool isInverted() const { return inverted; }
    void setAlphaThreshold(float value) { alphaThreshold = value; }
    float getAlphaThreshold() const { return alphaThreshold; }

    // Children show where the stencil, placed as a child of this node, covers, or where
    // it does not when inverted. Coverage counts at any alpha; the threshold is not used.
    void visit(Canvas& canvas, const AffineTransform& parentTransform,
               float parentOpacity) override;

private:
    RefPtr<Node> stencil;
    bool inverted = false;
    float alphaThreshold = 1;
};

}  // namespace engine
