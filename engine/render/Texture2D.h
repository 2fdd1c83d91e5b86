#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/FilterMode.h"
#include "engine/render/TextureFormat.h"
#include "engine/render/TextureWrapMode.h"

namespace engine {

// A picture in main memory. Pixels are row-major with the bottom row first, in `format()`.
// Textures are shared: sprites keep theirs alive, so they are only made by `Create`.
// Pixel writes take effect for drawing after `Apply`, which renderers notice through `version()`.
class Texture2D : public NamedObject {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr int kMaxSide = 16384;

    // Pixels start transparent black; filter bilinear, wrap repeat.
    // Throws std::invalid_argument for a side outside 1..kMaxSide.
    static std::shared_ptr<Texture2D> Create(int width, int height,
                                             TextureFormat format = TextureFormat::RGBA32);

    Texture2D(Token, int width, int height, TextureFormat format);
    Texture2D(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }

    FilterMode filterMode() const { return filterMode_; }
    void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    // Goes up with every Apply, Reinitialize and image load; a renderer re-uploads when it moves.
    uint64_t version() const { return version_; }
    void Apply() { ++version_; }

    // New size (and format), all pixels transparent black. A side outside 1..kMaxSide is logged
    // as an error and changes nothing.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format);

    std::vector<Color32> GetPixels32() const;
    // Takes exactly width × height colours; any other count is logged and changes nothing.
    void SetPixels32(std::span<const Color32> colors);

    // Outside the texture the wrap mode picks the texel (clamped or repeated).
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    // Outside the texture: nothing happens.
    void SetPixel32(int x, int y, Color32 color);
    void SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

    // The pixel bytes as stored: bottom row first, rows packed, in `format()`.
    const std::vector<uint8_t>& GetRawTextureData() const { return data_; }
    // For writers that fill the whole picture in place (read-back); the size never changes.
    std::span<uint8_t> rawTextureData() { return data_; }
    // Takes exactly width × height × bytes-per-pixel bytes (drawn after Apply); any other size is
    // logged and returns false.
    bool LoadRawTextureData(std::span<const uint8_t> bytes);

    // Copies the pixels `source` of the active render texture (of the screen when none is active;
    // from its bottom left, edges truncated to whole pixels) into this texture with the block's
    // bottom-left corner at (destX, destY), converting to `format()`. What falls outside either
    // picture is left out and logged as an error. Drawn after Apply, like every pixel write.
    // Mipmaps do not exist here, so the last argument changes nothing.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

private:
    friend class ImageConversion;
    friend class PngRowDecoder;
    static bool ValidSize(int width, int height);
    // Takes over a decoded picture already laid out in `format()`.
    void Adopt(int width, int height, std::vector<uint8_t>&& data);
    size_t Offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel(format_));
    }

    int width_;
    int height_;
    TextureFormat format_;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    uint64_t version_ = 0;
    std::vector<uint8_t> data_;
};

} // namespace engine
