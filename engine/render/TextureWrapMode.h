#pragma once

namespace engine {

// What a texture shows outside its edges.
enum class TextureWrapMode {
    Repeat,  // tiles
    Clamp,   // the edge texels extend outwards
};

} // namespace engine
