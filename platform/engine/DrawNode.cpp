#include "platform/engine/DrawNode.h"

#include "platform/engine/Canvas.h"

namespace engine {
namespace {

std::vector<Vec2> cornersOf(Vec2 origin, Vec2 destination) {
    return {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
}

Color4F faded(Color4F color, float opacity) {
    color.a *= opacity;
    return color;
}

bool isOpaqueFill(const DrawNode::Shape& shape) {
    return (shape.kind == DrawNode::ShapeKind::TRIANGLE ||
            shape.kind == DrawNode::ShapeKind::POLYGON) &&
           shape.fillColor.a >= 1 && shape.borderWidth <= 0;
}

}  // namespace

DrawNode* DrawNode::create() { return createNode<DrawNode>(); }

void DrawNode::drawTriangle(Vec2 first, Vec2 second, Vec2 third, Color4F shapeColor) {
    shapes.push_back({ShapeKind::TRIANGLE, {first, second, third}, shapeColor, 0, {}, 0});
}

void DrawNode::drawPolygon(const Vec2* points, int count, Color4F fillColor, float borderWidth,
                           Color4F borderColor) {
    if (!points || count < 1) {
        return;
    }
    shapes.push_back({ShapeKind::POLYGON, std::vector<Vec2>(points, points + count), fillColor,
                      borderWidth, borderColor, 0});
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int count, Color4F shapeColor) {
    drawPolygon(points, static_cast<int>(count), shapeColor, 0, {});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F shapeColor) {
    shapes.push_back({ShapeKind::SOLID_RECT, {origin, destination}, shapeColor, 0, {}, 0});
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F shapeColor) {
    shapes.push_back({ShapeKind::RECT, {origin, destination}, {}, 1, shapeColor, 0});
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F shapeColor) {
    shapes.push_back({ShapeKind::DOT, {center}, shapeColor, 0, {}, radius});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F shapeColor) {
    shapes.push_back({ShapeKind::SEGMENT, {from, to}, shapeColor, 0, {}, radius});
}

void DrawNode::clear() { shapes.clear(); }

void DrawNode::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    for (size_t index = 0; index < shapes.size(); ++index) {
        const Shape& shape = shapes[index];
        // A run of opaque fills of one colour (a QR code's modules, say) is one area, so
        // the edges the shapes share leave no seams.
        if (isOpaqueFill(shape)) {
            std::vector<std::vector<Vec2>> run{shape.points};
            while (index + 1 < shapes.size() && isOpaqueFill(shapes[index + 1]) &&
                   shapes[index + 1].fillColor == shape.fillColor) {
                run.push_back(shapes[++index].points);
            }
            canvas.fillPolygons(transform, run, faded(shape.fillColor, displayedOpacity));
            continue;
        }
        switch (shape.kind) {
            case ShapeKind::TRIANGLE:
            case ShapeKind::POLYGON:
                canvas.fillPolygon(transform, shape.points, faded(shape.fillColor, displayedOpacity));
                // The border reaches its width to either side of the edges.
                canvas.strokePolygon(transform, shape.points, 2 * shape.borderWidth,
                                     faded(shape.borderColor, displayedOpacity));
                break;
            case ShapeKind::SOLID_RECT:
                canvas.fillPolygon(transform, cornersOf(shape.points[0], shape.points[1]),
                                   faded(shape.fillColor, displayedOpacity));
                break;
            case ShapeKind::RECT:
                canvas.strokePolygon(transform, cornersOf(shape.points[0], shape.points[1]),
                                     shape.borderWidth, faded(shape.borderColor, displayedOpacity));
                break;
            case ShapeKind::DOT:
                canvas.fillCircle(transform, shape.points[0], shape.radius,
                                  faded(shape.fillColor, displayedOpacity));
                break;
            case ShapeKind::SEGMENT:
                canvas.drawSegment(transform, shape.points[0], shape.points[1], shape.radius,
                                   faded(shape.fillColor, displayedOpacity));
                break;
        }
    }
}

}  // namespace engine
