/*
 * Extends the 2D vector with z and converts implicitly in both directions, dropping z one way and
 * setting it to 0 the other. It follows the same split as Vector2: tolerant == for geometry, exact
 * Equals to go with the hash. The exact comparison and the hashing come from the detail helpers in
 * Vector2.h.
 */
#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector. `==` is approximate (as the engine's); `Equals` and hashing are exact.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out, so a flat position can be written with two numbers.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected and lands on the plane z =
    // 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Lengths of 0.00001 or less give the zero vector, which callers that need a direction must
    // expect.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    friend Vector3 operator*(float s, Vector3 v) { return v * s; }

    // Measures the distance between the points, not each axis alone: it must be under about
    // 0.00001. NaN never compares equal.
    bool operator==(Vector3 o) const {
        float dx = x - o.x, dy = y - o.y, dz = z - o.z;
        return dx * dx + dy * dy + dz * dz < 9.99999944e-11f;
    }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    // Exact, with NaN equal to NaN (as Vector2::Equals).
    bool Equals(Vector3 o) const {
        return detail::ExactlyEqual(x, o.x) && detail::ExactlyEqual(y, o.y) && detail::ExactlyEqual(z, o.z);
    }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments flips the sign: right crossed with up gives
    // forward, up crossed with right gives (0, 0, -1).
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // The factor is clamped to 0 to 1 before use.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Picks each component on its own, which is what Bounds needs to grow a box corner. A NaN
    // component gives way to the other vector's number.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returns the target itself when it is in reach, so no rounding error remains. The zero
        // test matters for a negative maxDelta, where the first test fails and the division below
        // would be by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        // A step along the unit direction: from the origin towards (0, 0, 10) by 3 gives (0, 0,
        // 3). A negative maxDelta steps away.
        return current + d / m * maxDelta;
    }

    friend std::ostream& operator<<(std::ostream& os, Vector3 v) {
        return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    }
};

// Placed here because the body reads members of Vector3, which must be complete by now. inline
// lets several source files include the definition.
inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

} // namespace engine

template <> struct std::hash<engine::Vector3> {
    size_t operator()(engine::Vector3 v) const {
        using namespace engine::detail;
        // Folds in z after x and y, so the order of the components counts. The result agrees with
        // Equals, so a hashed container needs an equality built on that, not on ==.
        return HashCombine(HashCombine(HashFloat(v.x), HashFloat(v.y)), HashFloat(v.z));
    }
};
