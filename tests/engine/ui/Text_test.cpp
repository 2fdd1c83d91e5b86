/*
 * Checks the layout and drawing of TMP_Text against numbers measured straight from SDL_ttf. The
 * tests make a text on a root canvas, set its options, and then either force a mesh update or step
 * a frame before they read the layout, the bounds or the screen. Ruler opens the default font at a
 * given pixel size and works out advances, ink edges and line metrics, so the expected values do
 * not come from the component under test. Rulers need SDL_ttf to be running, which the fixture's
 * set-up sees to before a test body starts.
 */
#include "engine/ui/TMP_Text.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TMP_FontAsset.h"
#include "engine/ui/TextGenerator.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Measures with SDL_ttf itself, apart from the text component's own code.
class Ruler {
public:
    // A ruler owns its font handle and closes it in the destructor, so a copy would close the same
    // font twice.
    Ruler(const Ruler&) = delete;
    // TTF_OpenFont returns null on failure. The constructor and destructor allow for that, but the
    // measuring methods pass the handle straight on, so ok() must hold before they are called.
    explicit Ruler(int px) : font_(TTF_OpenFont(TMP_FontAsset::defaultFontAsset()->path().c_str(), px)) {
        if (font_) TTF_SetFontKerning(font_, 1);
    }
    ~Ruler() {
        if (font_) TTF_CloseFont(font_);
    }
    bool ok() const { return font_ != nullptr; }
    // Pen advance of a line, kerning included.
    int Width(const std::u32string& s) const {
        int pen = 0;
        char32_t prev = 0;
        for (char32_t c : s) {
            int minx, maxx, miny, maxy, adv;
            TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &adv);
            // Kerning belongs to a pair of glyphs, so it is added from the second character on,
            // before that glyph's own advance.
            if (prev) pen += TTF_GetFontKerningSizeGlyphs32(font_, prev, c);
            pen += adv;
            prev = c;
        }
        return pen;
    }
    // Ink from the first glyph's left edge to the last glyph's right edge, from the pen start.
    std::pair<int, int> Ink(const std::u32string& s) const {
        // The limits start inverted, so the first inked glyph replaces both. A string with nothing
        // but spaces returns them unchanged, with lo above hi.
        int pen = 0, lo = 1 << 30, hi = -(1 << 30);
        char32_t prev = 0;
        for (char32_t c : s) {
            int minx, maxx, miny, maxy, adv;
            TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &adv);
            if (prev) pen += TTF_GetFontKerningSizeGlyphs32(font_, prev, c);
            // A space moves the pen but has no ink. Trailing spaces therefore do not widen the
            // result.
            if (c != U' ') {
                lo = std::min(lo, pen + minx);
                hi = std::max(hi, pen + maxx);
            }
            pen += adv;
            prev = c;
        }
        return {lo, hi};
    }
    // SDL_ttf gives the descent as a negative number below the baseline, so subtracting it adds
    // its depth: an ascent of 12 and a descent of -3 make a height of 15.
    int LineHeight() const { return TTF_FontAscent(font_) - TTF_FontDescent(font_); }
    int LineSkip() const { return TTF_FontLineSkip(font_); }
    int Ascent() const { return TTF_FontAscent(font_); }
    int Descent() const { return TTF_FontDescent(font_); }

private:
    TTF_Font* font_;
};

std::u32string U(const std::string& s) { return Utf8::ToCodePoints(s); }

// Rebuilds the string from the laid-out characters rather than from the text that was set, so a
// cut and an added ellipsis show up in it.
std::string Shown(const TMP_Text& t) {
    std::u32string s;
    for (const auto& c : t.layout().chars) s.push_back(c.code);
    return Utf8::FromCodePoints(s);
}

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The cast holds because MakeCanvas creates its object with a RectTransform as its
        // transform.
        canvas_ = static_cast<RectTransform*>(MakeCanvas()->transform());
        Frame();
        TMP_FontAsset::defaultFontAsset()->Face(12);  // starts SDL_ttf for the rulers
    }
    TMP_Text* MakeText(const std::string& s, float w, float h, float size) {
        auto* rt = Box("Text", canvas_, 100, 100, w, h);
        auto* t = rt->gameObject()->AddComponent<TMP_Text>();
        t->SetFontSize(size);
        t->SetText(s);
        t->SetColor(Color::white());
        return t;
    }
    RectTransform* canvas_ = nullptr;
};

// Compares auto-sizing with a plain search over whole pixel sizes, from the maximum down, where
// the first size that fits in both width and height wins. "Wide" in a 1000 by 1000 box stops at
// once at its maximum of 14.
TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        float w, h, min, max;
    };
    const Case cases[] = {
        {"Hello, world", 80, 40, 6, 40},
        {"Hello, world", 400, 18, 6, 40},
        {"A long line of text for the status", 200, 30, 10, 16},
        {"Wide", 1000, 1000, 10, 14},
        {"Nothing fits this", 5, 5, 9, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto* t = MakeText(c.text, c.w, c.h, 36);
        t->SetEnableWordWrapping(false);
        t->SetEnableAutoSizing(true);
        t->SetFontSizeMin(c.min);
        t->SetFontSizeMax(c.max);
        t->ForceMeshUpdate();
        // When no size fits, the minimum is still used. The 5 by 5 box therefore expects 9, with
        // the text larger than its box.
        int expected = static_cast<int>(c.min);
        for (int px = static_cast<int>(c.max); px >= static_cast<int>(c.min); --px) {
            Ruler r(px);
            ASSERT_TRUE(r.ok());
            if (r.Width(U(c.text)) <= c.w && r.LineHeight() <= c.h) {
                expected = px;
                break;
            }
        }
        EXPECT_FLOAT_EQ(t->fontSize(), static_cast<float>(expected));
        Object::DestroyImmediate(t->gameObject());
    }
}

TEST_F(TextTest, AutoSizeWithWrappingShrinksUntilEveryWordFits) {
    auto* t = MakeText("Extraordinarily long words", 120, 200, 36);
    t->SetEnableAutoSizing(true);
    t->SetFontSizeMin(8);
    t->SetFontSizeMax(30);
    t->ForceMeshUpdate();
    int size = static_cast<int>(t->fontSize());
    EXPECT_LE(Ruler(size).Width(U("Extraordinarily")), 120);
    // One size up must be too wide, which proves that the chosen size is the largest possible.
    // This relies on the word being too wide at the maximum of 30, since nothing above that is
    // tried.
    EXPECT_GT(Ruler(size + 1).Width(U("Extraordinarily")), 120);  // not mid-word broken: shrunk
    // The long word fills a line by itself. The other two words share the second line if they fit
    // in 120 units, else they take one line each.
    EXPECT_EQ(t->lineCount(), Ruler(size).Width(U"long words") <= 120 ? 2 : 3);
}

TEST_F(TextTest, EllipsisCutsWhereTheRestNoLongerFits) {
    struct Case {
        const char* text;
        float w;
        bool wrap;
        float h;
    };
    const Case cases[] = {
        {"The quick brown fox jumps", 100, false, 30},
        {"The quick brown fox jumps", 160, false, 30},
        {"Short", 300, false, 30},
        {"Supercalifragilistic", 60, false, 30},
    };
    const int px = 14;
    Ruler r(px);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.w);
        auto* t = MakeText(c.text, c.w, c.h, px);
        t->SetEnableWordWrapping(c.wrap);
        t->SetOverflowMode(TextOverflowModes::Ellipsis);
        t->ForceMeshUpdate();
        std::u32string full = U(c.text);
        std::string expected = c.text;
        if (r.Width(full) > c.w) {
            // Here n is the number of code points kept. It shrinks until the prefix and the
            // ellipsis fit together, and it also steps back over a trailing space, so a cut after
            // "quick " shows "quick" directly followed by the ellipsis. At n = 0 just the ellipsis
            // would remain.
            size_t n = full.size();
            auto fits = [&](size_t k) { return r.Width(full.substr(0, k)) + r.Width(U"\u2026") <= c.w; };
            while (n > 0 && (!fits(n) || full[n - 1] == U' ')) --n;
            expected = Utf8::FromCodePoints(full.substr(0, n)) + "\u2026";
        }
        EXPECT_EQ(Shown(*t), expected);
        Object::DestroyImmediate(t->gameObject());
    }
}

TEST_F(TextTest, WrappedTextThatRunsOutOfLinesEndsTheLastOneWithAnEllipsis) {
    const int px = 14;
    Ruler r(px);
    // Room for exactly two lines.
    float h = static_cast<float>(r.LineHeight() + r.LineSkip());
    // The first line needs its full height and the second adds one line skip, so h holds two lines
    // and a third would run over. Wrapping is left as MakeText gives it, and the test depends on
    // it being on.
    auto* t = MakeText("one two three four five six seven eight nine ten", 90, h, px);
    t->SetOverflowMode(TextOverflowModes::Ellipsis);
    t->ForceMeshUpdate();
    ASSERT_EQ(t->lineCount(), 2);
    EXPECT_TRUE(t->isTextOverflowing());
    const auto& chars = t->layout().chars;
    EXPECT_EQ(chars.back().code, U'\u2026');
    // Line indices start at zero, so 1 is the second and last line.
    EXPECT_EQ(chars.back().line, 1);

    // The same text goes through the other modes. Truncate keeps the two lines without a mark,
    // while Overflow lets the lines run past the box.
    t->SetOverflowMode(TextOverflowModes::Truncate);
    t->ForceMeshUpdate();
    EXPECT_EQ(t->lineCount(), 2);
    EXPECT_NE(t->layout().chars.back().code, U'\u2026');

    t->SetOverflowMode(TextOverflowModes::Overflow);
    t->ForceMeshUpdate();
    EXPECT_GT(t->lineCount(), 2);
}

TEST_F(TextTest, PreferredValuesAreTheLinesAdvanceAndHeight) {
    const int px = 20;
    Ruler r(px);
    // The component's own text and its 10 by 10 box must not affect the result: the string passed
    // in is measured, unwrapped, at the component's font size.
    auto* t = MakeText("ignored", 10, 10, px);
    for (std::string s : {"Hello, World", "AVATAR To", "x"}) {
        SCOPED_TRACE(s);
        Vector2 v = t->GetPreferredValues(s);
        EXPECT_NEAR(v.x, static_cast<float>(r.Width(U(s))), 0.011f);
        EXPECT_NEAR(v.y, static_cast<float>(r.LineHeight()), 0.011f);
    }
    Vector2 two = t->GetPreferredValues("first\nsecond line");
    EXPECT_NEAR(two.x, static_cast<float>(r.Width(U"second line")), 0.011f);
    EXPECT_GT(two.y, static_cast<float>(r.LineHeight()) * 1.9f);
    // Margins count towards the preferred size: 10 + 12 = 22 across and 4 + 4 = 8 down. They are
    // still set for the empty string below, which nevertheless gives zero.
    t->SetMargin({10, 4, 12, 4});
    Vector2 m = t->GetPreferredValues("x");
    EXPECT_NEAR(m.x, static_cast<float>(r.Width(U"x")) + 22, 0.011f);
    EXPECT_NEAR(m.y, static_cast<float>(r.LineHeight()) + 8, 0.011f);
    EXPECT_TRUE(t->GetPreferredValues("") == Vector2());
}

TEST_F(TextTest, TextBoundsAfterAForcedMeshUpdateMatchTheGlyphExtents) {
    const int px = 24;
    Ruler r(px);
    auto* t = MakeText("", 400, 100, px);
    t->SetAlignment(TextAlignmentOptions::TopLeft);
    t->SetMargin({7, 3, 0, 0});
    t->SetText("jumpy Text");
    EXPECT_TRUE(t->textBounds().size() == Vector3());  // no mesh yet
    t->ForceMeshUpdate();
    Bounds b = t->textBounds();
    auto [lo, hi] = r.Ink(U"jumpy Text");
    // Across, the bounds follow the ink, shifted by the left margin of 7. Down, they cover the
    // whole line height from the top margin of 3, whatever the letters' own heights are.
    float left = t->rectTransform()->rect().xMin() + 7;
    EXPECT_NEAR(b.min().x, left + static_cast<float>(lo), 1e-3);
    EXPECT_NEAR(b.max().x, left + static_cast<float>(hi), 1e-3);
    float top = t->rectTransform()->rect().yMax() - 3;
    EXPECT_NEAR(b.max().y, top, 1e-3);
    EXPECT_NEAR(b.min().y, top - static_cast<float>(r.LineHeight()), 1e-3);

    // Spaces have no ink, so the bounds must collapse to zero, centre included, instead of keeping
    // those of the previous text.
    t->SetText("   ");
    t->ForceMeshUpdate();
    EXPECT_TRUE(t->textBounds().size() == Vector3());
    EXPECT_TRUE(t->textBounds().center == Vector3());
}

TEST_F(TextTest, NumericAlignmentsPlaceTheLine) {
    const int px = 16;
    Ruler r(px);
    struct Case {
        int code;
        float xFromLeft;  // where the pen starts, from the rect's left edge
        float topFromTop;  // where the line's top is, from the rect's top
    };
    const float w = 300, h = 60;
    float lw = static_cast<float>(r.Width(U"Label"));
    float lh = static_cast<float>(r.LineHeight());
    const Case cases[] = {
        {257, 0, 0},
        {513, 0, (h - lh) / 2},
        {514, (w - lw) / 2, (h - lh) / 2},
        {516, w - lw, (h - lh) / 2},
        {4097, 0, (h - lh) / 2},
        {4100, w - lw, (h - lh) / 2},
        {1025, 0, h - lh},
        {2049, 0, h / 2 - static_cast<float>(r.Ascent())},
    };
    auto* t = MakeText("Label", w, h, px);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        t->SetAlignment(static_cast<TextAlignmentOptions>(c.code));
        t->ForceMeshUpdate();
        const auto& line = t->layout().lines.at(0);
        EXPECT_NEAR(line.x, c.xFromLeft, 1e-3);
        // Layout heights grow upwards from the rect's top, so a baseline inside the rect is
        // negative. Adding the ascent and flipping the sign gives the distance down to the line's
        // top.
        EXPECT_NEAR(-(line.baseline + line.ascent), c.topFromTop, 1e-3);
    }
}

// Draws a text and finds its ink on the screen.
TEST_F(TextTest, DrawnInkLiesInsideTheReportedBounds) {
    auto* t = MakeText("Ink check 123", 300, 40, 18);
    t->SetAlignment(TextAlignmentOptions::Center);
    Frame();
    auto shot = player().backend().CaptureScreen();
    ASSERT_TRUE(shot);
    // The limits start inverted, and x1 stays at -1 when no pixel passes, which the assertion
    // after the loop catches.
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            Color32 p = shot->GetPixel32(x, y);
            // The text is white, so the red channel is enough to find it. The threshold leaves out
            // the faintest edge pixels.
            if (p.r > 40) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, 0) << "nothing was drawn";
    Bounds b = t->textBounds();
    // The bounds are in the text's local space and must be turned into screen pixels before they
    // can be compared with the capture.
    Vector3 lo = t->transform()->TransformPoint(b.min()), hi = t->transform()->TransformPoint(b.max());
    EXPECT_GE(static_cast<float>(x0), std::floor(lo.x) - 1);
    EXPECT_LE(static_cast<float>(x1), std::ceil(hi.x) + 1);
    EXPECT_GE(static_cast<float>(y0), std::floor(lo.y) - 1);
    EXPECT_LE(static_cast<float>(y1), std::ceil(hi.y) + 1);
    // The ink spans the bounds across, give or take antialiasing.
    EXPECT_NEAR(static_cast<float>(x1 - x0 + 1), hi.x - lo.x, 2.0f);
}

} // namespace
} // namespace engine
