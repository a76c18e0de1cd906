/*
 * Maps rectangles through affine transforms, chains two transforms into one and inverts them.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
    // A rotation can put any corner outermost, so all four are mapped before taking the extremes.
    Vec2 p0 = apply(Vec2(r.minX(), r.minY()));
    Vec2 p1 = apply(Vec2(r.maxX(), r.minY()));
    Vec2 p2 = apply(Vec2(r.minX(), r.maxY()));
    Vec2 p3 = apply(Vec2(r.maxX(), r.maxY()));
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::concat(const AffineTransform& inner) const {
    AffineTransform r;
    r.a = a * inner.a + c * inner.b;
    r.b = b * inner.a + d * inner.b;
    r.c = a * inner.c + c * inner.d;
    r.d = b * inner.c + d * inner.d;
    // The inner offset passes through this linear part first: scaling by 2 after a shift of 3
    // gives tx = 6.
    r.tx = a * inner.tx + c * inner.ty + tx;
    r.ty = b * inner.tx + d * inner.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverse() const {
    float determinant = a * d - b * c;
    // A map that flattens the plane has no inverse; identity is returned instead of dividing by 0.
    if (determinant == 0.0f)
        return identity();
    float inv = 1.0f / determinant;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

}  // namespace engine
