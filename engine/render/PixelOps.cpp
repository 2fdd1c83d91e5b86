/*
 * Stretches part of a texture over a rectangle of a CPU picture. The rectangle is clipped first;
 * AxisTaps then tabulates, once for the columns and once for the rows, which two texels to mix and
 * how. The pixel loop only combines a column entry with a row entry, so no position is worked out
 * per pixel. Resample takes the same path with the whole texture and a fresh picture.
 */
#include "engine/render/PixelOps.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

int Wrap(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp)
        return v < 0 ? 0 : (v >= size ? size - 1 : v);
    // The remainder takes the sign of v: with size 4, v = -1 gives m = -1, which becomes 3. Modes
    // other than Clamp all repeat this way.
    int m = v % size;
    return m < 0 ? m + size : m;
}

// One axis of the sampling: for each destination pixel, the two texels to mix and the weight
// of the second (always 0 for point sampling).
struct Tap {
    int i0, i1;
    float w1;
};

// Entries cover only the `count` visible pixels from clipStart on, but positions are measured from
// the unclipped destStart and destSize. Clipping therefore hides part of the picture without
// shifting or rescaling the rest.
std::vector<Tap> AxisTaps(int count, float uvStart, float uvSize, int texels, int destStart, int destSize,
                          int clipStart, FilterMode filter, TextureWrapMode wrap) {
    std::vector<Tap> taps(static_cast<size_t>(count));
    const float scale = static_cast<float>(texels);
    for (int i = 0; i < count; ++i) {
        const float s = (static_cast<float>(clipStart + i - destStart) + 0.5f) / static_cast<float>(destSize);
        const float t = (uvStart + s * uvSize) * scale;
        Tap& tap = taps[static_cast<size_t>(i)];
        if (filter == FilterMode::Point) {
            tap.i0 = tap.i1 = Wrap(static_cast<int>(std::floor(t)), texels, wrap);
            tap.w1 = 0.0f;
        } else {
            // The half moves texel centres onto whole numbers, so floor finds the pair around t.
            // Stretching 2 texels over 4 pixels, pixel 1 has t = 0.75 and c = 0.25: texels 0 and
            // 1, with weight 0.25 on the second. Pixel 0 has c = -0.25, so i0 is -1 and w1 is
            // 0.75; Wrap turns -1 into 0 when clamping and 1 when repeating.
            const float c = t - 0.5f;
            const float f = std::floor(c);
            const int i0 = static_cast<int>(f);
            tap.i0 = Wrap(i0, texels, wrap);
            tap.i1 = Wrap(i0 + 1, texels, wrap);
            tap.w1 = c - f;
        }
    }
    return taps;
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp(Mathf::RoundToInt(v), 0, 255));
}

} // namespace

void PixelOps::DrawTexture(const Texture2D& source, const Rect& uvRect, PixelTarget target, int x, int y,
                           int width, int height, BlendMode blend) {
    if (width <= 0 || height <= 0 || target.width <= 0 || target.height <= 0)
        return;
    if (target.pixels.size() < static_cast<size_t>(target.width) * static_cast<size_t>(target.height)) {
        Debug::LogError("PixelOps.DrawTexture: the target holds " + std::to_string(target.pixels.size()) +
                            " pixels, fewer than " + std::to_string(target.width) + " x " +
                            std::to_string(target.height),
                        &source);
        return;
    }
    const int x0 = Mathf::Max(x, 0), x1 = Mathf::Min(x + width, target.width);
    const int y0 = Mathf::Max(y, 0), y1 = Mathf::Min(y + height, target.height);
    if (x0 >= x1 || y0 >= y1)
        return;

    // Filled only for formats other than RGBA32, whose bytes are read in place. It is declared out
    // here because `texels` may point into it for the whole loop.
    std::vector<Color32> converted;
    const Color32* texels;
    if (source.format() == TextureFormat::RGBA32) {
        texels = reinterpret_cast<const Color32*>(source.GetRawTextureData().data());
    } else {
        converted = source.GetPixels32();
        texels = converted.data();
    }
    const int tw = source.width(), th = source.height();
    const auto cols = AxisTaps(x1 - x0, uvRect.x, uvRect.width, tw, x, width, x0, source.filterMode(),
                               source.wrapMode());
    const auto rows = AxisTaps(y1 - y0, uvRect.y, uvRect.height, th, y, height, y0, source.filterMode(),
                               source.wrapMode());

    for (int dy = y0; dy < y1; ++dy) {
        const Tap& ry = rows[static_cast<size_t>(dy - y0)];
        const Color32* row0 = texels + static_cast<size_t>(ry.i0) * static_cast<size_t>(tw);
        const Color32* row1 = texels + static_cast<size_t>(ry.i1) * static_cast<size_t>(tw);
        const float wy1 = ry.w1, wy0 = 1.0f - ry.w1;
        Color32* out = target.pixels.data() + static_cast<size_t>(dy) * static_cast<size_t>(target.width);
        for (int dx = x0; dx < x1; ++dx) {
            const Tap& cx = cols[static_cast<size_t>(dx - x0)];
            const Color32 a = row0[cx.i0], b = row0[cx.i1], c = row1[cx.i0], d = row1[cx.i1];
            const float wx1 = cx.w1, wx0 = 1.0f - cx.w1;
            auto mix = [&](uint8_t Color32::*ch) {
                return (float(a.*ch) * wx0 + float(b.*ch) * wx1) * wy0 + (float(c.*ch) * wx0 + float(d.*ch) * wx1) * wy1;
            };
            const float r = mix(&Color32::r), g = mix(&Color32::g), bl = mix(&Color32::b), al = mix(&Color32::a);
            Color32& dst = out[dx];
            if (blend == BlendMode::Replace) {
                dst = {ToByte(r), ToByte(g), ToByte(bl), ToByte(al)};
            } else {
                // Alpha is on the 0..255 scale, so only the colours are multiplied by sa. With
                // source alpha 51, sa is 0.2: a channel of 200 over 100 gives 40 + 80 = 120, and
                // alpha over an opaque pixel gives 51 + 204 = 255.
                const float sa = al / 255.0f, keep = 1.0f - sa;
                dst = {ToByte(r * sa + float(dst.r) * keep), ToByte(g * sa + float(dst.g) * keep),
                       ToByte(bl * sa + float(dst.b) * keep), ToByte(al + float(dst.a) * keep)};
            }
        }
    }
}

std::vector<Color32> PixelOps::Resample(const Texture2D& source, int width, int height) {
    // Negative sides become 0 before the cast, which would otherwise turn them into huge counts.
    // DrawTexture then returns at its size check and the result is empty.
    std::vector<Color32> out(static_cast<size_t>(Mathf::Max(width, 0)) * static_cast<size_t>(Mathf::Max(height, 0)));
    PixelOps::DrawTexture(source, Rect(0, 0, 1, 1), {out, width, height}, 0, 0, width, height);
    return out;
}

} // namespace engine
