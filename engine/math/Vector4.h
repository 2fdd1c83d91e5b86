#pragma once

namespace engine {

// Four floats; sprites keep their nine-slice border in one (left, bottom, right, top).
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

} // namespace engine
