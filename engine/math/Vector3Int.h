/*
 * Gives integer 3D coordinates with exact equality, conversions to the float and 2D types, and a
 * matching hash.
 */
#pragma once
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace engine {

// Adding and subtracting work on plain ints without saturation, so sums must stay within the range
// of int.
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}

    // Halves go to even on each axis, so 2.5 becomes 2 and 3.5 becomes 4; NaN becomes 0.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    // Rounds towards negative infinity: -0.2 gives -1.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
    // Drops z without a cast, so cells that differ in z alone become the same 2D cell.
    operator Vector2Int() const { return {x, y}; }
    Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(Vector3Int o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(Vector3Int o) const { return !(*this == o); }
    friend std::ostream& operator<<(std::ostream& os, Vector3Int v) {
        return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    }
};

} // namespace engine

template <> struct std::hash<engine::Vector3Int> {
    size_t operator()(engine::Vector3Int v) const {
        // Reuses the packed 2D hash for x and y, then mixes in z, so cells stacked along z
        // normally get different values.
        size_t h = std::hash<engine::Vector2Int>{}({v.x, v.y});
        return engine::detail::HashCombine(h, std::hash<int>{}(v.z));
    }
};
