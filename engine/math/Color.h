/*
 * Holds a colour as floats and does its arithmetic channel by channel, alpha included. Results of
 * the operators are not clamped, so sums and products can leave 0 to 1. Equality is approximate,
 * while Lerp limits its factor rather than its colours.
 */
#pragma once
#include <ostream>
#include "engine/math/Mathf.h"

namespace engine {

// A colour of four floats, usually 0 to 1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too, so halving an opaque colour also makes it half transparent.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Compares the squared distance over four channels with a limit, so colours less than about
    // 0.00001 apart are equal. A NaN channel makes the result false, even against itself.
    bool operator==(const Color& o) const {
        float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
        return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    static Color Lerp(const Color& x, const Color& y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // The weights add up to 1, so white gives about 1; alpha plays no part.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    friend std::ostream& operator<<(std::ostream& os, const Color& c) {
        return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

} // namespace engine
