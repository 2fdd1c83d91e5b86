/*
 * Measures glyphs through SDL_ttf and packs their alpha coverage into growing pages. GetGlyph
 * fills a cache entry with metrics, and Rasterise builds on that entry: it renders the glyph once,
 * trims it to its ink, asks Place for a spot and records where the texels went. Both share the
 * entry that Slot finds. The shelf position describes the last page only, so earlier pages take no
 * more glyphs. The face owns the TTF_Font and closes it on destruction.
 */
#include "engine/ui/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"

namespace engine {
namespace {
// Pages are kPageSize wide and start kFirstPageRows tall, doubling up to kPageSize as glyphs
// fill them: most faces hold a few dozen glyphs, and a window resized through many sizes keeps
// a face for each of the sizes used last.
constexpr int kPageSize = FontFace::kPageWidth;
constexpr int kFirstPageRows = 16;
constexpr int kPadding = 1;

// The row width never changes, so a resize keeps the existing texels at their index and adds
// zeroed rows below. It can move the buffer, so a data pointer taken earlier is no longer valid.
void SetRows(FontFace::Page& page, int rows) {
    page.rows = rows;
    page.coverage.resize(static_cast<size_t>(kPageSize) * static_cast<size_t>(rows));
}
} // namespace

// Without a font, size 20 gives ascent 19, descent -5, line skip 24 and cap height 15. The cap
// height is set directly because GetGlyph needs it for its made-up boxes.
FontFace::FontFace(TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    if (font_) {
        ascent_ = TTF_FontAscent(font_);
        descent_ = TTF_FontDescent(font_);
        lineSkip_ = TTF_FontLineSkip(font_);
        capHeight_ = GetGlyph(U'H').maxy;
    } else {
        // Rough proportions of a sans-serif face, so that layout still has sizes to work with.
        ascent_ = static_cast<int>(std::lround(pixelSize * 0.93));
        descent_ = -static_cast<int>(std::lround(pixelSize * 0.24));
        lineSkip_ = ascent_ - descent_;
        capHeight_ = static_cast<int>(std::lround(pixelSize * 0.73));
    }
}

FontFace::~FontFace() {
    if (font_) TTF_CloseFont(font_);
}

// Creates an empty entry for an unseen character from 128 up, without metrics; call GetGlyph first
// when those matter.
FontFace::Glyph& FontFace::Slot(char32_t c) {
    if (c < 128) return ascii_[c];
    return others_[c];
}

const FontFace::Glyph& FontFace::GetGlyph(char32_t c) {
    if (c < 128 && asciiLoaded_[c]) return ascii_[c];
    if (c >= 128) {
        auto it = others_.find(c);
        if (it != others_.end()) return it->second;
    }
    Glyph& g = Slot(c);
    if (c < 128) asciiLoaded_[c] = true;
    if (font_) {
        // A failed lookup is cached as an all-zero glyph, so it takes no width and is not asked
        // for again.
        if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &g.minx, &g.maxx, &g.miny, &g.maxy, &g.advance) != 0)
            g = Glyph{};
    } else if (c != U'\n') {
        g.advance = static_cast<int>(std::lround(pixelSize_ * 0.55));
        if (c != U' ') {
            g.maxx = g.advance;
            g.maxy = capHeight_;
        }
    }
    return g;
}

int FontFace::Kerning(char32_t previous, char32_t current) {
    if (!font_ || !previous) return 0;
    // The previous character fills the upper 32 bits and the current one the lower, so AV and VA
    // have separate entries.
    uint64_t key = (static_cast<uint64_t>(previous) << 32) | current;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    int k = TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(previous), static_cast<Uint32>(current));
    kerning_.emplace(key, k);
    return k;
}

bool FontFace::Place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    // Glyphs go left to right along a shelf as high as its tallest glyph. When the row is full,
    // the next shelf starts below it.
    if (pages_.empty() || shelfX_ + w + kPadding > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        // A glyph 20 rows high needs 21 with padding, so a new page starts at 32 rows. A second
        // shelf at row 21 then needs 42 and grows the page to 64.
        int rows = kFirstPageRows;
        while (rows < h + kPadding) rows *= 2;
        SetRows(pages_.emplace_back(), std::min(rows, kPageSize));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    const int rows = pages_.back().rows;
    if (shelfY_ + h + kPadding > rows) {
        // Rows go down from the top, so the placed glyphs keep their texels in a taller page.
        int grown = rows;
        while (grown < shelfY_ + h + kPadding) grown *= 2;
        SetRows(pages_.back(), std::min(grown, kPageSize));
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

bool FontFace::Rasterise(char32_t c) {
    GetGlyph(c);
    Glyph& g = Slot(c);
    if (g.rasterised) return g.page >= 0;
    // Set before any attempt, so blanks and failures are not rendered again; their page stays -1,
    // which later calls report as false.
    g.rasterised = true;
    if (!font_ || c == U' ' || c == U'\n' || c == U'\t') return false;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    bool placed = false;
    if (argb && SDL_LockSurface(argb) == 0) {
        auto alphaAt = [&](int x, int y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            return static_cast<uint8_t>(row[x] >> 24);
        };
        // The bounds start inside out, so a surface without ink leaves r below l and takes no
        // atlas space.
        int l = argb->w, r = -1, t = argb->h, b = -1;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alphaAt(x, y)) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
        if (r >= l) {
            int w = r - l + 1, h = b - t + 1, page, px, py;
            if (Place(w, h, page, px, py)) {
                // Fetched after Place, which may have added or enlarged a page.
                uint8_t* data = pages_[static_cast<size_t>(page)].coverage.data();
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        data[static_cast<size_t>(py + y) * kPageSize + static_cast<size_t>(px + x)] = alphaAt(l + x, t + y);
                g.page = page;
                g.sx = px;
                g.sy = py;
                g.sw = w;
                g.sh = h;
                // The glyph surface puts the pen at x = -minx when the ink starts left of it, and
                // its top row on the ascent line.
                int penInSurface = g.minx < 0 ? -g.minx : 0;
                // With minx -2 the pen is at column 2, so ink from column 0 gets offset -2. With
                // ascent 19 and the first ink in row 4, the top lies 15 above the baseline.
                g.offsetX = l - penInSurface;
                g.offsetTop = ascent_ - t;
                placed = true;
            } else {
                Debug::LogWarning("A glyph is too large for the text atlas and is not drawn");
            }
        }
        SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return placed;
}

} // namespace engine
