/*
 * Pins down how Texture2D stores, reads, resizes and versions its pixels. Colours go in through
 * the array, single-pixel or raw-byte calls and are compared both as stored bytes and as colours
 * read back, with kQuad as the shared picture. Failure has two styles: Create throws on a bad
 * size, while calls on an existing texture leave it unchanged, and those that log an error are
 * counted with LogCapture.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"

namespace engine {
namespace {

TEST(Texture2DTest, StartsTransparentBlackWithBilinearRepeat) {
    auto tex = Texture2D::Create(3, 2, TextureFormat::BGRA32);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->format(), TextureFormat::BGRA32);
    EXPECT_EQ(tex->filterMode(), FilterMode::Bilinear);
    EXPECT_EQ(tex->wrapMode(), TextureWrapMode::Repeat);
    EXPECT_EQ(tex->GetRawTextureData().size(), 3u * 2u * 4u);
    for (const Color32& c : tex->GetPixels32())
        EXPECT_EQ(c, Color32(0, 0, 0, 0));
}

TEST(Texture2DTest, CreateRefusesSizesOutsideTheLimit) {
    // Each side is tried at zero and at one past kMaxSide while the other is valid, so neither
    // check can hide behind the other.
    const int sizes[][2] = {{0, 1}, {1, 0}, {-4, 4}, {Texture2D::kMaxSide + 1, 1}, {1, Texture2D::kMaxSide + 1}};
    for (const auto& s : sizes)
        EXPECT_THROW(Texture2D::Create(s[0], s[1]), std::invalid_argument) << s[0] << " x " << s[1];
}

// A 2 × 2 picture in array order: bottom-left, bottom-right, top-left, top-right.
const Color32 kQuad[4] = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}};

// The raw bytes and the colours read back are kept apart because a format may lose data: RGB24
// stores no alpha, so 40 goes in and 255 comes out.
struct FormatCase {
    TextureFormat format;
    std::vector<uint8_t> raw;      // kQuad as stored
    std::vector<Color32> readBack; // what GetPixels32 gives afterwards
};

TEST(Texture2DTest, PixelsAreStoredBottomRowFirstInTheTexturesFormat) {
    const FormatCase cases[] = {
        {TextureFormat::RGBA32,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160},
         {kQuad[0], kQuad[1], kQuad[2], kQuad[3]}},
        {TextureFormat::BGRA32,
         {30, 20, 10, 40, 70, 60, 50, 80, 110, 100, 90, 120, 150, 140, 130, 160},
         {kQuad[0], kQuad[1], kQuad[2], kQuad[3]}},
        {TextureFormat::RGB24,
         {10, 20, 30, 50, 60, 70, 90, 100, 110, 130, 140, 150},
         {{10, 20, 30, 255}, {50, 60, 70, 255}, {90, 100, 110, 255}, {130, 140, 150, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        auto tex = Texture2D::Create(2, 2, c.format);
        tex->SetPixels32(kQuad);
        EXPECT_EQ(tex->GetRawTextureData(), c.raw);
        EXPECT_EQ(tex->GetPixels32(), c.readBack);
        // Pixel (x, y) is element y * width + x, so (1, 0) is element 1 and (0, 1) is element 2,
        // the start of the upper row.
        EXPECT_EQ(tex->GetPixel32(1, 0), c.readBack[1]);
        EXPECT_EQ(tex->GetPixel32(0, 1), c.readBack[2]);

        // Writing single pixels lands at the same places.
        auto other = Texture2D::Create(2, 2, c.format);
        other->SetPixel32(0, 0, kQuad[0]);
        other->SetPixel32(1, 0, kQuad[1]);
        other->SetPixel32(0, 1, kQuad[2]);
        other->SetPixel32(1, 1, kQuad[3]);
        EXPECT_EQ(other->GetRawTextureData(), c.raw);

        // Raw bytes are taken as already being in the texture's format, so loading them must give
        // the same colours as setting pixels did.
        auto loaded = Texture2D::Create(2, 2, c.format);
        EXPECT_TRUE(loaded->LoadRawTextureData(c.raw));
        EXPECT_EQ(loaded->GetPixels32(), c.readBack);
    }
}

TEST(Texture2DTest, GetPixelOutsideFollowsTheWrapMode) {
    auto tex = Texture2D::Create(2, 2);
    tex->SetPixels32(kQuad);
    tex->SetWrapMode(TextureWrapMode::Clamp);
    // Clamp moves each coordinate to the nearest edge by itself: (-3, -1) becomes (0, 0) and (5,
    // 0) becomes (1, 0).
    EXPECT_EQ(tex->GetPixel32(-3, -1), kQuad[0]);
    EXPECT_EQ(tex->GetPixel32(5, 0), kQuad[1]);
    EXPECT_EQ(tex->GetPixel32(7, 9), kQuad[3]);
    tex->SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_EQ(tex->GetPixel32(-1, 0), kQuad[1]);
    EXPECT_EQ(tex->GetPixel32(2, 3), kQuad[2]);
    // Repeat needs a remainder that is not negative: -4 becomes 0 and -3 becomes 1, which is
    // element 2. The C++ % operator alone would give -1 for -3.
    EXPECT_EQ(tex->GetPixel32(-4, -3), kQuad[2]);
}

TEST(Texture2DTest, FloatPixelsAreBytesOver255) {
    auto tex = Texture2D::Create(1, 1);
    tex->SetPixel(0, 0, Color(1.0f, 0.5f, 0.0f, 0.25f));
    // Floats are rounded to the nearest byte, not cut off: 0.5 * 255 is 127.5 and gives 128, 0.25
    // * 255 is 63.75 and gives 64.
    EXPECT_EQ(tex->GetPixel32(0, 0), Color32(255, 128, 0, 64));
    const Color c = tex->GetPixel(0, 0);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 64.0f / 255.0f);
}

TEST(Texture2DTest, WritesOutsideOrOfTheWrongSizeChangeNothing) {
    auto tex = Texture2D::Create(2, 2);
    tex->SetPixels32(kQuad);
    const auto before = tex->GetRawTextureData();
    // Reads outside wrap around, but writes outside are dropped, even under the default Repeat
    // mode. With wrapping, (2, 0) would have overwritten (0, 0).
    tex->SetPixel32(2, 0, {1, 1, 1, 1});
    tex->SetPixel32(0, -1, {1, 1, 1, 1});
    EXPECT_EQ(tex->GetRawTextureData(), before);

    LogCapture log;
    // Both are one element short: a 2 x 2 RGBA32 texture needs 4 colours or 16 bytes. Each call
    // logs one error, and neither may write a part of its data.
    tex->SetPixels32(std::vector<Color32>(3));
    EXPECT_FALSE(tex->LoadRawTextureData(std::vector<uint8_t>(15)));
    EXPECT_EQ(tex->GetRawTextureData(), before);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(Texture2DTest, VersionMovesOnApplyAndReinitializeOnly) {
    auto tex = Texture2D::Create(2, 2);
    const uint64_t v0 = tex->version();
    tex->SetPixel32(0, 0, {1, 2, 3, 4});
    tex->SetPixels32(kQuad);
    // Pixel writes alone leave the version as it is, so code that compares versions sees new
    // pixels only after Apply.
    EXPECT_EQ(tex->version(), v0);
    tex->Apply();
    EXPECT_GT(tex->version(), v0);
    const uint64_t v1 = tex->version();
    EXPECT_TRUE(tex->Reinitialize(4, 1));
    EXPECT_GT(tex->version(), v1);
}

TEST(Texture2DTest, ReinitializeResizesClearsAndMayChangeFormat) {
    auto tex = Texture2D::Create(2, 2, TextureFormat::BGRA32);
    tex->SetPixels32(kQuad);
    tex->SetFilterMode(FilterMode::Point);
    // Without a format argument the old format stays, and so does the filter mode; only the size
    // changes and the pixels are cleared.
    ASSERT_TRUE(tex->Reinitialize(3, 5));
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 5);
    EXPECT_EQ(tex->format(), TextureFormat::BGRA32);
    EXPECT_EQ(tex->filterMode(), FilterMode::Point);
    EXPECT_EQ(tex->GetRawTextureData(), std::vector<uint8_t>(3 * 5 * 4, 0));

    ASSERT_TRUE(tex->Reinitialize(4, 4, TextureFormat::RGB24));
    EXPECT_EQ(tex->format(), TextureFormat::RGB24);
    EXPECT_EQ(tex->GetRawTextureData().size(), 4u * 4u * 3u);

    LogCapture log;
    // A refused size returns false instead of throwing as Create does, and the texture keeps its 4
    // x 4 size.
    EXPECT_FALSE(tex->Reinitialize(0, 4));
    EXPECT_FALSE(tex->Reinitialize(4, Texture2D::kMaxSide + 1));
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 4);
}

} // namespace
} // namespace engine
