#pragma once
#include <string_view>

namespace mireholt {

// How exported board pictures are encoded. The lower-case name is the file's extension.
//   Rgb  the read-back's raw RGB bytes, bottom row first, no header
//   Jpg  JPEG, quality 75
//   Png  PNG
//   Ppm, Pnm  the raw RGB bytes behind a binary PPM header ("P6", width, height, 255), rows top
//        first, so that picture viewers open them
// Save thumbnails are always PNG, whatever the format.
enum class MapImageFormat { Rgb = 0, Jpg = 1, Png = 2, Ppm = 3, Pnm = 4 };

class MapImageFormats {
public:
    // The extension without its dot; "ppm" for a value outside the five.
    static std::string_view Extension(MapImageFormat format) {
        switch (format) {
        case MapImageFormat::Rgb: return "rgb";
        case MapImageFormat::Jpg: return "jpg";
        case MapImageFormat::Png: return "png";
        case MapImageFormat::Pnm: return "pnm";
        case MapImageFormat::Ppm: break;
        }
        return "ppm";
    }
    static bool HasHeader(MapImageFormat format) {
        return format != MapImageFormat::Rgb && format != MapImageFormat::Jpg && format != MapImageFormat::Png;
    }
};

} // namespace mireholt
