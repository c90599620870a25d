/*
 * Plain float value types for 2D layout: vectors, sizes, rectangles and affine transforms. A
 * rectangle is kept as an origin and a size, and its edges and centre are computed on request, so
 * there is no cached state to keep in step. Transforms act on points directly and on rectangles
 * through their corners, and chain through concat.
 */
#pragma once

#include <cmath>

namespace eng {

// A point or vector in points (one point is one pixel on the desktop), y up.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero: dividing by 0 follows float rules and gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison with no tolerance, so values reached by different arithmetic may
    // differ; Size and Rect compare the same way.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the corner with the smallest x and y, which is the bottom left with y up. This
// holds only for sizes of zero or more: a negative width puts getMaxX below getMinX, and
// containsPoint is then false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }
    // Edges count as inside.
    bool containsPoint(const Vec2& p) const;
    bool intersectsRect(const Rect& other) const;
    Rect unionWithRect(const Rect& other) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // (a, b) is where the unit x vector lands and (c, d) where the unit y vector lands, before the
    // move by (tx, ty). The defaults make the identity.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static AffineTransform identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding rect of the transformed corners.
    Rect apply(const Rect& r) const;
    // this applied after `first`: (this * first)(p) = this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    // Undoes this transform; gives identity when the determinant a*d - b*c is exactly 0.
    AffineTransform inverse() const;
};

}  // namespace eng
