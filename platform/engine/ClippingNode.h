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

private:
    RefPtr<Node> stencil;
    bool inverted = false;
    float alphaThreshold = 1;
};

}  // namespace engine
