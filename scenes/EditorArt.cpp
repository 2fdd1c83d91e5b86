#include "scenes/EditorArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scenes/EditorSceneLayout.h"

namespace mireholt {
namespace {

using engine::Color32;
using Layout = EditorSceneLayout;

// Sampled texel by texel: the soft edges are drawn into the texels (smoothing across them costs
// the software renderer several times as much).
std::shared_ptr<engine::Sprite> MakeSprite(int w, int h, float pixelsPerUnit, const std::vector<Color32>& pixels) {
    auto tex = engine::Texture2D::Create(w, h);
    tex->SetFilterMode(engine::FilterMode::Point);
    tex->SetPixels32(pixels);
    tex->Apply();
    return engine::Sprite::Create(tex, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f},
                                  pixelsPerUnit);
}

uint8_t Lerp(uint8_t a, uint8_t b, double t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

Color32 Mix(Color32 a, Color32 b, double t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)}; }

// Source-over of c onto dst with c's alpha times coverage.
void Over(Color32& dst, Color32 c, double coverage) {
    const double a = std::clamp(coverage, 0.0, 1.0) * c.a / 255.0;
    const double outA = a + dst.a / 255.0 * (1 - a);
    if (outA <= 0) return;
    auto ch = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * a + d * (dst.a / 255.0) * (1 - a)) / outA));
    };
    dst = {ch(c.r, dst.r), ch(c.g, dst.g), ch(c.b, dst.b), static_cast<uint8_t>(std::lround(outA * 255))};
}

} // namespace

std::shared_ptr<engine::Sprite> EditorArt::Board() {
    constexpr int k = BoardCellTexels;
    const int w = Layout::BoardWidth * k, h = Layout::BoardHeight * k;
    const Color32 cell{36, 43, 59, 235}, line{42, 50, 68, 235}, tenth{52, 62, 83, 235};
    std::vector<Color32> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = x / k, cy = y / k;
            const bool onX = x % k == 0, onY = y % k == 0;
            Color32 c = cell;
            if ((onX && cx % 10 == 0) || (onY && cy % 10 == 0)) c = tenth;
            else if (onX || onY) c = line;
            px[static_cast<size_t>(y * w + x)] = c;
        }
    return MakeSprite(w, h, static_cast<float>(k), px);
}

std::shared_ptr<engine::Sprite> EditorArt::Hills(Color32 ridge, Color32 body) {
    constexpr int k = HillsTexelsPerUnit;
    const int w = Layout::HillsWidth * k, h = Layout::HillsHeight * k;
    constexpr double kTau = 6.283185307179586;
    std::vector<Color32> px(static_cast<size_t>(w * h), Color32{0, 0, 0, 0});
    const Color32 far = Mix(body, ridge, 0.45), farBody{far.r, far.g, far.b, 150};
    // Whole periods across the width, so the band repeats without a seam.
    auto farTop = [&](double t) { return h * 0.62 + 7.0 * k * std::sin(t * kTau * 3 + 0.7) + 2.5 * k * std::sin(t * kTau * 7); };
    auto nearTop = [&](double t) {
        return h * 0.45 + 6.0 * k * std::sin(t * kTau * 2) + 3.0 * k * std::sin(t * kTau * 5 + 1.0);
    };
    for (int x = 0; x < w; ++x) {
        const double t = static_cast<double>(x) / w;
        const double ft = farTop(t), nt = nearTop(t);
        for (int y = 0; y < h; ++y) {
            Color32& p = px[static_cast<size_t>(y * w + x)];
            // Rows count up from the bottom; each ridge's top edge is anti-aliased over one texel.
            const double farCover = ft - y, nearCover = nt - y;
            if (farCover > 0) Over(p, farBody, farCover);
            if (nearCover > 0) {
                // The body darkens towards the foot; a lit rim runs along the ridge.
                const double depth = nearCover / std::max(1.0, nt);
                Color32 c = Mix(body, Mix(body, Color32{0, 0, 0, 255}, 0.35), depth);
                if (nearCover < 2.0 * k) c = Mix(ridge, c, nearCover / (2.0 * k));
                Over(p, c, nearCover);
            }
        }
    }
    return MakeSprite(w, h, static_cast<float>(k), px);
}

std::shared_ptr<engine::Sprite> EditorArt::ScrollArrow(Color32 colour) {
    constexpr int s = ArrowTexels;
    std::vector<Color32> px(static_cast<size_t>(s * s), Color32{0, 0, 0, 0});
    // Two chevrons, thick strokes with soft edges: the nearer one stronger.
    auto chevron = [&](double tipX, double alpha) {
        const double half = s * 0.30, thick = s * 0.085, depth = s * 0.24;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const double dy = std::abs(y + 0.5 - s / 2.0);
                if (dy > half + thick) continue;
                // Distance from the chevron's centre line x = tipX - depth * dy / half.
                const double centre = tipX - depth * std::min(dy, half) / half;
                const double d = std::abs(x + 0.5 - centre) * (half / std::hypot(half, depth));
                const double cover = std::clamp(thick - d + 0.5, 0.0, 1.0) * std::clamp(half + thick - dy, 0.0, 1.0);
                if (cover > 0) Over(px[static_cast<size_t>(y * s + x)], Color32{colour.r, colour.g, colour.b, static_cast<uint8_t>(colour.a * alpha)}, cover);
            }
    };
    chevron(s * 0.58, 0.55);
    chevron(s * 0.86, 1.0);
    return MakeSprite(s, s, static_cast<float>(s), px);
}

} // namespace mireholt
