// A slot thumbnail decoded in steps gives the picture a whole decode gives.
#include "saves/ThumbnailPicture.h"

#include <gtest/gtest.h>

#include "engine/math/Color32.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace mireholt {
namespace {

SharedBytes Picture(int w, int h) {
    auto texture = engine::Texture2D::Create(w, h);
    std::vector<engine::Color32> pixels(static_cast<size_t>(w * h));
    // Red changes from pixel to pixel and green from row to row, both wrapping at 256, so a
    // shifted or swapped row shows up in the comparison. At width 40, pixel 40 has red 280 - 256 =
    // 24 and green 9.
    for (int i = 0; i < w * h; ++i)
        pixels[static_cast<size_t>(i)] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i / w * 9), 40, 255};
    texture->SetPixels32(pixels);
    return MakeBytes(engine::ImageConversion::EncodeToPNG(*texture));
}

TEST(ThumbnailPictureSteps, StepsGiveTheWholeDecodesPictureAndFailuresGiveNone) {
    struct Case {
        int w, h, maxSide, rows;
    };
    // The limits cover one below both sides, one above both, and one that only the height exceeds.
    for (const Case c : {Case{40, 30, 16, 4}, Case{40, 30, 64, 7}, Case{9, 50, 10, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const SharedBytes bytes = Picture(c.w, c.h);
        const auto whole = ThumbnailPicture::Decode(*bytes, c.maxSide);
        ASSERT_TRUE(whole);
        ThumbnailPicture::Steps steps(bytes, c.maxSide);
        // Starts at 1 because the final step, which returns true, never reaches the increment. For
        // 30 rows in bands of 4, 30 / 4 is 7, so at least 8 steps are required.
        int count = 1;
        while (!steps.Step(c.rows)) ++count;
        EXPECT_GT(count, c.h / c.rows) << "a band of rows a step";
        const auto stepped = steps.Take();
        ASSERT_TRUE(stepped);
        EXPECT_EQ(stepped->width(), whole->width());
        EXPECT_EQ(stepped->height(), whole->height());
        EXPECT_EQ(stepped->GetPixels32(), whole->GetPixels32());
        EXPECT_EQ(stepped->filterMode(), engine::FilterMode::Point);
    }
    SharedBytes cut = Picture(40, 30);
    ThumbnailPicture::Steps broken(MakeBytes(std::vector<uint8_t>(cut->begin(), cut->begin() + cut->size() / 2)), 16);
    // The cap keeps a decoder that never finishes on the cut data from hanging the test. Only the
    // result of Take decides whether it failed.
    for (int i = 0; i < 100 && !broken.Step(4); ++i) {
    }
    EXPECT_FALSE(broken.Take());
}

} // namespace
} // namespace mireholt
