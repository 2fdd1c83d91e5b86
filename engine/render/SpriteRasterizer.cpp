#include "engine/render/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/ParallelFor.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// Rows drawn together: a band of a wide target stays in the cache while its quads blend.
constexpr int kBandRows = 32;
// Fewer quads than this draw on the calling thread alone: handing out work would cost more.
constexpr size_t kQuadsWorthThreads = 256;
constexpr long long kPixelsWorthThreads = 256 * 1024;

// round(x / 255) for 0 <= x <= 255 × 255.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

struct Texels {
    const uint8_t* data;  // RGBA, bottom row first
    int width, height;
    FilterMode filter;
    TextureWrapMode wrap;
};

inline const uint8_t* TexelAt(const Texels& t, int x, int y) {
    return t.data + (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
}

int WrapIndex(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return v < 0 ? 0 : (v >= size ? size - 1 : v);
    int m = v % size;
    return m < 0 ? m + size : m;
}

// Blends one tinted texel over the destination pixel.
inline void Blend(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 255) {
        d[0] = static_cast<uint8_t>(r), d[1] = static_cast<uint8_t>(g), d[2] = static_cast<uint8_t>(b), d[3] = 255;
    } else if (a != 0) {
        const uint32_t k = 255 - a;
        d[0] = static_cast<uint8_t>(Div255(r * a + d[0] * k));
        d[1] = static_cast<uint8_t>(Div255(g * a + d[1] * k));
        d[2] = static_cast<uint8_t>(Div255(b * a + d[2] * k));
        d[3] = static_cast<uint8_t>(a + Div255(d[3] * k));
    }
}

inline void BlendTexel(uint8_t* d, const uint8_t* s, Color32 tint, bool plain) {
    if (plain) {
        Blend(d, s[0], s[1], s[2], s[3]);
    } else {
        Blend(d, Div255(s[0] * tint.r), Div255(s[1] * tint.g), Div255(s[2] * tint.b), Div255(s[3] * tint.a));
    }
}

// The texel range a sprite's rect covers, clamped into the texture.
struct TexelRect {
    float x, y, w, h;  // as given, for the sampling position
    int x0, y0, x1, y1;  // inclusive limits of nearest sampling
};

[[gnu::always_inline]] inline TexelRect MakeTexelRect(const Rect& r, const Texels& t) {
    TexelRect tr{r.x, r.y, r.width, r.height, 0, 0, 0, 0};
    tr.x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, t.width - 1);
    tr.y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, t.height - 1);
    tr.x1 = std::clamp(static_cast<int>(std::ceil(r.x + r.width)) - 1, tr.x0, t.width - 1);
    tr.y1 = std::clamp(static_cast<int>(std::ceil(r.y + r.height)) - 1, tr.y0, t.height - 1);
    return tr;
}

// First pixel whose centre is at or after `edge`.
inline int FirstCovered(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

#if defined(__SSE2__)
// Four pixels at once, bit for bit the scalar Blend: 16-bit lanes hold every intermediate
// (s × a + d × (255 − a) <= 65025), and Div255 is the same add-and-shift.
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels' channels as 16-bit lanes: tinted source over destination.
inline __m128i BlendHalf(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i dk = _mm_mullo_epi16(d, k);
    const __m128i colour = Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), dk));
    const __m128i alpha = _mm_add_epi16(a, Div255x8(dk));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, alpha));
}
#endif

// The texel column of pixels px0 + i, i < n, as (clamp(floor(tx + ((px + 0.5) - xa) × sx × tw),
// lo, hi)) × 4: the same float operations in the same order as one at a time, four at once.
void ColumnsOf(int* out, int px0, int n, float xa, float sx, float tx, float tw, int lo, int hi) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 half = _mm_set1_ps(0.5f), vxa = _mm_set1_ps(xa), vsx = _mm_set1_ps(sx);
    const __m128 vtx = _mm_set1_ps(tx), vtw = _mm_set1_ps(tw);
    const __m128i vlo = _mm_set1_epi32(lo), vhi = _mm_set1_epi32(hi), intMin = _mm_set1_epi32(INT32_MIN);
    for (; i + 4 <= n; i += 4) {
        const __m128i px = _mm_add_epi32(_mm_set1_epi32(px0 + i), _mm_set_epi32(3, 2, 1, 0));
        const __m128 s = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(px), half), vxa), vsx);
        const __m128 x = _mm_add_ps(vtx, _mm_mul_ps(s, vtw));
        // floor: the truncation, one lower where it rounded up; out of range stays INT32_MIN, as
        // the conversion of one value gives it.
        __m128i col = _mm_cvttps_epi32(x);
        const __m128i roundedUp = _mm_andnot_si128(_mm_cmpeq_epi32(col, intMin),
                                                   _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(col), x)));
        col = _mm_add_epi32(col, roundedUp);
        const __m128i below = _mm_cmplt_epi32(col, vlo);
        col = _mm_or_si128(_mm_and_si128(below, vlo), _mm_andnot_si128(below, col));
        const __m128i above = _mm_cmpgt_epi32(col, vhi);
        col = _mm_or_si128(_mm_and_si128(above, vhi), _mm_andnot_si128(above, col));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_slli_epi32(col, 2));
    }
#endif
    for (; i < n; ++i) {
        const float s = (static_cast<float>(px0 + i) + 0.5f - xa) * sx;
        const int col = static_cast<int>(std::floor(tx + s * tw));
        out[i] = std::clamp(col, lo, hi) * 4;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at once where the processor has AVX2: the same 16-bit arithmetic as the SSE2
// path, in two 128-bit halves side by side. Only for long rows: on a small sprite's few pixels
// the call and the gathers cost more than they save.
#define MIREHOLT_AVX2 1
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

[[gnu::target("avx2")]] inline __m256i Div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

[[gnu::target("avx2")]] inline __m256i BlendQuarter(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i dk = _mm256_mullo_epi16(d, k);
    const __m256i colour = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), dk));
    const __m256i alpha = _mm256_add_epi16(a, Div255x16(dk));
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, colour), _mm256_and_si256(alphaLanes, alpha));
}

// As much of the row as fills whole groups of eight; returns how many pixels that was.
[[gnu::target("avx2")]] int BlendSpan8(uint8_t* dst, const uint8_t* src, const int* columns, int n, Color32 tint,
                                       bool plain) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint16 = _mm256_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a,
                                            tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    const int alphaBytes = static_cast<int>(0x88888888u);
    int i = 0;
    for (; i + 8 <= n; i += 8, dst += 32) {
        __m256i texels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src),
                                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)), 1);
        __m256i lo = _mm256_unpacklo_epi8(texels, zero), hi = _mm256_unpackhi_epi8(texels, zero);
        if (!plain) {
            lo = Div255x16(_mm256_mullo_epi16(lo, tint16));
            hi = Div255x16(_mm256_mullo_epi16(hi, tint16));
            texels = _mm256_packus_epi16(lo, hi);
        }
        const int opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi8(texels, _mm256_set1_epi8(-1))) & alphaBytes;
        if (opaque == alphaBytes) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), texels);
            continue;
        }
        const int clear = _mm256_movemask_epi8(_mm256_cmpeq_epi8(texels, zero)) & alphaBytes;
        if (clear == alphaBytes) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
        const __m256i outLo = BlendQuarter(lo, _mm256_unpacklo_epi8(d, zero));
        const __m256i outHi = BlendQuarter(hi, _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(outLo, outHi));
    }
    return i;
}

[[gnu::target("avx2")]] int CopySpan8(uint8_t* dst, const uint8_t* src, const int* columns, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8, dst += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(src),
                                                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)), 1));
    return i;
}
#endif

#if defined(__SSE2__)
// The four texels at src + columns[0..3], in that order.
inline __m128i Gather4(const uint8_t* src, const int* columns) {
    uint32_t t0, t1, t2, t3;
    std::memcpy(&t0, src + columns[0], 4);
    std::memcpy(&t1, src + columns[1], 4);
    std::memcpy(&t2, src + columns[2], 4);
    std::memcpy(&t3, src + columns[3], 4);
    return _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
}
#endif

// One row of an axis-aligned quad: n pixels from dst on, the i-th taking the texel at
// src + columns[i]. Opaque texels are stored, clear ones skipped, the rest blended; with SSE2,
// four at a time, and groups that are all opaque or all clear never blend.
inline void BlendSpan(uint8_t* dst, const uint8_t* src, const int* columns, int n, Color32 tint, bool plain) {
    int i = 0;
#if defined(MIREHOLT_AVX2)
    if (kHasAvx2 && n >= 16) {
        i = BlendSpan8(dst, src, columns, n, tint, plain);
        dst += static_cast<ptrdiff_t>(i) * 4;
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    for (; i + 4 <= n; i += 4, dst += 16) {
        __m128i texels = Gather4(src, columns + i);
        __m128i lo = _mm_unpacklo_epi8(texels, zero), hi = _mm_unpackhi_epi8(texels, zero);
        if (!plain) {
            lo = Div255x8(_mm_mullo_epi16(lo, tint16));
            hi = Div255x8(_mm_mullo_epi16(hi, tint16));
            texels = _mm_packus_epi16(lo, hi);
        }
        const int alphaBytes = 0x8888;
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(texels, _mm_set1_epi8(-1))) & alphaBytes;
        if (opaque == alphaBytes) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), texels);
            continue;
        }
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(texels, zero)) & alphaBytes;
        if (clear == alphaBytes) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i outLo = BlendHalf(lo, _mm_unpacklo_epi8(d, zero));
        const __m128i outHi = BlendHalf(hi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(outLo, outHi));
    }
#endif
    for (; i < n; ++i, dst += 4) BlendTexel(dst, src + columns[i], tint, plain);
}

// Target pixels [x0, x1) of one row.
struct Run {
    int y, x0, x1;
};

// A row of texels known to be opaque, untinted: nothing to blend. `contiguous`: the columns
// are consecutive texels (a sprite drawn at its own size), copied as one block.
inline void CopySpan(uint8_t* dst, const uint8_t* src, const int* columns, int n, bool contiguous) {
    if (contiguous) {
        std::memcpy(dst, src + columns[0], static_cast<size_t>(n) * 4);
        return;
    }
    int i = 0;
#if defined(MIREHOLT_AVX2)
    if (kHasAvx2 && n >= 16) {
        i = CopySpan8(dst, src, columns, n);
        dst += static_cast<ptrdiff_t>(i) * 4;
    }
#endif
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4, dst += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Gather4(src, columns + i));
    }
#endif
    for (; i < n; ++i, dst += 4) std::memcpy(dst, src + columns[i], 4);
}

// An unrotated quad (flips allowed) with nearest sampling: every row of it inside the clip, or,
// given runs (in row order, inside the clip), only those pixels. `opaque`: every texel it may
// sample is.
void DrawAxisAligned(const RenderTarget& target, const TargetRect& clip, const SpriteQuad& q, const Texels& tex,
                     std::vector<int>& columns, bool opaque, std::span<const Run> runs = {}, bool onlyRuns = false) {
    const Vector2 p0 = q.corners[0], p1 = q.corners[1], p3 = q.corners[3];
    const float xa = p0.x, xb = p1.x, ya = p0.y, yb = p3.y;
    if (xa == xb || ya == yb) return;
    const int px0 = std::max(clip.x, FirstCovered(std::min(xa, xb)));
    const int px1 = std::min(clip.x + clip.width, FirstCovered(std::max(xa, xb)));
    const int py0 = std::max(clip.y, FirstCovered(std::min(ya, yb)));
    const int py1 = std::min(clip.y + clip.height, FirstCovered(std::max(ya, yb)));
    if (px0 >= px1 || py0 >= py1) return;

    const TexelRect tr = MakeTexelRect(q.texels(), tex);
    columns.resize(static_cast<size_t>(px1 - px0));
    ColumnsOf(columns.data(), px0, px1 - px0, xa, 1.0f / (xb - xa), tr.x, tr.w, tr.x0, tr.x1);
    const bool plain = q.tint == Color32(255, 255, 255, 255);
    const bool copy = plain && opaque;
    bool contiguous = true;
    for (size_t i = 1; i < columns.size() && contiguous; ++i) contiguous = columns[i] == columns[i - 1] + 4;
    auto span = [&](uint8_t* dst, const uint8_t* src, const int* cols, int count) {
        if (copy) CopySpan(dst, src, cols, count, contiguous);
        else BlendSpan(dst, src, cols, count, q.tint, plain);
    };
    const float sy = 1.0f / (yb - ya);
    auto rowAt = [&](int py) {
        const float t = (static_cast<float>(py) + 0.5f - ya) * sy;
        return std::clamp(static_cast<int>(std::floor(tr.y + t * tr.h)), tr.y0, tr.y1);
    };
    auto dstAt = [&](int px, int py) {
        return target.top + static_cast<ptrdiff_t>(py) * target.pitch + static_cast<ptrdiff_t>(px) * 4;
    };
    if (onlyRuns) {
        for (const Run& r : runs) {
            const int x0 = std::max(r.x0, px0), x1 = std::min(r.x1, px1);
            if (r.y < py0 || r.y >= py1 || x0 >= x1) continue;
            span(dstAt(x0, r.y), TexelAt(tex, 0, rowAt(r.y)), columns.data() + (x0 - px0), x1 - x0);
        }
        return;
    }
    const int n = px1 - px0;
    int row = rowAt(py0);
    for (int py = py0; py < py1; ++py) {
        const uint8_t* src = TexelAt(tex, 0, row);
        // Texel rows lie a texture's width apart, too far for the hardware to guess the next:
        // ask for it while this one blends.
        if (py + 1 < py1) {
            row = rowAt(py + 1);
            const uint8_t* next = TexelAt(tex, 0, row);
            __builtin_prefetch(next + columns[0]);
            __builtin_prefetch(next + columns[static_cast<size_t>(n - 1)]);
        }
        span(dstAt(px0, py), src, columns.data(), n);
    }
}

// Bilinear sample at a texel-space position (texel centres at half-integers), as 0..255 floats.
void SampleBilinear(const Texels& t, float u, float v, float out[4]) {
    const float cu = u - 0.5f, cv = v - 0.5f;
    const float fu = std::floor(cu), fv = std::floor(cv);
    const float wu = cu - fu, wv = cv - fv;
    const int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
    const int u0 = WrapIndex(iu, t.width, t.wrap), u1 = WrapIndex(iu + 1, t.width, t.wrap);
    const int v0 = WrapIndex(iv, t.height, t.wrap), v1 = WrapIndex(iv + 1, t.height, t.wrap);
    const uint8_t *a = TexelAt(t, u0, v0), *b = TexelAt(t, u1, v0), *c = TexelAt(t, u0, v1), *d = TexelAt(t, u1, v1);
    for (int k = 0; k < 4; ++k)
        out[k] = (float(a[k]) * (1 - wu) + float(b[k]) * wu) * (1 - wv) + (float(c[k]) * (1 - wu) + float(d[k]) * wu) * wv;
}

// Narrows [lo, hi) to the x where 0 <= base + slope × x < 1.
void NarrowToUnit(float base, float slope, float& lo, float& hi) {
    if (slope == 0.0f) {
        if (base < 0.0f || base >= 1.0f) hi = lo;
        return;
    }
    float a = (0.0f - base) / slope, b = (1.0f - base) / slope;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Any parallelogram, either filter.
void DrawGeneral(const RenderTarget& target, const TargetRect& clip, const SpriteQuad& q, const Texels& tex) {
    const Vector2 p0 = q.corners[0];
    const Vector2 e1 = q.corners[1] - p0, e2 = q.corners[3] - p0;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-12f) return;
    float minX = p0.x, maxX = p0.x, minY = p0.y, maxY = p0.y;
    for (const Vector2& c : q.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const int py0 = std::max(clip.y, FirstCovered(minY)), py1 = std::min(clip.y + clip.height, FirstCovered(maxY));
    const int bx0 = std::max(clip.x, FirstCovered(minX)), bx1 = std::min(clip.x + clip.width, FirstCovered(maxX));
    if (py0 >= py1 || bx0 >= bx1) return;

    // s and t (0..1 across the texels) as linear functions of the pixel centre.
    const float sdx = e2.y / det, sdy = -e2.x / det;
    const float tdx = -e1.y / det, tdy = e1.x / det;
    const TexelRect tr = MakeTexelRect(q.texels(), tex);
    const bool plain = q.tint == Color32(255, 255, 255, 255);
    const bool bilinear = tex.filter == FilterMode::Bilinear;
    for (int py = py0; py < py1; ++py) {
        const float cy = static_cast<float>(py) + 0.5f - p0.y;
        // s = s0 + sdx × (x - p0.x) at this row, likewise t.
        const float s0 = sdy * cy, t0 = tdy * cy;
        float lo = static_cast<float>(bx0) + 0.5f - p0.x, hi = static_cast<float>(bx1) + 0.5f - p0.x;
        NarrowToUnit(s0, sdx, lo, hi);
        NarrowToUnit(t0, tdx, lo, hi);
        if (!(lo < hi)) continue;
        const int x0 = std::max(bx0, FirstCovered(lo + p0.x)), x1 = std::min(bx1, FirstCovered(hi + p0.x));
        uint8_t* row = target.top + static_cast<ptrdiff_t>(py) * target.pitch;
        for (int px = x0; px < x1; ++px) {
            const float cx = static_cast<float>(px) + 0.5f - p0.x;
            const float s = std::clamp(s0 + sdx * cx, 0.0f, 1.0f), t = std::clamp(t0 + tdx * cx, 0.0f, 1.0f);
            uint8_t* d = row + static_cast<ptrdiff_t>(px) * 4;
            if (bilinear) {
                float c[4];
                SampleBilinear(tex, tr.x + s * tr.w, tr.y + t * tr.h, c);
                uint8_t texel[4];
                for (int k = 0; k < 4; ++k) texel[k] = static_cast<uint8_t>(std::clamp(std::nearbyint(c[k]), 0.0f, 255.0f));
                BlendTexel(d, texel, q.tint, plain);
            } else {
                const int col = std::clamp(static_cast<int>(std::floor(tr.x + s * tr.w)), tr.x0, tr.x1);
                const int rw = std::clamp(static_cast<int>(std::floor(tr.y + t * tr.h)), tr.y0, tr.y1);
                BlendTexel(d, TexelAt(tex, col, rw), q.tint, plain);
            }
        }
    }
}

bool IsUnrotated(const SpriteQuad& q) {
    const Vector2* c = q.corners;
    return c[0].y == c[1].y && c[3].y == c[2].y && c[0].x == c[3].x && c[1].x == c[2].x;
}

[[gnu::always_inline]] inline TargetRect Intersect(const TargetRect& a, const TargetRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixels inside the clip a quad may write: exactly those of an unrotated one (the fast
// path writes every one of them), the box around any other.
[[gnu::always_inline]] inline TargetRect AreaOf(const SpriteQuad& q, bool fast, const TargetRect& clip) {
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    if (fast) {
        if (q.corners[0].x == q.corners[1].x || q.corners[0].y == q.corners[3].y) return {};
    } else {
        const Vector2 e1 = q.corners[1] - q.corners[0], e2 = q.corners[3] - q.corners[0];
        if (std::fabs(e1.x * e2.y - e1.y * e2.x) < 1e-12f) return {};
    }
    for (const Vector2& c : q.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    const TargetRect box{FirstCovered(minX), FirstCovered(minY), FirstCovered(maxX) - FirstCovered(minX),
                         FirstCovered(maxY) - FirstCovered(minY)};
    return Intersect(box, clip);
}

// Whether every texel of the rectangle is opaque.
bool AllOpaque(const Texels& t, const TexelRect& r) {
    for (int y = r.y0; y <= r.y1; ++y) {
        const uint8_t* texel = TexelAt(t, r.x0, y);
        int x = r.x0;
#if defined(__SSE2__)
        for (; x + 4 <= r.x1 + 1; x += 4, texel += 16) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel));
            if ((_mm_movemask_epi8(_mm_cmpeq_epi8(four, _mm_set1_epi8(-1))) & 0x8888) != 0x8888) return false;
        }
#endif
        for (; x <= r.x1; ++x, texel += 4)
            if (texel[3] != 255) return false;
    }
    return true;
}

// Whether a rectangle of the mask (`rows` rows of n bytes from m on, `stride` apart) is set
// nowhere (0), in part (1) or everywhere (2). Reads up to 15 bytes past each row.
int Coverage(const uint8_t* m, ptrdiff_t stride, int n, int rows) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    unsigned clear = 0, set = 0;
    for (int y = 0; y < rows; ++y, m += stride) {
        for (int i = 0; i < n; i += 16) {
            const unsigned valid = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1u;
            const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(
                                       _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i)), zero))) &
                                   valid;
            clear |= zeros;
            set |= zeros ^ valid;
        }
    }
#else
    bool clear = false, set = false;
    for (int y = 0; y < rows; ++y, m += stride)
        for (int i = 0; i < n; ++i) (m[i] ? set : clear) = true;
#endif
    return !set ? 0 : clear ? 1 : 2;
}

// The first i in [from, n) whose mask byte is set (or clear, when `set` is false); n if none.
int NextWhere(const uint8_t* m, int from, int n, bool set) {
    int i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        unsigned zeros = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i)), zero)));
        const unsigned hits = set ? ~zeros & 0xFFFFu : zeros;
        if (hits) return i + __builtin_ctz(hits);
    }
#endif
    for (; i < n; ++i)
        if ((m[i] != 0) == set) return i;
    return n;
}

// Appends the runs of clear mask bytes in a row of n from m on, the row being target row y from
// column x on.
void AppendClearRuns(const uint8_t* m, int n, int y, int x, std::vector<Run>& out) {
    for (int i = NextWhere(m, 0, n, false); i < n;) {
        const int end = NextWhere(m, i, n, true);
        out.push_back({y, x + i, x + end});
        i = end < n ? NextWhere(m, end, n, false) : n;
    }
}

// Sets a rectangle of the mask, as Coverage reads it. Most rows are a small sprite's, too short
// for a call to memset to pay.
void Mark(uint8_t* m, ptrdiff_t stride, int n, int rows) {
#if defined(__SSE2__)
    if (n <= 16) {
        alignas(16) static constexpr uint8_t kFirst[32] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        const __m128i ones = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirst + 16 - n));
        for (int y = 0; y < rows; ++y, m += stride) {
            auto* at = reinterpret_cast<__m128i*>(m);
            _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), ones));
        }
        return;
    }
#endif
    for (int y = 0; y < rows; ++y, m += stride) std::memset(m, 1, static_cast<size_t>(n));
}

void FillRow(const RenderTarget& target, int y, int x0, int x1, uint32_t word) {
    auto* row = reinterpret_cast<uint32_t*>(target.top + static_cast<ptrdiff_t>(y) * target.pitch);
    std::fill(row + x0, row + x1, word);
}

uint32_t WordOf(Color32 c) {
    uint32_t word;
    std::memcpy(&word, &c, 4);
    return word;
}

// A quad with its texels and the pixels it may write: one for every quad of a frame, so small.
// Target sides are at most 65535 (see Draw).
struct Prepared {
    const SpriteQuad* quad;
    uint16_t x, y, width, height;  // the pixels it may write
    uint32_t texels;  // in its slice's table
    uint16_t slice;
    bool fast;    // unrotated, nearest: DrawAxisAligned
    bool opaque;  // fast, and every pixel of the area ends up an opaque texel
    TargetRect area() const { return {x, y, width, height}; }
};

struct Slice;
const Texels& TexelsOf(const Slice* slices, const Prepared& p);

// What one band does with one of its quads, decided walking them from the last: a quad that
// opaque quads after it cover wholly is not drawn, one they cover in part only where they do not.
struct Plan {
    enum Kind : uint8_t { Whole, Runs, Hidden };
    Kind kind;
    uint32_t begin, end;  // its runs
};

// The rectangles opaque quads already walked cover wholly: sprites stacked on a grid cover
// exactly the ones under them, found here without reading the mask. Open addressing; a slot
// counts only while its stamp is the band's.
class CoveredRects {
public:
    void Reset() {
        if (slots_.empty()) slots_.resize(kSlots);
        if (++stamp_ == 0) {
            for (Slot& slot : slots_) slot.stamp = 0;
            stamp_ = 1;
        }
        used_ = 0;
    }
    bool Contains(const TargetRect& r) const {
        const uint64_t key = KeyOf(r);
        for (size_t i = Hash(key);; i = (i + 1) & (kSlots - 1)) {
            const Slot& slot = slots_[i];
            if (slot.stamp != stamp_) return false;
            if (slot.key == key) return true;
        }
    }
    void Add(const TargetRect& r) {
        if (used_ >= kSlots / 2) return;  // full enough: the mask still answers
        const uint64_t key = KeyOf(r);
        for (size_t i = Hash(key);; i = (i + 1) & (kSlots - 1)) {
            Slot& slot = slots_[i];
            if (slot.stamp != stamp_) {
                slot = {key, stamp_};
                ++used_;
                return;
            }
            if (slot.key == key) return;
        }
    }

private:
    static constexpr size_t kSlots = 4096;
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;
    };
    static uint64_t KeyOf(const TargetRect& r) {
        return static_cast<uint64_t>(static_cast<uint16_t>(r.x)) << 48 |
               static_cast<uint64_t>(static_cast<uint16_t>(r.y)) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(r.width)) << 16 | static_cast<uint16_t>(r.height);
    }
    static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52) & (kSlots - 1); }
    std::vector<Slot> slots_;
    uint32_t stamp_ = 0;
    size_t used_ = 0;
};

struct BandScratch {
    std::vector<uint8_t> mask;  // per pixel of the band: set once a quad already walked covers it
    CoveredRects covered;
    std::vector<Plan> plans;
    std::vector<Run> runs;
    std::vector<int> columns;
};

void DrawPrepared(const RenderTarget& target, const TargetRect& band, const Slice* slices, const Prepared& p,
                  std::vector<int>& columns) {
    if (p.fast) DrawAxisAligned(target, band, *p.quad, TexelsOf(slices, p), columns, p.opaque);
    else DrawGeneral(target, band, *p.quad, TexelsOf(slices, p));
}

// Draws one band's quads (indices into `prepared`, in order), after clearing it to `clear` if
// given. With `occlude`, pixels that a later opaque quad overwrites anyway are neither cleared
// nor drawn: the result is the same, bit for bit.
void DrawBand(const RenderTarget& target, const TargetRect& band, const std::vector<Prepared>& prepared, const Slice* slices,
              std::span<const uint32_t> list, const std::optional<Color32>& clear, bool occlude) {
    thread_local BandScratch s;
    if (!occlude) {
        if (clear) {
            const uint32_t word = WordOf(*clear);
            for (int y = band.y; y < band.y + band.height; ++y) FillRow(target, y, band.x, band.x + band.width, word);
        }
        for (uint32_t i : list) DrawPrepared(target, band, slices, prepared[i], s.columns);
        return;
    }
    const int w = band.width;
    s.mask.assign(static_cast<size_t>(w) * static_cast<size_t>(band.height) + 16, 0);
    s.covered.Reset();
    bool marked = false;
    s.plans.resize(list.size());
    s.runs.clear();
    for (size_t k = list.size(); k-- > 0;) {
        const Prepared& p = prepared[list[k]];
        // Areas lie inside the clip, whose columns the band shares.
        const TargetRect area = p.area();
        const int y0 = std::max(area.y, band.y), y1 = std::min(area.y + area.height, band.y + band.height);
        const TargetRect r{area.x, y0, area.width, y1 - y0};
        Plan& plan = s.plans[k];
        plan = {Plan::Hidden, 0, 0};
        if (r.empty()) continue;
        if (s.covered.Contains(r)) continue;
        uint8_t* m = s.mask.data() + static_cast<size_t>(r.y - band.y) * static_cast<size_t>(w) + (r.x - band.x);
        // Until an opaque quad is walked, nothing is covered.
        const int coverage = marked ? Coverage(m, w, r.width, r.height) : 0;
        if (coverage == 2) continue;
        plan.kind = Plan::Whole;
        if (coverage == 1 && p.fast) {
            plan.kind = Plan::Runs;
            plan.begin = static_cast<uint32_t>(s.runs.size());
            for (int y = 0; y < r.height; ++y)
                AppendClearRuns(m + static_cast<ptrdiff_t>(y) * w, r.width, r.y + y, r.x, s.runs);
            plan.end = static_cast<uint32_t>(s.runs.size());
        }
        if (p.opaque) {
            Mark(m, w, r.width, r.height);
            s.covered.Add(r);
            marked = true;
        }
    }
    if (clear) {
        const uint32_t word = WordOf(*clear);
        for (int y = 0; y < band.height; ++y) {
            const uint8_t* m = s.mask.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int i = NextWhere(m, 0, w, false); i < w;) {
                const int end = NextWhere(m, i, w, true);
                FillRow(target, band.y + y, band.x + i, band.x + end, word);
                i = end < w ? NextWhere(m, end, w, false) : w;
            }
        }
    }
    for (size_t k = 0; k < list.size(); ++k) {
        const Plan& plan = s.plans[k];
        const Prepared& p = prepared[list[k]];
        if (plan.kind == Plan::Whole) {
            DrawPrepared(target, band, slices, p, s.columns);
        } else if (plan.kind == Plan::Runs) {
            DrawAxisAligned(target, band, *p.quad, TexelsOf(slices, p), s.columns, p.opaque,
                            std::span<const Run>(s.runs.data() + plan.begin, plan.end - plan.begin), true);
        }
    }
}

static_assert(Texture2D::kMaxSide <= 65536);
struct TexelRectKey {
    const uint8_t* data;
    uint16_t x0, y0, x1, y1;  // textures are at most Texture2D::kMaxSide a side
    bool operator==(const TexelRectKey&) const = default;
};
struct TexelRectHash {
    size_t operator()(const TexelRectKey& k) const {
        uint64_t h = reinterpret_cast<uintptr_t>(k.data);
        for (uint32_t v : {k.x0, k.y0, k.x1, k.y1}) h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// What the slices of one draw have found out about texel rectangles, so that each is looked at
// once whatever the slices that show it.
struct SharedOpacity {
    std::mutex mutex;
    std::unordered_map<TexelRectKey, bool, TexelRectHash> known;
};

// Whether texel rectangles are all opaque, for one slice; neighbours in the draw order mostly
// show the same sprite. Open addressing, without allocations or divisions: a board of many
// different tiles asks for every quad.
class OpacityMemo {
public:
    void Clear() {
        if (slots_.empty()) slots_.resize(kSlots);
        if (++stamp_ == 0) {
            for (Slot& slot : slots_) slot.stamp = 0;
            stamp_ = 1;
        }
        used_ = 0;
        lastData_ = nullptr;
    }
    bool Opaque(const Texels& tex, const Rect& texels, SharedOpacity& shared) {
        if (tex.data == lastData_ && texels == lastRect_) return lastOpaque_;
        const TexelRect tr = MakeTexelRect(texels, tex);
        const TexelRectKey key{tex.data, static_cast<uint16_t>(tr.x0), static_cast<uint16_t>(tr.y0),
                               static_cast<uint16_t>(tr.x1), static_cast<uint16_t>(tr.y1)};
        lastData_ = tex.data;
        lastRect_ = texels;
        for (size_t i = TexelRectHash()(key) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
            Slot& slot = slots_[i];
            if (slot.stamp == stamp_ && slot.key == key) return lastOpaque_ = slot.opaque;
            if (slot.stamp == stamp_) continue;
            bool opaque;
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                auto [found, first] = shared.known.try_emplace(key, false);
                if (first) found->second = AllOpaque(tex, tr);
                opaque = found->second;
            }
            if (used_ < kSlots / 2) {
                slot = {key, stamp_, opaque};
                ++used_;
            }
            return lastOpaque_ = opaque;
        }
    }

private:
    static constexpr size_t kSlots = 1024;
    struct Slot {
        TexelRectKey key{nullptr, 0, 0, 0, 0};
        uint32_t stamp = 0;
        bool opaque = false;
    };
    std::vector<Slot> slots_;
    uint32_t stamp_ = 0;
    size_t used_ = 0;
    const uint8_t* lastData_ = nullptr;
    Rect lastRect_;
    bool lastOpaque_ = false;
};

// A big draw given as one list is prepared in this many slices of it, on several threads; each
// slice (or list given) lists its quads by band, and bands read the slices in order.
constexpr int kPrepareSlices = 16;

// The textures one slice's quads show, each once while the memo finding them has room: a board
// shows a few dozen textures over tens of thousands of quads. Open addressing.
class TexelTable {
public:
    void Clear() {
        list_.clear();
        if (++stamp_ == 0) {
            for (Slot& slot : slots_) slot.stamp = 0;
            stamp_ = 1;
        }
        used_ = 0;
        last_ = nullptr;
    }
    // Adds the texture's texels, made by `make`, the first time it is asked for.
    template <class Make> uint32_t IndexOf(const Texture2D* t, Make&& make) {
        if (t == last_) return lastIndex_;
        last_ = t;
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t)) * 0x9E3779B97F4A7C15ull;
        for (size_t i = static_cast<size_t>(h >> 56);; i = (i + 1) & (kSlots - 1)) {
            Slot& slot = slots_[i];
            if (slot.stamp == stamp_) {
                if (slot.texture == t) return lastIndex_ = slot.index;
                continue;
            }
            lastIndex_ = static_cast<uint32_t>(list_.size());
            list_.push_back(make());
            // Full enough: later ones are listed again each time they come.
            if (used_ < kSlots / 2) {
                slot = {t, lastIndex_, stamp_};
                ++used_;
            }
            return lastIndex_;
        }
    }
    const Texels& operator[](uint32_t i) const { return list_[i]; }

private:
    static constexpr size_t kSlots = 256;
    struct Slot {
        const Texture2D* texture = nullptr;
        uint32_t index = 0;
        uint32_t stamp = 0;
    };
    std::vector<Texels> list_;
    Slot slots_[kSlots];
    uint32_t stamp_ = 0;
    size_t used_ = 0;
    const Texture2D* last_ = nullptr;
    uint32_t lastIndex_ = 0;
};

struct Slice {
    std::vector<std::vector<uint32_t>> bands;
    std::vector<uint8_t> bandOccludes;
    OpacityMemo opacity;
    TexelTable texels;
};

const Texels& TexelsOf(const Slice* slices, const Prepared& p) { return slices[p.slice].texels[p.texels]; }

} // namespace

void SpriteRasterizer::Draw(const RenderTarget& target, const TargetRect& clip, std::span<const SpriteQuad> quads,
                            std::optional<Color32> clear, bool hideCovered) {
    std::span<const SpriteQuad> parts[kPrepareSlices];
    size_t count = 1;
    if (quads.size() < kQuadsWorthThreads) {
        parts[0] = quads;
    } else {
        count = kPrepareSlices;
        for (size_t c = 0; c < count; ++c) {
            const size_t from = quads.size() * c / count, to = quads.size() * (c + 1) / count;
            parts[c] = quads.subspan(from, to - from);
        }
    }
    Draw(target, clip, std::span<const std::span<const SpriteQuad>>(parts, count), clear, hideCovered);
}

void SpriteRasterizer::Draw(const RenderTarget& target, const TargetRect& clipIn,
                            std::span<const std::span<const SpriteQuad>> parts, std::optional<Color32> clear,
                            bool hideCovered) {
    if (!target.inMemory()) {
        Debug::LogError("SpriteRasterizer: the target is not in memory");
        return;
    }
    const TargetRect clip = Intersect(clipIn, target.bounds());
    if (clip.empty()) return;
    if (target.width > UINT16_MAX || target.height > UINT16_MAX || parts.size() > UINT16_MAX) {
        Debug::LogError("SpriteRasterizer: the target is too large to draw into");
        return;
    }
    // Where each list starts in the whole.
    static std::vector<size_t> starts;
    starts.resize(parts.size() + 1);
    starts[0] = 0;
    for (size_t c = 0; c < parts.size(); ++c) starts[c + 1] = starts[c] + parts[c].size();
    const size_t total = starts.back();
    const bool many = total >= kQuadsWorthThreads;
    // Hiding what opaque quads cover costs a pass over every quad's pixels in a mask and a look
    // at its texels once per sprite: worth it only for many quads.
    const bool occlusion = hideCovered && many;
    const int bandCount = (clip.height + kBandRows - 1) / kBandRows;
    const int sliceCount = static_cast<int>(parts.size());

    // Every quad with its texels and the pixels it may write (an empty area: nothing).
    static std::vector<Prepared> prepared;
    static std::vector<Slice> slices;
    static SharedOpacity sharedOpacity;
    sharedOpacity.known.clear();
    if (slices.size() < parts.size()) slices.resize(parts.size());
    prepared.resize(total);
    // Textures in other layouts than RGBA are converted once per call.
    std::unordered_map<const Texture2D*, std::vector<Color32>> converted;
    std::mutex convertedMutex;
    auto prepare = [&](int c) {
        Slice& slice = slices[c];
        if (slice.bands.size() < static_cast<size_t>(bandCount)) slice.bands.resize(static_cast<size_t>(bandCount));
        for (int b = 0; b < bandCount; ++b) slice.bands[static_cast<size_t>(b)].clear();
        slice.bandOccludes.assign(static_cast<size_t>(bandCount), 0);
        slice.opacity.Clear();
        slice.texels.Clear();
        const std::span<const SpriteQuad> quads = parts[static_cast<size_t>(c)];
        for (size_t i = starts[static_cast<size_t>(c)], j = 0; j < quads.size(); ++i, ++j) {
            const SpriteQuad& q = quads[j];
            Prepared& p = prepared[i];
            p.width = p.height = 0;
            if (!q.texture() || !*q.texture() || q.tint.a == 0) continue;
            const Texture2D& t = **q.texture();
            const uint32_t texels = slice.texels.IndexOf(&t, [&] {
                Texels tex{nullptr, t.width(), t.height(), t.filterMode(), t.wrapMode()};
                if (t.format() == TextureFormat::RGBA32) {
                    tex.data = t.GetRawTextureData().data();
                } else {
                    std::lock_guard<std::mutex> lock(convertedMutex);
                    auto& px = converted[&t];
                    if (px.empty()) px = t.GetPixels32();
                    tex.data = reinterpret_cast<const uint8_t*>(px.data());
                }
                return tex;
            });
            const Texels& tex = slice.texels[texels];
            const bool fast = tex.filter == FilterMode::Point && IsUnrotated(q);
            const TargetRect area = AreaOf(q, fast, clip);
            if (area.empty()) continue;
            const bool opaque = occlusion && fast && q.tint.a == 255 && slice.opacity.Opaque(tex, q.texels(), sharedOpacity);
            p.quad = &q;
            p.x = static_cast<uint16_t>(area.x);
            p.y = static_cast<uint16_t>(area.y);
            p.width = static_cast<uint16_t>(area.width);
            p.height = static_cast<uint16_t>(area.height);
            p.texels = texels;
            p.slice = static_cast<uint16_t>(c);
            p.fast = fast;
            p.opaque = opaque;
            for (int b = (area.y - clip.y) / kBandRows; b <= (area.y + area.height - 1 - clip.y) / kBandRows; ++b) {
                slice.bands[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(i));
                slice.bandOccludes[static_cast<size_t>(b)] |= opaque;
            }
        }
    };
    if (!many) {
        for (int c = 0; c < sliceCount; ++c) prepare(c);
    } else {
        ParallelFor::Run(sliceCount, prepare);
    }

    // Band by band, so that the rows being blended stay in the cache across a band's quads;
    // bands share no pixels, so big frames spread them over threads.
    auto drawBand = [&](int b) {
        const int top = clip.y + b * kBandRows;
        const TargetRect band{clip.x, top, clip.width, std::min(kBandRows, clip.y + clip.height - top)};
        const size_t at = static_cast<size_t>(b);
        if (sliceCount == 1) {
            DrawBand(target, band, prepared, slices.data(), slices[0].bands[at], clear, slices[0].bandOccludes[at] != 0);
            return;
        }
        thread_local std::vector<uint32_t> list;
        list.clear();
        bool occludes = false;
        for (int c = 0; c < sliceCount; ++c) {
            list.insert(list.end(), slices[c].bands[at].begin(), slices[c].bands[at].end());
            occludes |= slices[c].bandOccludes[at] != 0;
        }
        DrawBand(target, band, prepared, slices.data(), list, clear, occludes);
    };
    if (!many && (!clear || static_cast<long long>(clip.width) * clip.height < kPixelsWorthThreads)) {
        for (int b = 0; b < bandCount; ++b) drawBand(b);
    } else {
        ParallelFor::Run(bandCount, drawBand);
    }
}

void SpriteRasterizer::Fill(const RenderTarget& target, const TargetRect& rectIn, Color32 color) {
    if (!target.inMemory()) {
        Debug::LogError("SpriteRasterizer: the target is not in memory");
        return;
    }
    const TargetRect r = Intersect(rectIn, target.bounds());
    if (r.empty()) return;
    uint32_t word;
    std::memcpy(&word, &color, 4);
    auto fillRows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(target.top + static_cast<ptrdiff_t>(y) * target.pitch) + r.x;
            std::fill(row, row + r.width, word);
        }
    };
    const int bandCount = (r.height + kBandRows - 1) / kBandRows;
    if (static_cast<long long>(r.width) * r.height < kPixelsWorthThreads) {
        fillRows(r.y, r.y + r.height);
    } else {
        ParallelFor::Run(bandCount, [&](int b) {
            fillRows(r.y + b * kBandRows, std::min(r.y + r.height, r.y + (b + 1) * kBandRows));
        });
    }
}

} // namespace engine
