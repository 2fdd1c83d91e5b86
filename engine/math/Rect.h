/*
 * Describes a rectangle by a corner and a size that may be negative. The edge getters sort the two
 * sides, and Contains and Overlaps go through them, so both tests work whichever way the rectangle
 * was drawn. The stored fields are never normalised, and both equality tests compare them as they
 * are.
 */
#pragma once
#include <cmath>
#include <ostream>
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle from (x, y) with a size. `==` is exact (NaN unequal);
// `Equals` treats NaN as equal to NaN.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Rect(Vector2 pos, Vector2 size) : x(pos.x), y(pos.y), width(size.x), height(size.y) {}

    // Turns edges into a size: (1, 2, 4, 6) becomes x 1, y 2, width 3, height 4. Swapped edges
    // give negative sizes.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // With x = 5 and width = -3 the edges are 2 and 5.
    float xMin() const { return std::fmin(x, x + width); }
    float yMin() const { return std::fmin(y, y + height); }
    float xMax() const { return std::fmax(x, x + width); }
    float yMax() const { return std::fmax(y, y + height); }
    // The stored corner, which differs from min() when a size is negative.
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // Inclusive of the minimum edges, exclusive of the maximum ones.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons: rectangles that share just an edge do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    // Two rectangles covering the same area from opposite corners are unequal here and in Equals.
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    bool Equals(const Rect& o) const {
        auto eq = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return eq(x, o.x) && eq(y, o.y) && eq(width, o.width) && eq(height, o.height);
    }
    friend std::ostream& operator<<(std::ostream& os, const Rect& r) {
        return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
    }
};

} // namespace engine
