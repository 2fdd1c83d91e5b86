/*
 * Turns code points into positioned characters: it picks a pixel size, breaks the text into lines,
 * cuts what overflows and aligns the rest. Measuring runs in whole pixels over index spans, and
 * results are divided by pixels per unit at the end. PreferredSize, the fit test and Generate
 * share the same line breaker, so a measured size matches the layout it predicts. A negative width
 * or height means no limit on that axis and has to stay negative through the conversion to pixels.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontFace.h"
#include "engine/ui/TMP_FontAsset.h"

namespace engine {
namespace {
constexpr float kSlack = 0.01f;  // pixels of rounding we forgive when testing a fit
constexpr char32_t kEllipsis = U'\u2026';

// Trailing-width trimming, break points and justification all rely on this test, so a character
// added here changes all three.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

// A tab is four spaces wide and takes no kerning; the layout step in Generate repeats that tab
// exception when it separates kerning from advance.
int Advance(FontFace& f, char32_t prev, char32_t c) {
    if (c == U'\t') return f.GetGlyph(U' ').advance * 4;
    return f.GetGlyph(c).advance + f.Kerning(prev, c);
}

struct Span {
    int begin, end;
    int width;  // pixels, without trailing spaces
    bool endsParagraph;
};

// The pen moves over spaces, but the width is only taken after a non-space, so leading and inner
// spaces count and trailing ones do not. A line of spaces alone measures 0.
int LineWidth(FontFace& f, const std::u32string& t, int b, int e) {
    int pen = 0, width = 0;
    char32_t prev = 0;
    for (int i = b; i < e; ++i) {
        pen += Advance(f, prev, t[static_cast<size_t>(i)]);
        prev = t[static_cast<size_t>(i)];
        if (!IsSpace(prev)) width = pen;
    }
    return width;
}

// Greedy breaking at spaces; a word longer than the line breaks between letters (`forced`).
std::vector<Span> BreakLines(FontFace& f, const std::u32string& t, float maxW, bool wrap, bool& forced) {
    std::vector<Span> spans;
    forced = false;
    int n = static_cast<int>(t.size());
    if (n == 0) return spans;
    int p = 0;
    for (;;) {
        int pe = p;
        while (pe < n && t[static_cast<size_t>(pe)] != U'\n') ++pe;
        int ls = p;
        // The body runs once even for an empty paragraph, so blank lines keep their place:
        // "a\n\nb" gives the spans [0,1), [2,2) and [3,4).
        do {
            int pen = 0, breakAt = -1, end = pe, next = pe;
            char32_t prev = 0;
            for (int i = ls; i < pe; ++i) {
                char32_t c = t[static_cast<size_t>(i)];
                int a = Advance(f, prev, c);
                // A space never starts a new line itself; it may hang past the edge, and the next
                // line can begin right after it.
                if (IsSpace(c)) {
                    pen += a;
                    prev = c;
                    breakAt = i + 1;
                    continue;
                }
                // Requiring i > ls puts at least one character on each line, so the loop still
                // advances when the width is smaller than a single glyph.
                if (wrap && i > ls && static_cast<float>(pen + a) > maxW + kSlack) {
                    // With 10-pixel characters, no kerning and a width of 50, "aaa bbb" overflows
                    // at the second b (60 > 50). The last break is index 4, so the lines are "aaa
                    // " and "bbb", each 30 wide.
                    if (breakAt > ls) {
                        end = next = breakAt;
                    } else {
                        end = next = i;
                        forced = true;
                    }
                    break;
                }
                pen += a;
                prev = c;
            }
            // The width is measured afresh because the pen may already have passed the chosen
            // break.
            spans.push_back({ls, end, LineWidth(f, t, ls, end), next >= pe});
            ls = next;
        } while (ls < pe);
        if (pe >= n) break;
        p = pe + 1;
        // A text that ends in a newline gets one more empty line, so "a\n" has two spans.
        if (p == n) {
            spans.push_back({n, n, 0, true});
            break;
        }
    }
    return spans;
}

// Descent is negative, so subtracting it adds height. Ascent 30, descent -8 and skip 45 give 38 +
// 2 * 45 = 128 for three lines.
int BlockHeight(const FontFace& f, int lines) {
    return lines > 0 ? f.ascent() - f.descent() + (lines - 1) * f.lineSkip() : 0;
}

bool Fits(FontFace& f, const std::u32string& t, const TextGenerationSettings& s, float wPx, float hPx) {
    bool forced = false;
    bool wrap = s.wordWrap && wPx >= 0;
    auto spans = BreakLines(f, t, wPx, wrap, forced);
    if (hPx >= 0 && static_cast<float>(BlockHeight(f, static_cast<int>(spans.size()))) > hPx + kSlack) return false;
    if (wPx >= 0) {
        // A word split between letters counts as not fitting, which makes auto-size shrink until
        // whole words fit, if the range allows it.
        if (wrap && forced) return false;
        // Needed with wrapping too: the first character of a line is placed however wide it is.
        for (const auto& sp : spans)
            if (static_cast<float>(sp.width) > wPx + kSlack) return false;
    }
    return true;
}

FontFace& FaceOf(const TextGenerationSettings& s, int px) {
    const auto& font = s.font ? s.font : TMP_FontAsset::defaultFontAsset();
    return font->Face(px);
}
} // namespace

int TextGenerator::PixelSizeFor(float fontSize, float pixelsPerUnit) {
    double px = std::nearbyint(static_cast<double>(fontSize) * static_cast<double>(pixelsPerUnit));
    // Written as a negated comparison so that NaN also ends up at 1. The result stays within 1 to
    // 1000; for example, size 36 at 1.25 pixels per unit gives 45.
    if (!(px >= 1.0)) return 1;
    return px > 1000.0 ? 1000 : static_cast<int>(px);
}

void TextGenerator::PreferredSize(const std::u32string& text, const TextGenerationSettings& s, float width,
                                  float& outWidth, float& outHeight) {
    float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    FontFace& f = FaceOf(s, PixelSizeFor(s.fontSize, ppu));
    bool forced = false;
    float wPx = width >= 0 ? width * ppu : -1.0f;
    auto spans = BreakLines(f, text, wPx, s.wordWrap && wPx >= 0, forced);
    int widest = 0;
    for (const auto& sp : spans) widest = std::max(widest, sp.width);
    outWidth = static_cast<float>(widest) / ppu;
    outHeight = static_cast<float>(BlockHeight(f, static_cast<int>(spans.size()))) / ppu;
}

TextGenerationResult TextGenerator::Generate(const std::u32string& text, const TextGenerationSettings& s) {
    TextGenerationResult r;
    float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    r.pixelsPerUnit = ppu;
    float wPx = s.width >= 0 ? s.width * ppu : -1.0f;
    float hPx = s.height >= 0 ? s.height * ppu : -1.0f;

    // 1. The size: the largest pixel size in range that fits, else the smallest.
    int px = PixelSizeFor(s.fontSize, ppu);
    if (s.autoSize) {
        // The minimum rounds up and the maximum down, so whole pixel sizes stay inside the range:
        // 18 to 72 at 1.5 pixels per unit becomes 27 to 108. The 0.001 keeps float noise on an
        // exact bound from costing a whole pixel.
        int lo = std::max(1, static_cast<int>(std::ceil(s.fontSizeMin * ppu - 0.001f)));
        int hi = std::max(lo, static_cast<int>(std::floor(s.fontSizeMax * ppu + 0.001f)));
        hi = std::min(hi, 1000);
        lo = std::min(lo, hi);
        int best = lo;
        if (Fits(FaceOf(s, hi), text, s, wPx, hPx)) {
            best = hi;
        } else {
            int a = lo, b = hi - 1;  // the answer is in [lo, hi - 1] or none fits
            // Binary search, which assumes that if a size fits, smaller ones do too. If 40 is the
            // largest fit in 18 to 72, it tries 44, 30, 37, 40, 42 and 41, and best keeps 40. When
            // nothing fits, best is still lo.
            while (a <= b) {
                int m = (a + b) / 2;
                if (Fits(FaceOf(s, m), text, s, wPx, hPx)) {
                    best = m;
                    a = m + 1;
                } else {
                    b = m - 1;
                }
            }
        }
        px = best;
        // Converting back from whole pixels can land slightly outside the requested range. The
        // inner min keeps the lower bound from exceeding the upper one, which std::clamp requires.
        r.fontSize = std::clamp(static_cast<float>(px) / ppu, std::min(s.fontSizeMin, s.fontSizeMax), s.fontSizeMax);
    } else {
        r.fontSize = s.fontSize;
    }
    const auto& font = s.font ? s.font : TMP_FontAsset::defaultFontAsset();
    r.face = font->SharedFace(px);
    FontFace& f = *r.face;

    // 2. Lines.
    bool forced = false;
    bool wrap = s.wordWrap && wPx >= 0;
    std::vector<Span> spans = BreakLines(f, text, wPx, wrap, forced);
    // Tested on the full text before any cut, so it stays true even when the overflow mode makes
    // the result fit.
    r.overflowed = !Fits(f, text, s, wPx, hPx);

    // 3. Overflow: how many lines stay, which end in an ellipsis, where cut lines end.
    struct Kept {
        Span span;
        bool ellipsis = false;
    };
    std::vector<Kept> kept;
    for (const auto& sp : spans) kept.push_back({sp, false});
    bool cutting = s.overflow == TextOverflowModes::Ellipsis || s.overflow == TextOverflowModes::Truncate;
    if (cutting && hPx >= 0 && !kept.empty()) {
        int room = f.ascent() - f.descent();
        // The first line needs ascent to descent and each further one a line skip. With room 38,
        // skip 45 and a height of 130, (130 - 38) / 45 rounds down to 2, so three lines fit.
        int fit = static_cast<float>(room) > hPx + kSlack
                      ? 0
                      : 1 + static_cast<int>(std::floor((hPx + kSlack - static_cast<float>(room)) / static_cast<float>(std::max(1, f.lineSkip()))));
        // One line survives even when the area is too low for it.
        int keep = std::max(1, fit);
        if (static_cast<int>(kept.size()) > keep) {
            kept.resize(static_cast<size_t>(keep));
            if (s.overflow == TextOverflowModes::Ellipsis) kept.back().ellipsis = true;
        }
    }
    int ellipsisAdvance = f.GetGlyph(kEllipsis).advance;
    std::vector<std::pair<int, int>> ranges;  // chars kept per line
    for (auto& k : kept) {
        int b = k.span.begin, e = k.span.end;
        bool tooWide = wPx >= 0 && static_cast<float>(LineWidth(f, text, b, e)) > wPx + kSlack;
        if (cutting && tooWide) {
            if (s.overflow == TextOverflowModes::Ellipsis) k.ellipsis = true;
            else {
                int pen = 0;
                char32_t prev = 0;
                int i = b;
                // Truncation cuts before the first character that would cross the edge, which may
                // be the first of the line and leave it empty.
                for (; i < e; ++i) {
                    int a = Advance(f, prev, text[static_cast<size_t>(i)]);
                    if (static_cast<float>(pen + a) > wPx + kSlack) break;
                    pen += a;
                    prev = text[static_cast<size_t>(i)];
                }
                e = i;
            }
        }
        if (k.ellipsis && wPx >= 0) {
            // Characters are dropped from the end until the rest plus the ellipsis fits, and
            // spaces directly before the ellipsis go too. In a very narrow area only the ellipsis
            // remains.
            while (e > b && (IsSpace(text[static_cast<size_t>(e - 1)]) ||
                             static_cast<float>(LineWidth(f, text, b, e) + ellipsisAdvance) > wPx + kSlack))
                --e;
        } else if (k.ellipsis) {
            while (e > b && IsSpace(text[static_cast<size_t>(e - 1)])) --e;
        }
        ranges.emplace_back(b, e);
    }

    // 4. Placement.
    int lines = static_cast<int>(kept.size());
    float asc = static_cast<float>(f.ascent()) / ppu, desc = static_cast<float>(f.descent()) / ppu;
    float skip = static_cast<float>(f.lineSkip()) / ppu;
    float blockH = static_cast<float>(BlockHeight(f, lines)) / ppu;
    float areaH = s.height >= 0 ? s.height : blockH;
    float first = -asc;
    // Finds the first baseline, with 0 at the top of the area and y going up. For Middle with area
    // 100, block 40 and ascent 30 it is -50 + 20 - 30 = -60, so the block spans -30 to -70. Bottom
    // puts the last line's descent on the lower edge.
    switch (VerticalPart(s.alignment)) {
    case VerticalAlignmentOptions::Top: first = -asc; break;
    case VerticalAlignmentOptions::Middle:
    case VerticalAlignmentOptions::Geometry: first = -areaH * 0.5f + blockH * 0.5f - asc; break;
    case VerticalAlignmentOptions::Bottom: first = -areaH - desc + static_cast<float>(lines - 1) * skip; break;
    case VerticalAlignmentOptions::Baseline: first = -areaH * 0.5f; break;
    case VerticalAlignmentOptions::Capline: first = -areaH * 0.5f - static_cast<float>(f.capHeight()) / ppu * 0.5f; break;
    }
    float widest = 0;
    std::vector<int> widths;
    for (size_t li = 0; li < ranges.size(); ++li) {
        int w = LineWidth(f, text, ranges[li].first, ranges[li].second) + (kept[li].ellipsis ? ellipsisAdvance : 0);
        widths.push_back(w);
        widest = std::max(widest, static_cast<float>(w));
    }
    // Without a width limit, lines align against the widest of them.
    float areaW = s.width >= 0 ? s.width : widest / ppu;
    HorizontalAlignmentOptions h = HorizontalPart(s.alignment);
    for (size_t li = 0; li < ranges.size(); ++li) {
        auto [b, e] = ranges[li];
        TextGenerationResult::Line line;
        line.firstChar = static_cast<int>(r.chars.size());
        line.baseline = first - static_cast<float>(li) * skip;
        line.ascent = asc;
        line.descent = desc;
        float lw = static_cast<float>(widths[li]) / ppu;
        line.width = lw;
        float extraPerSpace = 0;
        // Justified leaves a paragraph's last line and an ellipsis line unstretched; Flush
        // stretches those as well.
        bool justify = (h == HorizontalAlignmentOptions::Justified && !kept[li].span.endsParagraph && !kept[li].ellipsis) ||
                       h == HorizontalAlignmentOptions::Flush;
        if (justify && s.width >= 0) {
            int lastInk = e - 1;
            while (lastInk >= b && IsSpace(text[static_cast<size_t>(lastInk)])) --lastInk;
            int spaces = 0;
            // Only spaces before the last ink share the slack, so the last visible character
            // reaches the right edge. An 80-wide line with 4 such spaces in an area of 100 adds 5
            // to each.
            for (int i = b; i < lastInk; ++i)
                if (IsSpace(text[static_cast<size_t>(i)])) ++spaces;
            if (spaces > 0) extraPerSpace = (areaW - lw) / static_cast<float>(spaces);
            // A line wider than the area keeps its natural spacing instead of being squeezed.
            if (extraPerSpace < 0) extraPerSpace = 0;
            line.width = extraPerSpace > 0 ? areaW : lw;
        }
        switch (h) {
        case HorizontalAlignmentOptions::Center:
        case HorizontalAlignmentOptions::Geometry: line.x = (areaW - lw) * 0.5f; break;
        case HorizontalAlignmentOptions::Right: line.x = areaW - lw; break;
        default: line.x = 0; break;
        }
        int pen = 0;
        char32_t prev = 0;
        float stretch = 0;
        auto emit = [&](char32_t c, int source) {
            int a = Advance(f, prev, c);
            // Kerning shifts the glyph and is taken out of its advance, so x + advance is still
            // the next pen position. With pen 100, glyph advance 20 and kerning -2, x is 98 and
            // the next pen is 118.
            int kern = c == U'\t' ? 0 : f.Kerning(prev, c);
            const FontFace::Glyph& g = f.GetGlyph(c);
            TextGenerationResult::Char ch;
            ch.code = c;
            ch.source = source;
            ch.line = static_cast<int>(li);
            ch.x = line.x + (static_cast<float>(pen + kern)) / ppu + stretch;
            ch.advance = static_cast<float>(a - kern) / ppu;
            ch.visible = !IsSpace(c) && (g.maxx > g.minx || g.maxy > g.miny);
            if (ch.visible) {
                float x0 = ch.x + static_cast<float>(g.minx) / ppu, x1 = ch.x + static_cast<float>(g.maxx) / ppu;
                float y0 = line.baseline + desc, y1 = line.baseline + asc;
                if (!r.hasBounds) {
                    r.hasBounds = true;
                    r.boundsMinX = x0;
                    r.boundsMaxX = x1;
                    r.boundsMinY = y0;
                    r.boundsMaxY = y1;
                } else {
                    r.boundsMinX = std::min(r.boundsMinX, x0);
                    r.boundsMaxX = std::max(r.boundsMaxX, x1);
                    r.boundsMinY = std::min(r.boundsMinY, y0);
                    r.boundsMaxY = std::max(r.boundsMaxY, y1);
                }
            }
            r.chars.push_back(ch);
            pen += a;
            prev = c;
            // Stretch grows after the space is placed, so it moves only the characters that
            // follow.
            if (IsSpace(c)) stretch += extraPerSpace;
        };
        for (int i = b; i < e; ++i) emit(text[static_cast<size_t>(i)], i);
        if (kept[li].ellipsis) emit(kEllipsis, -1);
        line.endChar = static_cast<int>(r.chars.size());
        r.lines.push_back(line);
    }
    return r;
}

} // namespace engine
