#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "saves/CustomImageEntry.h"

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
    // The same picture from the decoded one: scaled down and point-filtered.
    static std::shared_ptr<engine::Texture2D> Shrunk(std::shared_ptr<engine::Texture2D> texture, int maxSide);

    // The same decode spread over calls, a band of rows at a time, so that no frame carries a
    // whole picture. Pictures the band decoder does not read (JPEG, interlaced PNG) are decoded
    // whole in the first step.
    class Steps {
    public:
        Steps(SharedBytes bytes, int maxSide);
        ~Steps();
        // Decodes up to `rows` more rows; true once the picture is finished (or failed).
        bool Step(int rows);
        // The picture once finished; none when it did not decode.
        std::shared_ptr<engine::Texture2D> Take() { return std::move(result_); }

    private:
        struct Band;
        SharedBytes bytes_;
        int maxSide_;
        std::unique_ptr<Band> band_;
        bool done_ = false;
        std::shared_ptr<engine::Texture2D> result_;
    };
};

} // namespace mireholt
