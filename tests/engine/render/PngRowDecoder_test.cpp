/*
 * Checks PNG decoding in bands of rows against decoding the whole picture in one go. The pictures
 * are painted and encoded here, so no image files are needed. A decode runs Begin, then DecodeRows
 * until done, then TakeInto, which hands the pixels to a texture; after a failed decode it refuses
 * and the texture keeps its size.
 */
#include "engine/render/PngRowDecoder.h"

#include <gtest/gtest.h>

#include "engine/render/ImageConversion.h"

namespace engine {
namespace {

std::vector<uint8_t> Picture(int w, int h, TextureFormat format) {
    auto t = Texture2D::Create(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), uint8_t(200 + y % 50)));
    return ImageConversion::EncodeToPNG(*t);
}

TEST(PngRowDecoder, BandByBandGivesTheWholeDecodesPixels) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        const std::vector<uint8_t> png = Picture(37, 23, format);
        DecodedImage whole;
        std::string error;
        ASSERT_TRUE(ImageConversion::DecodeImage(png, {}, whole, error)) << error;
        PngRowDecoder rows;
        ASSERT_TRUE(rows.Begin(png, {}, error)) << error;
        int bands = 0;
        while (!rows.done()) {
            ASSERT_TRUE(rows.DecodeRows(5, error)) << error;
            ++bands;
        }
        // 23 rows in bands of 5 make four full bands and a last one of 3, so five calls.
        EXPECT_EQ(bands, 5);
        auto texture = Texture2D::Create(2, 2);
        ASSERT_TRUE(rows.TakeInto(*texture));
        EXPECT_EQ(texture->GetPixels32(), whole.pixels) << "bottom row first, alpha filled in for RGB";
    }
}

TEST(PngRowDecoder, RefusesWhatItCannotDecodeBeforeAllocatingIt) {
    const std::vector<uint8_t> png = Picture(64, 64, TextureFormat::RGBA32);
    std::string error;
    PngRowDecoder rows;
    ImageLimits small;
    small.maxSide = 32;
    EXPECT_FALSE(rows.Begin(png, small, error));
    // 20 bytes end inside the PNG header chunk, after the width but before the height.
    EXPECT_FALSE(rows.Begin(std::vector<uint8_t>(png.begin(), png.begin() + 20), {}, error));
    // Half the file still holds the whole header, so Begin succeeds and the missing data shows
    // only in DecodeRows.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    ASSERT_TRUE(rows.Begin(cut, {}, error));
    bool failed = false;
    while (!rows.done() && !failed) failed = !rows.DecodeRows(8, error);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(error.empty());
    auto texture = Texture2D::Create(2, 2);
    EXPECT_FALSE(rows.TakeInto(*texture));
    EXPECT_EQ(texture->width(), 2);
}

} // namespace
} // namespace engine
