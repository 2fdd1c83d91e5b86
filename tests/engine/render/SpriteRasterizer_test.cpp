#include "engine/render/SpriteRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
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

// A target drawing into pixels, w × h, rows top first.
RenderTarget TargetOver(std::vector<Color32>& pixels, int w, int h) {
    RenderTarget target;
    target.width = w;
    target.height = h;
    target.top = reinterpret_cast<uint8_t*>(pixels.data());
    target.pitch = w * 4;
    return target;
}

// A texture and texels that live as long as the tests.
const TexelSource* SourceOf(const std::shared_ptr<Texture2D>* texture, Rect texels) {
    static std::deque<TexelSource> sources;
    return &sources.emplace_back(TexelSource{texture, texels});
}

// An unrotated quad from corner `a` (its first) to the opposite corner `b`; reversed corners mirror it.
SpriteQuad AxisQuad(const std::shared_ptr<Texture2D>* texture, Vector2 a, Vector2 b, Rect texels,
                    Color32 tint = Color32(255, 255, 255, 255)) {
    SpriteQuad q;
    q.source = SourceOf(texture, texels);
    q.corners[0] = {a.x, a.y};
    q.corners[1] = {b.x, a.y};
    q.corners[2] = {b.x, b.y};
    q.corners[3] = {a.x, b.y};
    q.tint = tint;
    return q;
}

// n pixels of random colour and alpha.
std::vector<Color32> Noise(std::mt19937& rng, int n) {
    std::vector<Color32> pixels(static_cast<size_t>(n));
    for (auto& c : pixels)
        c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(rng())};
    return pixels;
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
        const std::vector<Color32> background = Noise(rng, kW * kH);
        std::vector<Color32> pixels = background;
        const RenderTarget target = TargetOver(pixels, kW, kH);
        // Top left at (-3, 12): texel row 0 (the bottom) lands on target row 12 + 22.
        const SpriteQuad q = AxisQuad(&texture, {-3, 12 + kTex}, {-3 + kTex, 12}, Rect(0, 0, kTex, kTex), tint);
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

// Scaled and mirrored sprites sample the texel under each pixel's centre: the column and row
// worked out one pixel at a time, in the rasterizer's float operations, must match what it draws
// (its columns are computed four at once), for shrunk, grown, mirrored and fractional quads.
TEST(SpriteRasterizerTest, ScaledAndMirroredSpritesSampleTheTexelUnderEachPixelCentre) {
    constexpr int kTexW = 37, kTexH = 29, kW = 90, kH = 70;
    std::mt19937 rng(7);
    auto texture = Texture2D::Create(kTexW, kTexH);
    texture->SetFilterMode(FilterMode::Point);
    std::vector<Color32> texels(kTexW * kTexH);
    for (auto& c : texels)
        c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(rng() % 2 ? 255 : rng())};
    texture->SetPixels32(texels);
    texture->Apply();
    const Rect texelRect(3.5f, 2.0f, 30.25f, 25.0f);
    struct Case {
        float xa, ya, xb, yb;  // bottom-left and top-right corners as placed (mirrored when reversed)
    };
    for (const Case& c : {Case{2.3f, 60.7f, 15.1f, 50.2f}, Case{1.0f, 68.0f, 88.6f, 3.4f},
                          Case{80.2f, 40.0f, 10.7f, 5.5f}, Case{-20.4f, 10.0f, 60.9f, 66.1f},
                          Case{5.0f, 30.0f, 42.0f, 1.0f}}) {
        std::vector<Color32> pixels(kW * kH, Color32(9, 8, 7, 255));
        const RenderTarget target = TargetOver(pixels, kW, kH);
        const SpriteQuad q = AxisQuad(&texture, {c.xa, c.ya}, {c.xb, c.yb}, texelRect);
        SpriteRasterizer::Draw(target, {0, 0, kW, kH}, std::span(&q, 1));

        auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
        const int x0 = static_cast<int>(std::floor(texelRect.x)), y0 = static_cast<int>(std::floor(texelRect.y));
        const int x1 = static_cast<int>(std::ceil(texelRect.x + texelRect.width)) - 1;
        const int y1 = static_cast<int>(std::ceil(texelRect.y + texelRect.height)) - 1;
        const float sx = 1.0f / (c.xb - c.xa), sy = 1.0f / (c.yb - c.ya);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Color32 expected(9, 8, 7, 255);
                const bool inX = x >= first(std::min(c.xa, c.xb)) && x < first(std::max(c.xa, c.xb));
                const bool inY = y >= first(std::min(c.ya, c.yb)) && y < first(std::max(c.ya, c.yb));
                if (inX && inY) {
                    const float s = (static_cast<float>(x) + 0.5f - c.xa) * sx;
                    const float t = (static_cast<float>(y) + 0.5f - c.ya) * sy;
                    const int col = std::clamp(static_cast<int>(std::floor(texelRect.x + s * texelRect.width)), x0, x1);
                    const int row = std::clamp(static_cast<int>(std::floor(texelRect.y + t * texelRect.height)), y0, y1);
                    expected = Over(texels[static_cast<size_t>(row * kTexW + col)], Color32(255, 255, 255, 255), expected);
                }
                ASSERT_EQ(pixels[static_cast<size_t>(y * kW + x)], expected) << x << ", " << y << " case " << c.xa;
            }
    }
}

// Many quads in one call hide what later opaque ones cover: pixels must come out exactly as when
// every quad is drawn by a call of its own. Stacked sprites on a grid (hidden wholly), sprites
// half over others (hidden in part), a big opaque backdrop they mostly cover, flips, tints,
// translucent and clear texels, rotated and bilinear quads, over several bands of rows, with and
// without a clear colour.
TEST(SpriteRasterizerTest, ManyQuadsDrawAsEachAloneWhateverOpaqueOnesHide) {
    constexpr int kW = 150, kH = 110;
    std::mt19937 rng(11);
    auto makeTexture = [&](int size, int kind, FilterMode filter) {
        auto t = Texture2D::Create(size, size);
        t->SetFilterMode(filter);
        std::vector<Color32> texels(static_cast<size_t>(size * size));
        for (auto& c : texels) {
            const uint32_t pick = rng() % 3;
            const uint8_t a = kind == 0 ? 255 : pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(rng());
            c = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), a};
        }
        // One texel short of opaque in the opaque texture's top right texel.
        if (kind == 2) {
            for (auto& c : texels) c.a = 255;
            texels.back().a = 254;
        }
        t->SetPixels32(texels);
        t->Apply();
        return t;
    };
    std::vector<std::shared_ptr<Texture2D>> textures = {
        makeTexture(16, 0, FilterMode::Point), makeTexture(16, 1, FilterMode::Point),
        makeTexture(16, 2, FilterMode::Point), makeTexture(8, 0, FilterMode::Bilinear)};
    auto quadAt = [&](int tex, float x, float y, float w, float h, Rect texels, Color32 tint) {
        return AxisQuad(&textures[static_cast<size_t>(tex)], {x, y + h}, {x + w, y}, texels, tint);
    };
    const Color32 white(255, 255, 255, 255);
    std::vector<SpriteQuad> quads;
    quads.push_back(quadAt(0, -7.3f, -5.1f, 170.0f, 130.0f, Rect(0, 0, 16, 16), white));
    const float cell = 150.0f / 13.0f;
    for (int layer = 0; layer < 5; ++layer)
        for (int cy = 0; cy < 10; ++cy)
            for (int cx = 0; cx < 13; ++cx) {
                if (rng() % 5 == 0) continue;
                const int tex = static_cast<int>(rng() % 3);
                const Rect texels = rng() % 2 ? Rect(0, 0, 16, 16) : Rect(4, 2, 8, 9);
                const Color32 tint = rng() % 4 == 0 ? Color32(200, 150, 255, rng() % 2 ? 255 : 120) : white;
                float x = static_cast<float>(cx) * cell, y = static_cast<float>(cy) * cell, w = cell, h = cell;
                if (rng() % 6 == 0) x += cell * 0.5f, y += cell * 0.3f;
                if (rng() % 7 == 0) x += cell, w = -cell;  // mirrored
                if (rng() % 9 == 0) y += cell, h = -cell;
                quads.push_back(quadAt(tex, x, y, w, h, texels, tint));
            }
    for (int i = 0; i < 12; ++i) {
        SpriteQuad q = quadAt(3, static_cast<float>(rng() % 120), static_cast<float>(rng() % 90), 20.0f, 14.0f,
                              Rect(0, 0, 8, 8), white);
        if (i % 2) {  // a rotated one, drawn by the general path
            q.source = SourceOf(&textures[0], q.texels());
            q.corners[1].y += 3.0f;
            q.corners[2].y += 3.0f;
        }
        quads.insert(quads.begin() + static_cast<long>(rng() % quads.size()), q);
    }
    ASSERT_GE(quads.size(), 300u);

    const std::vector<Color32> background = Noise(rng, kW * kH);
    const TargetRect clip{3, 2, kW - 5, kH - 3};
    for (bool withClear : {false, true})
        for (bool withBackdrop : {true, false}) {
            const std::span<const SpriteQuad> drawn(quads.data() + (withBackdrop ? 0 : 1),
                                                    quads.size() - (withBackdrop ? 0 : 1));
            const Color32 clearColor(10, 20, 30, 40);
            std::vector<Color32> expected = background, actual = background;
            const RenderTarget one = TargetOver(expected, kW, kH), all = TargetOver(actual, kW, kH);
            if (withClear) SpriteRasterizer::Fill(one, clip, clearColor);
            for (const SpriteQuad& q : drawn) SpriteRasterizer::Draw(one, clip, std::span(&q, 1));
            SpriteRasterizer::Draw(all, clip, drawn,
                                   withClear ? std::optional<Color32>(clearColor) : std::nullopt, true);
            for (int i = 0; i < kW * kH; ++i)
                ASSERT_EQ(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)])
                    << "pixel " << i % kW << ", " << i / kW << " clear " << withClear << " backdrop " << withBackdrop;
        }
}

// Thousands of quads with a texture each, in every layout: a big draw tells their texels apart
// however many there are to a slice of it.
TEST(SpriteRasterizerTest, QuadsOfThousandsOfTexturesDrawAsEachAlone) {
    constexpr int kW = 64, kH = 48;
    std::mt19937 rng(5);
    const TextureFormat formats[] = {TextureFormat::RGBA32, TextureFormat::BGRA32, TextureFormat::RGB24};
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::vector<SpriteQuad> quads;
    for (int i = 0; i < 3000; ++i) {
        auto t = Texture2D::Create(2, 2, formats[i % 3]);
        t->SetFilterMode(FilterMode::Point);
        t->SetPixels32(Noise(rng, 4));
        t->Apply();
        textures.push_back(std::move(t));
    }
    for (int i = 0; i < 3000; ++i) {
        const float x = static_cast<float>(rng() % 60), y = static_cast<float>(rng() % 44);
        quads.push_back(AxisQuad(&textures[static_cast<size_t>(i)], {x, y + 4}, {x + 4, y}, Rect(0, 0, 2, 2)));
    }
    const std::vector<Color32> background = Noise(rng, kW * kH);
    std::vector<Color32> expected = background, actual = background;
    const RenderTarget one = TargetOver(expected, kW, kH), all = TargetOver(actual, kW, kH);
    const TargetRect clip{0, 0, kW, kH};
    for (const SpriteQuad& q : quads) SpriteRasterizer::Draw(one, clip, std::span(&q, 1));
    SpriteRasterizer::Draw(all, clip, quads, std::nullopt, true);
    for (int i = 0; i < kW * kH; ++i)
        ASSERT_EQ(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << "pixel " << i % kW << ", " << i / kW;
}

} // namespace
} // namespace engine
