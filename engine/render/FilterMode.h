#pragma once

namespace engine {

// How a texture is sampled when drawn at another size.
enum class FilterMode {
    Point,     // nearest texel
    Bilinear,  // the four nearest texels weighted by distance to their centres
};

} // namespace engine
