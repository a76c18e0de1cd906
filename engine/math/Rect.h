/*
 * Stores a rectangle as origin plus size and derives its edges on each call, so the tests and
 * combinations work on minimum and maximum values. They expect a width and height of 0 or more;
 * with a negative width, maxX() falls below minX().
 */
#pragma once

#include <algorithm>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: origin is the bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    constexpr bool containsPoint(const Vec2& p) const {
        // Points on any of the four edges count as inside.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersects(const Rect& o) const {
        // Touching edges count: 0..10 and 10..20 intersect, although intersection() gives them
        // zero size.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The overlap of two rectangles; zero size when they do not overlap.
    Rect intersection(const Rect& o) const {
        float x0 = std::max(minX(), o.minX());
        float y0 = std::max(minY(), o.minY());
        float x1 = std::min(maxX(), o.maxX());
        float y1 = std::min(maxY(), o.maxY());
        if (x1 <= x0 || y1 <= y0)
            return Rect(x0, y0, 0.0f, 0.0f);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const {
        // An empty rectangle still takes part: joining with a default one stretches the result to
        // include the point (0, 0).
        float x0 = std::min(minX(), o.minX());
        float y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX());
        float y1 = std::max(maxY(), o.maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

}  // namespace engine
