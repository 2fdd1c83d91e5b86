// libFuzzer target for picture bytes as slot files carry them: the header reader, the decoder into
// pixels, the decoder into textures of each format, the custom-item guard, the band-by-band PNG
// decoder and the picture import's decode. They must refuse,
// never crash, and agree with one another about what a file holds. PNG inputs are tried once more
// with their chunk checksums made right, so that mutated picture data gets past libpng's CRC check.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

#include "editor/CustomSpriteCache.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/PngRowDecoder.h"
#include "engine/render/Texture2D.h"
#include "saves/PictureDecode.h"

using namespace mireholt;
using engine::Color32;
using engine::ImageConversion;
using engine::TextureFormat;

namespace {

// Above the custom items' limit, so that the guard is what refuses them, yet small enough that a
// header declaring a large picture cannot make a run slow.
engine::ImageLimits FuzzLimits() {
    engine::ImageLimits limits;
    limits.maxSide = 1024;
    limits.maxPixels = 512 * 1024;
    return limits;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// The texture's bytes hold exactly the decoded picture, in the texture's own byte order.
bool SamePixels(const engine::Texture2D& texture, const engine::DecodedImage& picture) {
    if (texture.width() != picture.width || texture.height() != picture.height) return false;
    const std::vector<uint8_t>& raw = texture.GetRawTextureData();
    const size_t step = size_t(engine::BytesPerPixel(texture.format()));
    if (raw.size() != picture.pixels.size() * step) return false;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const Color32 c = picture.pixels[i];
        const uint8_t* p = raw.data() + i * step;
        switch (texture.format()) {
        case TextureFormat::RGBA32:
            if (p[0] != c.r || p[1] != c.g || p[2] != c.b || p[3] != c.a) return false;
            break;
        case TextureFormat::BGRA32:
            if (p[0] != c.b || p[1] != c.g || p[2] != c.r || p[3] != c.a) return false;
            break;
        case TextureFormat::RGB24:
            if (p[0] != c.r || p[1] != c.g || p[2] != c.b) return false;
            break;
        }
    }
    return true;
}

bool Untouched(const engine::Texture2D& texture, TextureFormat format) {
    const std::vector<uint8_t>& raw = texture.GetRawTextureData();
    if (texture.width() != 2 || texture.height() != 2 || texture.format() != format ||
        raw.size() != size_t(4 * engine::BytesPerPixel(format)))
        return false;
    for (uint8_t b : raw)
        if (b != 0) return false;
    return true;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The chunks after the signature, each whole one given the CRC of its type and data.
std::vector<uint8_t> WithPngChecksums(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    size_t at = 8;
    while (out.size() - at >= 12) {
        const uint32_t length = BigEndian32(out.data() + at);
        if (length > out.size() - at - 12) break;
        const uLong crc = crc32(0L, out.data() + at + 4, static_cast<uInt>(length + 4));
        uint8_t* p = out.data() + at + 8 + length;
        p[0] = uint8_t(crc >> 24), p[1] = uint8_t(crc >> 16), p[2] = uint8_t(crc >> 8), p[3] = uint8_t(crc);
        at += 12 + size_t(length);
    }
    return out;
}

void Exercise(std::span<const uint8_t> bytes) {
    const engine::ImageLimits limits = FuzzLimits();

    engine::ImageInfo info;
    std::string error;
    const bool known = ImageConversion::ReadImageInfo(bytes, info, error);
    Check(known ? info.type != engine::ImageFileType::Unknown && info.width > 0 && info.height > 0
                : !error.empty());

    engine::DecodedImage picture;
    error.clear();
    const bool decoded = ImageConversion::DecodeImage(bytes, limits, picture, error);
    if (decoded) {
        // Only what the header reader accepts decodes, at the size it read and within the limits.
        Check(known && picture.width == info.width && picture.height == info.height);
        Check(picture.width <= limits.maxSide && picture.height <= limits.maxSide &&
              int64_t(picture.width) * picture.height <= limits.maxPixels);
        Check(picture.pixels.size() == size_t(picture.width) * size_t(picture.height));
    } else {
        Check(picture.width == 0 && picture.height == 0 && picture.pixels.empty() && !error.empty());
    }

    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::BGRA32, TextureFormat::RGB24}) {
        auto texture = engine::Texture2D::Create(2, 2, format);
        error.clear();
        const bool loaded = ImageConversion::LoadImage(*texture, bytes, limits, error);
        Check(loaded == decoded);
        Check(loaded ? texture->format() == format && SamePixels(*texture, picture)
                     : Untouched(*texture, format) && !error.empty());
    }

    // Band by band: only what the header reader accepts, at its size, within the limits.
    engine::PngRowDecoder rows;
    error.clear();
    if (rows.Begin(bytes, limits, error)) {
        Check(known && info.type == engine::ImageFileType::Png && rows.width() == info.width && rows.height() == info.height);
        while (!rows.done() && rows.DecodeRows(7, error)) {
        }
        auto texture = engine::Texture2D::Create(2, 2, TextureFormat::RGBA32);
        Check(rows.TakeInto(*texture) == rows.done());
        if (rows.done()) Check(texture->width() == info.width && texture->height() == info.height);
    } else {
        Check(!error.empty());
    }

    // The import's decode ends in a few steps with a 2560 x 1920 picture or a refusal.
    mireholt::PictureDecode decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    int steps = 0;
    while (!decode.Step()) Check(++steps < 16);
    Check(decode.texture ? !decode.failure && decode.texture->width() == 2560 && decode.texture->height() == 1920 &&
                               known && info.width == 2560 && info.height == 1920
                         : decode.failure && !decode.failure->Message.empty());

    // The guard: a sprite exactly when the picture decodes and is no more than the side limit.
    CustomSpriteCache::Clear();
    const auto shared = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    const CustomSpriteCache::SpritePtr sprite = CustomSpriteCache::GetSprite("CustomImage_1", shared);
    const bool allowed = decoded && picture.width <= CustomSpriteCache::MaxPictureSide &&
                         picture.height <= CustomSpriteCache::MaxPictureSide;
    Check(static_cast<bool>(sprite) == allowed);
    if (sprite) Check(SamePixels(*sprite->texture(), picture));
    CustomSpriteCache::Clear();
    // Refused pictures leave their textures to the end-of-frame destroy pass; no frame runs here.
    engine::World::Get().Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;  // refused pictures are reported; keep the run's output short
    quiet.Clear();
    const std::span<const uint8_t> bytes(data, size);
    Exercise(bytes);
    engine::ImageInfo info;
    std::string error;
    if (ImageConversion::ReadImageInfo(bytes, info, error) && info.type == engine::ImageFileType::Png) {
        const std::vector<uint8_t> fixed = WithPngChecksums(bytes);
        if (!std::equal(fixed.begin(), fixed.end(), bytes.begin())) Exercise(fixed);
    }
    return 0;
}
