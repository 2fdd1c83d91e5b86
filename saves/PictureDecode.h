#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/ImageConversion.h"
#include "engine/render/PngRowDecoder.h"
#include "engine/render/Texture2D.h"
#include "saves/ImageImportResult.h"

namespace mireholt {

// The decode of a picture to import: the header first, so that a picture of any other size than
// 2560 × 1920 is refused before anything of it is decoded and the decoder is held to exactly that
// size (a small file cannot demand a large picture); then a PNG a band of rows a frame, any other
// picture whole.
class PictureDecode {
public:
    static constexpr int kRowsPerFrame = 320;

    explicit PictureDecode(std::vector<uint8_t> bytes);

    // One frame's work; true once the picture is decoded (texture) or refused (failure).
    bool Step();

    std::shared_ptr<engine::Texture2D> texture;  // RGBA32, point filtered
    std::optional<ImageImportResult> failure;

private:
    bool Fail(std::string_view message);
    bool Done(std::shared_ptr<engine::Texture2D> t);

    std::vector<uint8_t> bytes_;
    engine::ImageLimits limits_;
    engine::PngRowDecoder png_;
    bool started_ = false;
};

} // namespace mireholt
