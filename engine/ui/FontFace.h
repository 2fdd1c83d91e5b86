#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One font at one pixel size: metrics for layout and an atlas of rasterised glyphs that texts
// compose their pictures from. Glyphs are rasterised white (coverage in alpha) the first time a
// text needs them, once per size. Without a usable font file the metrics are synthesised and
// nothing is drawn.
class FontFace {
public:
    struct Glyph {
        int minx = 0, maxx = 0, miny = 0, maxy = 0;  // ink box from the pen on the baseline, y up
        int advance = 0;
        // Atlas placement, once rasterised: page, texel rect (rows go down) and the rect's
        // offset from the pen (x right) and from the baseline (y up, to the rect's top).
        bool rasterised = false;
        int page = -1;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int offsetX = 0, offsetTop = 0;
    };

    FontFace(TTF_Font* font, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    // Negative: below the baseline.
    int descent() const { return descent_; }
    int lineSkip() const { return lineSkip_; }
    // The top of capital letters above the baseline.
    int capHeight() const { return capHeight_; }
    bool drawable() const { return font_ != nullptr; }

    const Glyph& GetGlyph(char32_t c);
    // The extra advance between two glyphs (negative pulls them together).
    int Kerning(char32_t previous, char32_t current);
    // Makes sure the glyph is in the atlas; false when it has no pixels.
    bool Rasterise(char32_t c);
    // Atlas pages: glyph coverage, one byte a texel (glyphs are white, so nothing else is kept),
    // kPageWidth texels a row, rows top first.
    static constexpr int kPageWidth = 1024;
    struct Page {
        int rows = 0;
        std::vector<uint8_t> coverage;
    };
    const std::vector<Page>& pages() const { return pages_; }

private:
    Glyph& Slot(char32_t c);
    bool Place(int w, int h, int& page, int& x, int& y);

    TTF_Font* font_;
    int pixelSize_;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0, capHeight_ = 0;
    std::array<Glyph, 128> ascii_{};
    std::array<bool, 128> asciiLoaded_{};
    std::unordered_map<char32_t, Glyph> others_;
    std::unordered_map<uint64_t, int> kerning_;
    std::vector<Page> pages_;
    // Shelf packing in the last page.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

} // namespace engine
