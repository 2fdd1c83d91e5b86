#include "engine/render/SpriteRasterizer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

// round(x / 255), as the rasterizer documents it.
uint8_t Div255(uint32_t x) { return static_cast<uint8_t>((x + 127) / 255); }

// Source-over of one tinted texel, straight from the documented formula.
Color32 Over(Color32 s, Color32 tint, Color32 d) {
    s = {Div255(s.r * tint.r), Div255(s.g * tint.g), Div255(s.b * tint.b), Div255(s.a * tint.a)};
    const uint32_t a = s.a, k = 255 - a;
    return {Div255(s.r * a + d.r * k), Div255(s.g * a + d.g * k), Div255(s.b * a + d.b * k),
            static_cast<uint8_t>(a + Div255(d.a * k))};
}

// An unrotated sprite drawn 1:1 over a busy background: every pixel must be the formula's, for
// texels opaque, clear and in between, plain and tinted, and rows whose length is no multiple of
// the four pixels blended at once. The quad hangs over the target's edges; nothing outside the
// target or the clip is touched.
TEST(SpriteRasterizerTest, AxisAlignedSpansBlendExactlyAndStayInsideTheClip) {
    constexpr int kTex = 23, kW = 40, kH = 30;
    std::mt19937 rng(5);
    auto texture = Texture2D::Create(kTex, kTex);
    texture->SetFilterMode(FilterMode::Point);
    std::vector<Color32> texels(kTex * kTex);
    for (auto& c : texels) {
        const uint32_t pick = rng() % 4;
        const uint8_t a = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(rng());
        c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), a};
    }
    // Whole groups of four opaque and four clear texels too.
    for (int x = 0; x < 8; ++x) texels[x].a = 255, texels[kTex + x].a = 0;
    texture->SetPixels32(texels);
    texture->Apply();

    for (Color32 tint : {Color32(255, 255, 255, 255), Color32(200, 120, 255, 170)}) {
        std::vector<Color32> background(kW * kH);
        for (auto& c : background)
            c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                 static_cast<uint8_t>(rng())};
        std::vector<Color32> pixels = background;
        RenderTarget target;
        target.width = kW;
        target.height = kH;
        target.top = reinterpret_cast<uint8_t*>(pixels.data());
        target.pitch = kW * 4;
        // Top left at (-3, 12): texel row 0 (the bottom) lands on target row 12 + 22.
        SpriteQuad q;
        q.texture = &texture;
        q.corners[0] = {-3, 12 + kTex};
        q.corners[1] = {-3 + kTex, 12 + kTex};
        q.corners[2] = {-3 + kTex, 12};
        q.corners[3] = {-3, 12};
        q.texels = Rect(0, 0, kTex, kTex);
        q.tint = tint;
        const TargetRect clip{0, 0, kW, kH - 2};
        SpriteRasterizer::Draw(target, clip, std::span(&q, 1));

        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Color32 before = background[y * kW + x];
                Color32 expected = before;
                const int tx = x + 3, ty = 12 + kTex - 1 - y;
                if (y < kH - 2 && tx >= 0 && tx < kTex && ty >= 0 && ty < kTex)
                    expected = Over(texels[ty * kTex + tx], tint, before);
                ASSERT_EQ(pixels[y * kW + x], expected) << x << ", " << y << " tint a " << int(tint.a);
            }
    }
}

} // namespace
} // namespace engine
