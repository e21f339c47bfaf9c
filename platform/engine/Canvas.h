#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/Types.h"

namespace engine {

class Texture2D;

// How an image covers a node's content rectangle: stretched to `size`, mirrored as asked.
struct ImageBox {
    Size size;
    bool flippedX = false;
    bool flippedY = false;
};

// Text to lay out in a label's content box, at the size the label measured it with.
struct TextBox {
    std::string_view text;
    const LabelFont& font;
    float fontSize = 0;
    Size size;
    // 0 keeps each line whole.
    float wrapWidth = 0;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    Color4F color;
};

// Where a stencilled subtree shows: where its stencil drew, or everywhere else.
enum class StencilMode { INSIDE, OUTSIDE };

// Where a renderer paints; each node kind draws itself through it. Every call takes the
// node-to-world transform of the node that draws and the node's own coordinates, with
// the y axis pointing up from the bottom-left corner. Widths are in the node's units,
// and colours carry the node's displayed opacity in their alpha.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Shapes. Polygons filled in one call cover their union, so shared edges leave no seam.
    virtual void fillPolygons(const AffineTransform& transform,
                              const std::vector<std::vector<Vec2>>& polygons, Color4F color) = 0;
    void fillPolygon(const AffineTransform& transform, const std::vector<Vec2>& points,
                     Color4F color) {
        fillPolygons(transform, {points}, color);
    }
    // The closed outline, its line centred on the edges.
    virtual void strokePolygon(const AffineTransform& transform, const std::vector<Vec2>& points,
                               float lineWidth, Color4F color) = 0;
    virtual void fillCircle(const AffineTransform& transform, Vec2 center, float radius,
                            Color4F color) = 0;
    // A line `2 radius` wide with round ends.
    virtual void drawSegment(const AffineTransform& transform, Vec2 from, Vec2 to, float radius,
                             Color4F color) = 0;

    // Images and text. A tint other than white multiplies the image's colours.
    virtual void drawImage(const AffineTransform& transform, const Texture2D& image,
                           const ImageBox& box, Color4F tint) = 0;
    virtual void drawText(const AffineTransform& transform, const TextBox& box) = 0;

    // Clipping: until the matching `popClip`, drawing shows only inside the polygon (and
    // inside every clip pushed before it). A scroll view clips its visit to its view
    // rectangle this way.
    virtual void pushClip(const AffineTransform& transform, const std::vector<Vec2>& polygon) = 0;
    void pushClipRect(const AffineTransform& transform, const Rect& rect) {
        pushClip(transform, {rect.origin,
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}});
    }
    virtual void popClip() = 0;

    // Stencils: what is drawn after `beginStencil` is the stencil and never shows; what is
    // drawn after `beginStencilled` until `endStencilled` shows as the mode says, by the
    // stencil's coverage.
    virtual void beginStencil() = 0;
    virtual void beginStencilled(StencilMode mode) = 0;
    virtual void endStencilled() = 0;
};

}  // namespace engine
