#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Decodes a PNG into 8-bit RGBA a band of rows at a time, so that a large picture can be read
// over several frames. The header is checked against the limits before anything of the picture
// is allocated. Interlaced files, whose rows come in several passes, are refused (Begin's error
// says so; ImageConversion decodes them whole). The bytes must outlive the decoder.
class PngRowDecoder {
public:
    PngRowDecoder();
    ~PngRowDecoder();
    PngRowDecoder(const PngRowDecoder&) = delete;
    PngRowDecoder& operator=(const PngRowDecoder&) = delete;

    // Reads the header and prepares the picture; false with the reason.
    bool Begin(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string& error);
    // Decodes up to `rows` more rows (files run top row first); false with the reason on a damaged
    // or truncated file, after which nothing more is decoded.
    bool DecodeRows(int rows, std::string& error);
    bool done() const { return next_ == height_ && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The finished picture, bottom row first, into an RGBA32 texture (resized to it). False
    // before every row is decoded or when the texture holds another format.
    bool TakeInto(Texture2D& texture);

    static bool IsInterlaced(std::span<const uint8_t> bytes);

    // libpng's reader and the read position (defined with the decoder's code).
    struct State;

private:
    std::unique_ptr<State> state_;
    int width_ = 0;
    int height_ = 0;
    int next_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
