/*
 * Builds nodes sized to the window and a variant that fills its rectangle with one colour. That
 * fill is kept as the node's own colour and opacity, which `draw` reads back, so `setColor` and
 * `setOpacity` change a live layer.
 */
#include "platform/engine/Layer.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"

namespace engine {

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() { return createNode<LayerColor>(); }

LayerColor* LayerColor::create(Color4B fill) {
    const Size size = Director::getInstance()->getWinSize();
    return createNode<LayerColor>(fill, size.width, size.height);
}

LayerColor* LayerColor::create(Color4B fill, float width, float height) {
    return createNode<LayerColor>(fill, width, height);
}

// Starts with alpha 0, so the layer stays invisible until its opacity is raised.
bool LayerColor::init() {
    const Size size = Director::getInstance()->getWinSize();
    return init(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::init(Color4B fill, float width, float height) {
    setContentSize({width, height});
    setColor({fill.r, fill.g, fill.b});
    setOpacity(fill.a);
    return true;
}

void LayerColor::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    const Size size = getContentSize();
    Color4F fill(Color4B(getColor(), 255));
    // `visit` has already multiplied in this node's opacity; using it here again would apply it
    // twice.
    fill.a = displayedOpacity;
    canvas.fillPolygon(
        transform, {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}}, fill);
}

}  // namespace engine
