/*
 * Supplies the 2D vector and the float hashing that the 3D types reuse. There are two notions of
 * equality: a tolerant == for geometry and an exact Equals for keys. Hashing agrees with Equals,
 * so a hashed container must be given Vector2ExactEqual rather than fall back on ==. Conversion
 * from Vector3 is declared here and defined in Vector3.h, because the two types refer to each
 * other.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>

namespace engine {

// A forward declaration is enough for the constructor that takes a reference; code that uses it
// must include Vector3.h.
struct Vector3;

// A 2D vector. `==` is approximate (as the engine's); `Equals` and hashing are exact.
struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2(const Vector3& v);  // drops z

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Cheaper than magnitude() when lengths are merely compared, as it takes no square root.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors of length 0.00001 or less give zero instead of dividing by almost nothing; (3, 4)
    // gives (0.6, 0.8). Callers cannot count on a unit result.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    friend Vector2 operator*(float s, Vector2 v) { return v * s; }

    // True when the points lie less than about 0.00001 apart, at any magnitude. NaN makes it
    // false, so such a vector differs from itself.
    bool operator==(Vector2 o) const {
        float dx = x - o.x, dy = y - o.y;
        return dx * dx + dy * dy < 9.99999944e-11f;
    }
    bool operator!=(Vector2 o) const { return !(*this == o); }
    // Exact, with NaN equal to NaN, so that a NaN key can be found again.
    bool Equals(Vector2 o) const;

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // The factor is limited to 0 to 1, so the result does not run past either end.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). fmin
    // and fmax skip a NaN when the other value is a number.
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }

    friend std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
};

namespace detail {
inline bool ExactlyEqual(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
// Equal floats hash alike: both zeros, and every NaN, hash as one value.
inline size_t HashFloat(float f) {
    // Not a no-op: -0.0 also passes the test and is replaced by +0.0, whose bits differ.
    if (f == 0.0f) f = 0.0f;
    // NaN has many bit patterns, and ExactlyEqual treats them as one value, so they are reduced to
    // one before the bits are read.
    if (std::isnan(f)) f = std::numeric_limits<float>::quiet_NaN();
    uint32_t bits;
    // Copying the bytes reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return std::hash<uint32_t>{}(bits);
}
// The arguments are not interchangeable, so (1, 2) and (2, 1) normally hash differently.
inline size_t HashCombine(size_t a, size_t b) { return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2)); }
} // namespace detail

inline bool Vector2::Equals(Vector2 o) const { return detail::ExactlyEqual(x, o.x) && detail::ExactlyEqual(y, o.y); }

// Exact equality for hashed containers (the approximate `==` is not transitive).
struct Vector2ExactEqual {
    // Pass this as the equality of an unordered container. The default would use ==, which can
    // call keys equal that hash apart.
    bool operator()(Vector2 a, Vector2 b) const { return a.Equals(b); }
};

} // namespace engine

// Keys that Equals accepts hash alike; keys that are merely close under == usually do not.
template <> struct std::hash<engine::Vector2> {
    size_t operator()(engine::Vector2 v) const {
        return engine::detail::HashCombine(engine::detail::HashFloat(v.x), engine::detail::HashFloat(v.y));
    }
};
