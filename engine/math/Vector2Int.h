/*
 * Provides exact integer cells, conversions to and from Vector2, and a hash for using them as
 * keys. Going from floats takes a named rounding, while going to floats is implicit. Equality is
 * exact here, so the default container equality fits the hash.
 */
#pragma once
#include <functional>
#include <ostream>
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// An integer 2D vector; cells of the board are keyed by it.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    // Halves go to the even neighbour: (0.5, 1.5) gives (0, 2). NaN becomes 0 and huge values
    // saturate.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    // Rounds down, not towards zero, so -0.5 falls in cell -1 and cells on both sides of the
    // origin are equally wide.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int Min(Vector2Int a, Vector2Int b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static Vector2Int Max(Vector2Int a, Vector2Int b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }

    // Floats hold integers exactly up to 2^24; larger coordinates may be rounded.
    operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    Vector2Int operator*(int s) const { return {x * s, y * s}; }
    bool operator==(Vector2Int o) const { return x == o.x && y == o.y; }
    bool operator!=(Vector2Int o) const { return !(*this == o); }
    friend std::ostream& operator<<(std::ostream& os, Vector2Int v) { return os << "(" << v.x << ", " << v.y << ")"; }
};

} // namespace engine

template <> struct std::hash<engine::Vector2Int> {
    size_t operator()(engine::Vector2Int v) const {
        // Packs both coordinates into one 64-bit value, distinct for each cell, before hashing.
        // The step through uint32_t is needed: a negative y widened directly would fill the upper
        // half with ones and wipe out x. (1, -1) packs to 0x00000001FFFFFFFF.
        return std::hash<uint64_t>{}((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) |
                                     static_cast<uint32_t>(v.y));
    }
};
