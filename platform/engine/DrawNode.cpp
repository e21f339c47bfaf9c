/*
 * Records shapes as small records plus one shared point buffer, and replays them in the order
 * added on every draw. Each public draw call funnels into addShape, which appends the points and
 * remembers their range; draw reads that range back through getPoints and picks the canvas call by
 * shape kind. Fill and border colours are stored unfaded, and the displayed opacity is multiplied
 * in at draw time, so a change of opacity needs no re-recording.
 */
#include "platform/engine/DrawNode.h"

#include "platform/engine/Canvas.h"

namespace engine {
namespace {

std::vector<Vec2> cornersOf(Vec2 origin, Vec2 destination) {
    // Goes round the rectangle so that neighbours in the list share an edge: (0,0) and (4,2) give
    // (0,0), (4,0), (4,2), (0,2).
    return {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
}

std::vector<Vec2> asList(std::span<const Vec2> span) {
    return {span.begin(), span.end()};
}

Color4F faded(Color4F color, float opacity) {
    color.a *= opacity;
    return color;
}

// Tests the recorded alpha, not the displayed opacity, so a run is still merged while the node
// fades. Bordered shapes are excluded because each needs its own stroke, and translucent ones
// because their overlaps should show.
bool isOpaqueFill(const DrawNode::Shape& shape) {
    return (shape.kind == DrawNode::ShapeKind::TRIANGLE ||
            shape.kind == DrawNode::ShapeKind::POLYGON) &&
           shape.fillColor.a >= 1 && shape.borderWidth <= 0;
}

}  // namespace

DrawNode* DrawNode::create() {
    return createNode<DrawNode>();
}

void DrawNode::addShape(ShapeKind kind, std::span<const Vec2> shapePoints, Color4F fillColor,
                        float borderWidth, Color4F borderColor, float radius) {
    // The range must be taken before the points are appended, as points.size() is the new shape's
    // start. A triangle after one rectangle gets firstPoint 2 and pointCount 3. Offsets stay valid
    // when the buffer reallocates, where pointers would not.
    shapes.push_back(
        {kind, points.size(), shapePoints.size(), fillColor, borderWidth, borderColor, radius});
    points.insert(points.end(), shapePoints.begin(), shapePoints.end());
}

void DrawNode::drawTriangle(Vec2 first, Vec2 second, Vec2 third, Color4F shapeColor) {
    const Vec2 corners[] = {first, second, third};
    addShape(ShapeKind::TRIANGLE, corners, shapeColor, 0, {}, 0);
}

void DrawNode::drawPolygon(const Vec2* polygon, int count, Color4F fillColor, float borderWidth,
                           Color4F borderColor) {
    if (!polygon || count < 1) {
        return;
    }
    addShape(ShapeKind::POLYGON, std::span<const Vec2>(polygon, static_cast<size_t>(count)),
             fillColor, borderWidth, borderColor, 0);
}

void DrawNode::drawSolidPoly(const Vec2* polygon, unsigned int count, Color4F shapeColor) {
    // A count too large for int turns negative here and is rejected by drawPolygon.
    drawPolygon(polygon, static_cast<int>(count), shapeColor, 0, {});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F shapeColor) {
    // Only the two opposite corners are stored; draw expands them to four.
    const Vec2 corners[] = {origin, destination};
    addShape(ShapeKind::SOLID_RECT, corners, shapeColor, 0, {}, 0);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F shapeColor) {
    const Vec2 corners[] = {origin, destination};
    // An outline has no fill: the colour is recorded as the border's, with width 1.
    addShape(ShapeKind::RECT, corners, {}, 1, shapeColor, 0);
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F shapeColor) {
    addShape(ShapeKind::DOT, std::span<const Vec2>(&center, 1), shapeColor, 0, {}, radius);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F shapeColor) {
    const Vec2 ends[] = {from, to};
    addShape(ShapeKind::SEGMENT, ends, shapeColor, 0, {}, radius);
}

void DrawNode::clear() {
    shapes.clear();
    points.clear();
}

void DrawNode::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    for (size_t index = 0; index < shapes.size(); ++index) {
        const Shape& shape = shapes[index];
        // A run of opaque fills of one colour (a QR code's modules, say) is one area, so
        // the edges the shapes share leave no seams.
        if (isOpaqueFill(shape)) {
            std::vector<std::vector<Vec2>> run{asList(getPoints(shape))};
            while (index + 1 < shapes.size() && isOpaqueFill(shapes[index + 1]) &&
                   shapes[index + 1].fillColor == shape.fillColor) {
                // Advances index past each shape taken into the run, so with three matching
                // triangles at 0 to 2 the outer loop resumes at 3. Only adjacent shapes join,
                // which preserves the drawing order.
                run.push_back(asList(getPoints(shapes[++index])));
            }
            canvas.fillPolygons(transform, run, faded(shape.fillColor, displayedOpacity));
            continue;
        }
        const std::vector<Vec2> shapePoints = asList(getPoints(shape));
        switch (shape.kind) {
            case ShapeKind::TRIANGLE:
            case ShapeKind::POLYGON:
                canvas.fillPolygon(transform, shapePoints,
                                   faded(shape.fillColor, displayedOpacity));
                // The border reaches its width to either side of the edges.
                canvas.strokePolygon(transform, shapePoints, 2 * shape.borderWidth,
                                     faded(shape.borderColor, displayedOpacity));
                break;
            case ShapeKind::SOLID_RECT:
                canvas.fillPolygon(transform, cornersOf(shapePoints[0], shapePoints[1]),
                                   faded(shape.fillColor, displayedOpacity));
                break;
            case ShapeKind::RECT:
                canvas.strokePolygon(transform, cornersOf(shapePoints[0], shapePoints[1]),
                                     shape.borderWidth, faded(shape.borderColor, displayedOpacity));
                break;
            case ShapeKind::DOT:
                canvas.fillCircle(transform, shapePoints[0], shape.radius,
                                  faded(shape.fillColor, displayedOpacity));
                break;
            case ShapeKind::SEGMENT:
                canvas.drawSegment(transform, shapePoints[0], shapePoints[1], shape.radius,
                                   faded(shape.fillColor, displayedOpacity));
                break;
        }
    }
}

}  // namespace engine
