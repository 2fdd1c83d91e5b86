/*
 * Gathers the scalar maths that the vector, colour and rotation types build on. Conversions to
 * integers round in double first and then pass through a saturating cast, so they have a result
 * for any input. The interpolation and wrapping helpers are built from the clamps and Floor, and
 * NaN runs through the clamps unchanged.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Single-precision maths with the engine's rounding rules: halves round to the even neighbour.
struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float (a denormal), as on desktop processors.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    // Float to int with defined results: NaN gives 0, out-of-range values saturate.
    static int SaturatingToInt(double v) {
        // NaN has to be caught first: it fails both range tests below and would reach the cast,
        // which is undefined for it.
        if (std::isnan(v)) return 0;
        // Every int is exact in a double, so these limits are precise and the final cast sees
        // values that fit. It drops the fraction: -2.7 becomes -2.
        if (v >= 2147483647.0) return std::numeric_limits<int>::max();
        if (v <= -2147483648.0) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    static int64_t SaturatingToInt64(double v) {
        if (std::isnan(v)) return 0;
        // This literal rounds up to 2^63 as a double, one past the largest int64_t, so the test
        // must be >= to keep 2^63 itself away from the cast.
        if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
        if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(v);
    }

    // nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5 gives
    // 2 and 3.5 gives 4.
    static float Round(float f) { return static_cast<float>(std::nearbyint(static_cast<double>(f))); }
    static int RoundToInt(float f) { return SaturatingToInt(std::nearbyint(static_cast<double>(f))); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return SaturatingToInt(std::floor(static_cast<double>(f))); }
    static int CeilToInt(float f) { return SaturatingToInt(std::ceil(static_cast<double>(f))); }

    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    // When either argument is NaN the comparison is false and b is returned, so the order of
    // arguments matters, unlike with std::fmin.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // 1 for zero and positive values, as the engine does.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    // NaN fails both comparisons and comes back as NaN.
    static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of a division by zero. Descending ranges work too: from 20 to 10,
    // the value 15 gives 0.5.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Returns the target itself once it is within reach, so repeated steps land exactly: 0 towards
    // 10 by 3 gives 3, and 9 gives 10. A negative maxDelta moves away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Floor makes negative input wrap upwards: Repeat(-1, 3) is -1 + 1 * 3 = 2. The clamp catches
    // rounding that would fall just outside the range.
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
    // Folds a period of twice the length: PingPong(4, 3) repeats 4 within 6, then gives 3 - |4 -
    // 3| = 2.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // The tolerance grows with the larger magnitude. The tiny floor keeps it above zero, since the
    // strict < would otherwise make 0 and 0 differ.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    // The cubic is flat at both ends. With t = 0.25 it gives 0.15625, so from 0 to 10 the result
    // is 1.5625 rather than 2.5.
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
};

} // namespace engine
