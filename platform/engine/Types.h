/*
 * Small value types for geometry, colour and 2D transforms, which own nothing and can be copied
 * freely. Points and sizes combine into rectangles, byte colours widen from three channels to four
 * and then to floats, and transforms carry points from one coordinate space to another. Default
 * values are zero, except for the transform, which starts as the identity.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // Compares exactly, with no tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    // `hypot` avoids overflow in the squares; (3, 4) gives 5.
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 other) const { return (*this - other).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue) : width(widthValue), height(heightValue) {}
    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size&) const = default;
};

// The minimum and maximum getters expect a size that is not negative: a width of -5 would put the
// maximum left of the minimum, and `containsPoint` could then match nothing.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y), size(width, height) {}
    constexpr Rect(Vec2 originValue, Size sizeValue) : origin(originValue), size(sizeValue) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a touch on a button's border hits it.
    constexpr bool containsPoint(Vec2 point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
               point.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& other) const {
        // True unless one rectangle lies wholly past the other. Touching edges count: spans 0 to
        // 10 and 10 to 20 intersect, as 10 < 10 is false.
        return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
                 getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr bool operator==(const Color3B&) const = default;

    // Only declared here, because the type is still incomplete inside its own body; the
    // definitions follow the struct.
    static const Color3B WHITE;
    static const Color3B BLACK;
};
// Inline, so that several source files can include this header without duplicate definitions.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

// A default value is transparent black, unlike `BLACK`, whose alpha is 255.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(Color3B color, uint8_t alpha)
        : r(color.r), g(color.g), b(color.b), a(alpha) {}
    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// Channels from 0 to 1.
struct Color4F {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Maps 0 to 0, 51 to 0.2 and 255 to 1. Being explicit, the change of range has to be spelled
    // out by the caller.
    constexpr explicit Color4F(Color4B color)
        : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}
    constexpr bool operator==(const Color4F&) const = default;

    static const Color4F WHITE;
    static const Color4F BLACK;
};
inline constexpr Color4F Color4F::WHITE{1, 1, 1, 1};
inline constexpr Color4F Color4F::BLACK{0, 0, 0, 1};

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    constexpr Vec2 apply(Vec2 point) const {
        // With a and d at 2 and tx at 10, the point (3, 4) goes to (16, 8).
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // The map that applies `first`, then this one.
    constexpr AffineTransform after(const AffineTransform& first) const {
        // The matrix product of this map and `first`, so the order matters. Doubling after a shift
        // of 5 takes x = 1 to 12; shifting after doubling takes it to 7.
        return {a * first.a + c * first.b,       b * first.a + d * first.b,
                a * first.c + c * first.d,       b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverse() const {
        const float determinant = a * d - b * c;
        // Zero means the map flattens the plane, as a scale of 0 does, and cannot be undone. The
        // identity is returned then, so the result alone does not tell a caller that inversion
        // failed.
        if (determinant == 0) {
            return {};
        }
        const float inverseDeterminant = 1 / determinant;
        // The last two entries undo the translation in the inverted axes. For a scale of 2 with tx
        // = 10 the determinant is 4, giving a = 0.5 and tx = -20 / 4 = -5, which takes 16 back to
        // 3.
        return {d * inverseDeterminant,
                -b * inverseDeterminant,
                -c * inverseDeterminant,
                a * inverseDeterminant,
                (c * ty - d * tx) * inverseDeterminant,
                (b * tx - a * ty) * inverseDeterminant};
    }
};

}  // namespace engine
