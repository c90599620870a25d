/*
 * Works out rectangle tests and affine transform arithmetic for the types of Geometry.h. The
 * rectangle code goes through the min and max edges, and both bounding boxes are built as edges
 * first, then turned back into origin and size.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace eng {

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Rules out a gap on either axis, so touching edges count as intersecting: x ranges 0..10 and
// 10..20 meet.
bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

// A zero-size rect still counts as a point: a default rect joined with (5, 5, 1, 1) gives (0, 0,
// 6, 6).
Rect Rect::unionWithRect(const Rect& other) const {
    const float minX = std::min(getMinX(), other.getMinX());
    const float minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX());
    const float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// All four corners are needed because rotation can make any of them an extreme. With a=0, b=1,
// c=-1, d=0, the rect (0, 0, 4, 2) becomes (-2, 0, 2, 4).
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: scaling by 2 after a move of 3 gives tx = 6, while moving by 3 after the scaling
// gives tx = 3.
AffineTransform AffineTransform::concat(const AffineTransform& first) const {
    AffineTransform r;
    r.a = a * first.a + c * first.b;
    r.b = b * first.a + d * first.b;
    r.c = a * first.c + c * first.d;
    r.d = b * first.c + d * first.d;
    r.tx = a * first.tx + c * first.ty + tx;
    r.ty = b * first.tx + d * first.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane, such as a zero scale, cannot be undone; the caller gets
    // identity, with no other sign of it.
    if (det == 0.f)
        return identity();
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The translation is undone through the inverted matrix: for scale 2 and tx 6, det is 4, a
    // becomes 0.5 and tx becomes -12 / 4 = -3, so 6 maps back to 0.
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace eng
