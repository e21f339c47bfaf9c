#pragma once

#include <span>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

// Shapes kept until cleared, in the node's own coordinates.
class DrawNode : public Node {
public:
    enum class ShapeKind { TRIANGLE, POLYGON, SOLID_RECT, RECT, DOT, SEGMENT };

    struct Shape {
        ShapeKind kind = ShapeKind::POLYGON;
        // The shape's points in the node's point buffer.
        size_t firstPoint = 0;
        size_t pointCount = 0;
        Color4F fillColor;
        float borderWidth = 0;
        Color4F borderColor;
        // The dot's radius, or half the segment's width.
        float radius = 0;
    };

    static DrawNode* create();

    void drawTriangle(Vec2 first, Vec2 second, Vec2 third, Color4F shapeColor);
    void drawPolygon(const Vec2* points, int count, Color4F fillColor, float borderWidth,
                     Color4F borderColor);
    void drawSolidPoly(const Vec2* points, unsigned int count, Color4F shapeColor);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F shapeColor);
    void drawRect(Vec2 origin, Vec2 destination, Color4F shapeColor);
    void drawDot(Vec2 center, float radius, Color4F shapeColor);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F shapeColor);
    void clear();

    const std::vector<Shape>& getShapes() const { return shapes; }
    std::span<const Vec2> getPoints(const Shape& shape) const {
        return std::span<const Vec2>(points).subspan(shape.firstPoint, shape.pointCount);
    }

    void draw(Canvas& canvas, const AffineTransform& transform, float opacity) override;

private:
    void addShape(ShapeKind kind, std::span<const Vec2> shapePoints, Color4F fillColor,
                  float borderWidth, Color4F borderColor, float radius);

    // Clearing keeps the buffers' room, so a drawing made again allocates nothing.
    std::vector<Shape> shapes;
    std::vector<Vec2> points;
};

}  // namespace engine
