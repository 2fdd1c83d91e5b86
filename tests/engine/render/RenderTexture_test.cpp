/*
 * Tests render textures as storage, as pooled temporaries and as the active target that GL::Clear,
 * Graphics::DrawTexture and Texture2D::ReadPixels work on. The active target is shared static
 * state: a test sets it, draws or fills, then reads back through ReadPixels or pixels(). The
 * fixture resets the engine around each test, so a target or screen set in one doesn't reach the
 * next. Pixels are indexed bottom row first, y * width + x.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelOps.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class RenderTextureTest : public RenderFixture {};

TEST_F(RenderTextureTest, PixelsAreMadeOnUseAndFreedByRelease) {
    auto rt = RenderTexture::Create(4, 3, 24);
    EXPECT_EQ(rt->depth(), 24);
    EXPECT_FALSE(rt->IsCreated());
    // The call to pixels() is itself the use that creates the storage, 4 * 3 = 12 pixels, so
    // IsCreated turns true only after it.
    EXPECT_EQ(rt->pixels().size(), 12u);
    EXPECT_TRUE(rt->IsCreated());
    rt->pixels()[0] = kRed;
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_EQ(rt->pixels()[0], kClear) << "made again, transparent";
    EXPECT_THROW(RenderTexture::Create(0, 3, 0), std::invalid_argument);
}

TEST_F(RenderTextureTest, ActiveIsHeldWeakly) {
    auto rt = RenderTexture::Create(2, 2, 0);
    RenderTexture::SetActive(rt);
    EXPECT_EQ(RenderTexture::active(), rt);
    // This drops the last strong reference, so the active target reads as null rather than keeping
    // the texture alive.
    rt.reset();
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(RenderTextureTest, TemporariesComeBackFromThePool) {
    auto a = RenderTexture::GetTemporary(8, 8, 0);
    EXPECT_TRUE(a->isTemporary());
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::temporaryPoolSize(), 1u);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8, 0), a) << "same size, depth and format: reused";
    EXPECT_EQ(RenderTexture::temporaryPoolSize(), 0u);
    RenderTexture::ReleaseTemporary(a);
    // Neither request matches the pooled 8 × 8 texture of depth 0, so it stays in the pool. That
    // is why releasing it again below counts as a second release.
    EXPECT_NE(RenderTexture::GetTemporary(8, 8, 24), a) << "another depth is another texture";
    EXPECT_NE(RenderTexture::GetTemporary(4, 8, 0), a);

    LogCapture log;
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(log.Count(LogType::Error, "twice"), 1);
    // Size and depth match a pooled texture, but what counts is where the texture came from.
    RenderTexture::ReleaseTemporary(RenderTexture::Create(8, 8, 0));
    EXPECT_EQ(log.Count(LogType::Error, "not made by GetTemporary"), 1);
}

TEST_F(RenderTextureTest, TheEnginesResampleRoutineGivesPixelOpsNumbers) {
    // Take a temporary target, clear it transparent, draw the picture over all of it, read it
    // back: the numbers equal PixelOps' resample on every machine.
    auto src = Texture2D::Create(4, 4);
    std::vector<Color32> picture;
    for (int i = 0; i < 16; ++i)
        picture.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 7), 255});
    // Every texel has alpha 255, so drawing over the transparent clear leaves the resampled
    // colours unchanged by blending. From 4 × 4, the sizes 2 and 8 cover both shrinking and
    // growing.
    src->SetPixels32(picture);
    src->SetWrapMode(TextureWrapMode::Clamp);
    for (int size : {2, 8}) {
        for (FilterMode f : {FilterMode::Point, FilterMode::Bilinear}) {
            SCOPED_TRACE(testing::Message() << size << " filter " << static_cast<int>(f));
            src->SetFilterMode(f);
            auto previous = RenderTexture::active();
            auto rt = RenderTexture::GetTemporary(size, size, 0);
            RenderTexture::SetActive(rt);
            GL::Clear(true, true, Color::clear());
            Graphics::DrawTexture(Rect(0, 0, float(size), float(size)), *src);
            auto out = Texture2D::Create(size, size, TextureFormat::RGBA32);
            // ReadPixels takes its pixels from the active target, so it has to run before the
            // previous target is put back and the temporary goes to the pool.
            out->ReadPixels(Rect(0, 0, float(size), float(size)), 0, 0);
            out->Apply();
            RenderTexture::SetActive(previous);
            RenderTexture::ReleaseTemporary(rt);
            EXPECT_EQ(out->GetPixels32(), PixelOps::Resample(*src, size, size));
        }
    }
}

TEST_F(RenderTextureTest, DrawTextureTakesASourceRectangleAndBlendsOverTheClear) {
    auto rt = RenderTexture::Create(4, 4, 0);
    RenderTexture::SetActive(rt);
    GL::Clear(false, true, Color(0, 0, 1, 1));
    auto src = Quadrants();
    // The top-right quarter of the quadrant picture (white) into the bottom-left 2 × 2 pixels.
    Graphics::DrawTexture(Rect(0, 0, 2, 2), *src, Rect(0.5f, 0.5f, 0.5f, 0.5f));
    const auto px = rt->pixels();
    // In a target 4 wide, 0 is (0, 0) and 5 is (1, 1), both inside the drawn block; 2 is (2, 0)
    // and 15 is (3, 3), both outside it.
    EXPECT_EQ(px[0], kWhite);
    EXPECT_EQ(px[5], kWhite);
    EXPECT_EQ(px[2], kBlue);
    EXPECT_EQ(px[15], kBlue);
    GL::Clear(true, false, Color::red());
    EXPECT_EQ(rt->pixels()[15], kBlue) << "no colour clear asked";
}

TEST_F(RenderTextureTest, ReadPixelsPlacesTheBlockAndConvertsTheFormat) {
    auto rt = RenderTexture::Create(4, 4, 0);
    auto px = rt->pixels();
    // Red holds the pixel's own index, so a wrong position shows in the value: source (2, 2) is 2
    // * 4 + 2 = 10.
    for (int i = 0; i < 16; ++i) px[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(100 + i), uint8_t(200 + i), 128};
    RenderTexture::SetActive(rt);
    struct Case {
        TextureFormat format;
        Color32 atOneOne;  // source pixel (1, 1) = index 5
    };
    for (const Case& c : {Case{TextureFormat::RGBA32, {5, 105, 205, 128}}, Case{TextureFormat::BGRA32, {5, 105, 205, 128}},
                          Case{TextureFormat::RGB24, {5, 105, 205, 255}}}) {
        SCOPED_TRACE(static_cast<int>(c.format));
        auto tex = Texture2D::Create(3, 3, c.format);
        // The 2 × 2 block from (1, 1) lands at (1, 0), so source (1, 1) goes to (1, 0) and source
        // (2, 2) to (2, 1). RGB24 stores no alpha and reads back as 255.
        tex->ReadPixels(Rect(1, 1, 2, 2), 1, 0);
        EXPECT_EQ(tex->GetPixel32(1, 0), c.atOneOne);
        EXPECT_EQ(tex->GetPixel32(2, 1).r, 10) << "source (2, 2)";
        EXPECT_EQ(tex->GetPixel32(0, 0), Color32(0, 0, 0, c.format == TextureFormat::RGB24 ? 255 : 0)) << "untouched";
    }
}

TEST_F(RenderTextureTest, ReadPixelsOutsideEitherPictureIsClippedAndLogged) {
    auto rt = RenderTexture::Create(4, 4, 0);
    for (Color32& c : rt->pixels()) c = kRed;
    RenderTexture::SetActive(rt);
    auto tex = Texture2D::Create(4, 4);
    LogCapture log;
    // Only source pixels 2 and 3 exist on each axis, so a 2 × 2 block is copied to (0, 0) through
    // (1, 1). The second call has room for one pixel, (3, 3). Neither reaches (2, 0).
    tex->ReadPixels(Rect(2, 2, 4, 4), 0, 0);  // beyond the source's top right
    tex->ReadPixels(Rect(0, 0, 4, 4), 3, 3);  // beyond the texture's top right
    EXPECT_EQ(log.Count(LogType::Error, "outside"), 2);
    EXPECT_EQ(tex->GetPixel32(1, 1), kRed);
    EXPECT_EQ(tex->GetPixel32(3, 3), kRed);
    EXPECT_EQ(tex->GetPixel32(2, 0), kClear);
}

TEST_F(RenderTextureTest, WithoutAnActiveTargetReadPixelsReadsTheScreen) {
    auto tex = Texture2D::Create(2, 2);
    {
        LogCapture log;
        // The fixture's reset left no screen source, so with no active target there is nothing to
        // read and an error is logged.
        tex->ReadPixels(Rect(0, 0, 2, 2), 0, 0);
        EXPECT_EQ(log.Count(LogType::Error, "no screen"), 1);
    }
    auto screen = Solid(kGreen, 4);
    // The callback holds its own reference to the texture and is what ReadPixels asks for the
    // screen's picture.
    Graphics::SetScreen(nullptr, [screen] { return screen; });
    tex->ReadPixels(Rect(0, 0, 2, 2), 0, 0);
    EXPECT_EQ(tex->GetPixel32(1, 1), kGreen);
}

} // namespace
} // namespace engine
