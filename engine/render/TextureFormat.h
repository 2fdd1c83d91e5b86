#pragma once

namespace engine {

// How a texture lays out one pixel in memory (and in `GetRawTextureData`).
enum class TextureFormat {
    RGBA32,  // bytes r, g, b, a
    BGRA32,  // bytes b, g, r, a
    RGB24,   // bytes r, g, b; reads back as opaque
};

constexpr int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

} // namespace engine
