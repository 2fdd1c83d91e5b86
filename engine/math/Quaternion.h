/*
 * Represents rotations as quaternions, builds them from an axis and angle or from Euler angles,
 * and applies them to vectors. Products compose from right to left: a * b turns by b first. Euler
 * relies on that order, and eulerAngles undoes it. Rotating a vector and reading angles assume
 * unit length, which nothing here enforces on components passed in directly.
 */
#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Euler angles are in degrees and applied z, then x, then y, as the engine does.
struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // A quaternion holds half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    // The axis may have any length above the cut-off in normalized().
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.normalized();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // The factors stand in reverse of the order they apply; swapping them gives another rotation
    // and breaks the match with eulerAngles.
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3(0, 1, 0)) * AngleAxis(ex, Vector3(1, 0, 0)) * AngleAxis(ez, Vector3(0, 0, 1));
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Degrees in [0, 360).
    Vector3 eulerAngles() const {
        float sinX = 2.0f * (w * x - y * z);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
        float ex, ey, ez;
        // Near 90 degrees up or down, within about 0.8 degrees, the y and z turns share one axis
        // and cannot be told apart. The whole turn goes to y, z becomes 0 and x snaps to exactly a
        // quarter turn.
        if (std::fabs(sinX) > 0.9999f) {
            ex = std::copysign(Mathf::PI / 2.0f, sinX);
            ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
            ez = 0.0f;
        } else {
            ex = std::asin(sinX);
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        }
        auto wrap = [](float deg) {
            deg = std::fmod(deg, 360.0f);
            // fmod keeps the sign, so -90 stays negative and becomes 270 here. A tiny negative
            // angle can round to exactly 360 in this addition, which the next line takes back to
            // 0.
            if (deg < 0) deg += 360.0f;
            if (deg >= 360.0f) deg -= 360.0f;
            return deg;
        };
        return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
    }

    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = q v q^-1, expanded.
        Vector3 u(x, y, z);
        // Two cross products replace two full quaternion products. The shortcut holds for unit
        // quaternions.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Dividing by the squared length makes this right for non-unit input as well; the all-zero
    // quaternion has no inverse and gives identity.
    static Quaternion Inverse(Quaternion q) {
        float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        if (n == 0.0f) return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Meant for unit quaternions. q and -q describe the same rotation, yet their dot product is
    // -1, so they compare unequal.
    bool operator==(Quaternion o) const { return Dot(*this, o) > 0.999999f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
    // Exact on each component, unlike ==.
    bool IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
};

} // namespace engine
