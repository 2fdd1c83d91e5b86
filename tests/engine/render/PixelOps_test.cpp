#include "engine/render/PixelOps.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// The 4 × 4 picture every case samples: red depends on the column, green on the row (from the
// bottom), blue is 255 at the single texel (1, 2). The steps are uneven so that a mirrored or
// shifted sample shows.
constexpr uint8_t kRed[4] = {0, 101, 20, 240};
constexpr uint8_t kGreen[4] = {10, 50, 90, 250};

std::shared_ptr<Texture2D> Picture(FilterMode filter, TextureWrapMode wrap = TextureWrapMode::Clamp,
                                   TextureFormat format = TextureFormat::RGBA32) {
    auto tex = Texture2D::Create(4, 4, format);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->SetPixel32(x, y, {kRed[x], kGreen[y], uint8_t(x == 1 && y == 2 ? 255 : 0), 255});
    tex->SetFilterMode(filter);
    tex->SetWrapMode(wrap);
    return tex;
}

struct Expected {
    std::vector<uint8_t> red;                 // per destination column
    std::vector<uint8_t> green;               // per destination row, bottom first
    std::vector<std::vector<uint8_t>> blue;   // [row][column], bottom row first
};

void ExpectPicture(const std::vector<Color32>& px, int size, const Expected& e) {
    ASSERT_EQ(px.size(), size_t(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Color32 c = px[size_t(y * size + x)];
            EXPECT_EQ(int(c.r), int(e.red[size_t(x)])) << "at " << x << ", " << y;
            EXPECT_EQ(int(c.g), int(e.green[size_t(y)])) << "at " << x << ", " << y;
            EXPECT_EQ(int(c.b), int(e.blue[size_t(y)][size_t(x)])) << "at " << x << ", " << y;
            EXPECT_EQ(int(c.a), 255);
        }
    }
}

std::vector<std::vector<uint8_t>> Zeros(int n) { return std::vector<std::vector<uint8_t>>(size_t(n), std::vector<uint8_t>(size_t(n), 0)); }

// Halving samples each 2 × 2 block at its centre: the plain average, rounded half to even
// (50.5 gives 50). Blue's texel is a quarter of its block: 63.75 gives 64.
TEST(PixelOpsTest, BilinearHalvingAveragesBlocks) {
    ExpectPicture(PixelOps::Resample(*Picture(FilterMode::Bilinear), 2, 2), 2,
                  {{50, 130}, {30, 170}, {{0, 0}, {64, 0}}});
}

// Doubling samples at texel offsets of ±0.25: weights 0.75 and 0.25, edges clamped.
// Red: 0.75 × 101 = 75.75 gives 76; 0.75 × 101 + 0.25 × 20 = 80.75 gives 81; 0.25 × 101 +
// 0.75 × 20 = 40.25 gives 40. Blue: 255 × 0.75² = 143.4375, × 0.75 × 0.25 = 47.8125,
// × 0.25² = 15.9375.
TEST(PixelOpsTest, BilinearDoublingWeighsNeighbours) {
    Expected e{{0, 25, 76, 81, 40, 75, 185, 240}, {10, 20, 40, 60, 80, 130, 210, 250}, Zeros(8)};
    e.blue[3] = {0, 16, 48, 48, 16, 0, 0, 0};
    e.blue[4] = {0, 48, 143, 143, 48, 0, 0, 0};
    e.blue[5] = {0, 48, 143, 143, 48, 0, 0, 0};
    e.blue[6] = {0, 16, 48, 48, 16, 0, 0, 0};
    ExpectPicture(PixelOps::Resample(*Picture(FilterMode::Bilinear), 8, 8), 8, e);
}

// Repeat wraps the outer samples onto the opposite edge: 0.25 × 240 + 0.75 × 0 = 60 and
// 0.75 × 240 + 0.25 × 0 = 180; green 0.25 × 250 + 0.75 × 10 = 70 and 190.
TEST(PixelOpsTest, BilinearRepeatMixesAcrossTheEdges) {
    Expected e{{60, 25, 76, 81, 40, 75, 185, 180}, {70, 20, 40, 60, 80, 130, 210, 190}, Zeros(8)};
    e.blue[3] = {0, 16, 48, 48, 16, 0, 0, 0};
    e.blue[4] = {0, 48, 143, 143, 48, 0, 0, 0};
    e.blue[5] = {0, 48, 143, 143, 48, 0, 0, 0};
    e.blue[6] = {0, 16, 48, 48, 16, 0, 0, 0};
    ExpectPicture(PixelOps::Resample(*Picture(FilterMode::Bilinear, TextureWrapMode::Repeat), 8, 8), 8, e);
}

// Point sampling takes the texel under each pixel centre: halving picks texels 1 and 3
// (missing blue's texel), doubling repeats each texel twice.
TEST(PixelOpsTest, PointSamplingPicksTheTexelUnderTheCentre) {
    ExpectPicture(PixelOps::Resample(*Picture(FilterMode::Point), 2, 2), 2, {{101, 240}, {50, 250}, Zeros(2)});

    Expected e{{0, 0, 101, 101, 20, 20, 240, 240}, {10, 10, 50, 50, 90, 90, 250, 250}, Zeros(8)};
    e.blue[4] = {0, 0, 255, 255, 0, 0, 0, 0};
    e.blue[5] = {0, 0, 255, 255, 0, 0, 0, 0};
    ExpectPicture(PixelOps::Resample(*Picture(FilterMode::Point), 8, 8), 8, e);
}

TEST(PixelOpsTest, EveryFormatSamplesAlike) {
    const auto reference = PixelOps::Resample(*Picture(FilterMode::Bilinear), 8, 8);
    for (TextureFormat f : {TextureFormat::BGRA32, TextureFormat::RGB24})
        EXPECT_EQ(PixelOps::Resample(*Picture(FilterMode::Bilinear, TextureWrapMode::Clamp, f), 8, 8), reference);
}

// A part of the texture at its own size copies texels exactly, with either filter, and leaves
// the rest of the target alone.
TEST(PixelOpsTest, ASourceRectangleAtOneToOneCopiesItsTexels) {
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
        SCOPED_TRACE(int(filter));
        auto tex = Picture(filter);
        const Color32 untouched(1, 2, 3, 4);
        std::vector<Color32> target(16, untouched);
        PixelOps::DrawTexture(*tex, Rect(0.25f, 0.5f, 0.5f, 0.5f), {target, 4, 4}, 1, 1, 2, 2);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                EXPECT_EQ(target[size_t(y * 4 + x)], inside ? tex->GetPixel32(x, y + 1) : untouched)
                    << "at " << x << ", " << y;
            }
        }
    }
}

TEST(PixelOpsTest, RectanglesHangingOverTheTargetAreClipped) {
    auto tex = Picture(FilterMode::Bilinear);
    const auto whole = PixelOps::Resample(*tex, 8, 8);
    std::vector<Color32> target(4 * 3);
    // The 8 × 8 picture placed with its pixel (5, 6) at the target's origin.
    PixelOps::DrawTexture(*tex, Rect(0, 0, 1, 1), {target, 4, 3}, -5, -6, 8, 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target[size_t(y * 4 + x)], x + 5 < 8 && y + 6 < 8 ? whole[size_t((y + 6) * 8 + x + 5)] : Color32())
                << "at " << x << ", " << y;
}

// Colour: src × a + dst × (1 − a); alpha: a + dst alpha × (1 − a). With a = 128/255:
// 200 × 0.502 = 100.4; 200 × 0.502 + 255 × 0.498 = 227.4.
TEST(PixelOpsTest, AlphaBlendKeepsCoverageInAlpha) {
    auto tex = Texture2D::Create(1, 1);
    tex->SetPixel32(0, 0, {200, 100, 0, 128});
    struct Case {
        Color32 before, after;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {100, 50, 0, 128}},
        {{255, 255, 255, 255}, {227, 177, 127, 255}},
        {{0, 0, 255, 64}, {100, 50, 127, 160}},
    };
    for (const auto& c : cases) {
        std::vector<Color32> target(1, c.before);
        PixelOps::DrawTexture(*tex, Rect(0, 0, 1, 1), {target, 1, 1}, 0, 0, 1, 1, BlendMode::AlphaBlend);
        EXPECT_EQ(target[0], c.after) << c.before;
    }
}

TEST(PixelOpsTest, ATargetSmallerThanItsSizeIsAnError) {
    auto tex = Picture(FilterMode::Point);
    std::vector<Color32> target(15);
    LogCapture log;
    PixelOps::DrawTexture(*tex, Rect(0, 0, 1, 1), {target, 4, 4}, 0, 0, 4, 4);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    for (const auto& c : target)
        EXPECT_EQ(c, Color32());
}

} // namespace
} // namespace engine
