#include "platform/engine/DrawNode.h"

namespace engine {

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

void DrawNode::draw(Canvas&, const AffineTransform&, float) {}

}  // namespace engine
