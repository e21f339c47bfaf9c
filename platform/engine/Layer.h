#pragma once

#include "platform/engine/Node.h"

namespace engine {

// A node the size of the window; anchor at its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour at the layer's opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(Color4B fill);
    static LayerColor* create(Color4B fill, float width, float height);
    bool init() override;
    bool init(Color4B fill, float width, float height);

    void draw(Canvas& canvas, const AffineTransform& transform, float opacity) override;
};

}  // namespace engine
