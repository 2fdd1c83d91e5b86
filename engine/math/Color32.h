/*
 * Packs a colour into bytes and converts implicitly both ways with Color, losing precision on the
 * way in.
 */
#pragma once
#include <cstdint>
#include <ostream>
#include "engine/math/Color.h"

namespace engine {

// A colour of four bytes. From a Color each channel becomes round(clamp01(c) * 255).
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Clamping comes first so that the narrowing cast cannot wrap. A channel of 0.5 becomes 127.5
    // and rounds to the even 128; NaN passes the clamp and ends as 0 in RoundToInt.
    static uint8_t ToByte(float c) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f)); }

    bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color32& o) const { return !(*this == o); }
    // The casts to int matter: a stream would print uint8_t as a character.
    friend std::ostream& operator<<(std::ostream& os, const Color32& c) {
        return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    }
};

} // namespace engine
