#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The largest picture a decode accepts. Checked against the file's header before anything of the
// picture is allocated, so a small file cannot demand a huge image.
struct ImageLimits {
    int maxSide = 16384;
    int64_t maxPixels = 64LL * 1024 * 1024;
};

enum class ImageFileType { Unknown, Png, Jpeg };

// What a file's header declares.
struct ImageInfo {
    ImageFileType type = ImageFileType::Unknown;
    int width = 0;
    int height = 0;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first, as textures hold them
};

// PNG and JPEG files to and from pixels. Files are top row first, pixel arrays bottom row first;
// every function here turns one into the other. Malformed, truncated or oversized files are
// errors with a reason, never crashes.
class ImageConversion {
public:
    // Reads the header only. False, with the reason in `error`, for anything but a PNG or JPEG.
    static bool ReadImageInfo(std::span<const uint8_t> bytes, ImageInfo& info, std::string& error);

    // The whole picture. On failure `out` is left empty and `error` says why.
    static bool DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits, DecodedImage& out,
                            std::string& error);

    // Decodes into the texture, resizing it to the picture and keeping its format (RGB24 drops
    // alpha); the texture counts as applied. On failure the texture is unchanged and the reason is
    // logged as a warning (or handed back by the second form, which logs nothing).
    static bool LoadImage(Texture2D& texture, std::span<const uint8_t> bytes);
    static bool LoadImage(Texture2D& texture, std::span<const uint8_t> bytes, const ImageLimits& limits,
                          std::string& error);

    // 8-bit RGBA (RGB for RGB24 textures). Tuned for speed over size: board pictures of flat
    // colours still compress well. Empty, with an error logged, if libpng fails.
    static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
    // Baseline JPEG, 4:2:0; quality is clamped to 1..100. Empty, with an error logged, on failure.
    static std::vector<uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);
};

} // namespace engine
