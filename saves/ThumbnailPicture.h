#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace mireholt {

// A slot thumbnail (PNG or JPEG) as a texture small enough to keep: the browser shows many rows
// at once, and a full 1440 × 1080 picture per row would take megabytes each.
class ThumbnailPicture {
public:
    static constexpr int RowSide = 160;
    static constexpr int DetailsSide = 512;

    // The picture scaled down to at most maxSide on its longer side (never up), point-filtered;
    // none when the bytes do not decode.
    static std::shared_ptr<engine::Texture2D> Decode(const std::vector<uint8_t>& bytes, int maxSide);
};

} // namespace mireholt
