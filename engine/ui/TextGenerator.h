#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextAlignmentOptions.h"
#include "engine/ui/TextOverflowModes.h"

namespace engine {

class FontFace;
class TMP_FontAsset;

// What a text lays out: sizes are UI units; `pixelsPerUnit` is how many screen pixels one unit
// covers, so that glyphs are rasterised at the size they are drawn.
struct TextGenerationSettings {
    std::shared_ptr<TMP_FontAsset> font;  // the default font when null
    float fontSize = 36.0f;
    bool autoSize = false;
    float fontSizeMin = 18.0f;
    float fontSizeMax = 72.0f;
    float pixelsPerUnit = 1.0f;
    // The area inside the margins; a negative width never wraps, a negative height never overflows.
    float width = -1.0f;
    float height = -1.0f;
    bool wordWrap = true;
    TextOverflowModes overflow = TextOverflowModes::Overflow;
    TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
};

// A laid-out text, in units, in the area's frame: x from its left edge, y up from its top edge
// (so the text lies at negative y).
struct TextGenerationResult {
    struct Char {
        char32_t code = 0;
        int source = -1;     // index in the text's code points; -1 for an added ellipsis
        int line = 0;
        float x = 0.0f;      // pen position
        float advance = 0.0f;
        bool visible = false;  // has ink
    };
    struct Line {
        int firstChar = 0, endChar = 0;  // into chars
        float x = 0.0f;                   // where the line starts
        float baseline = 0.0f;
        float ascent = 0.0f, descent = 0.0f;  // about the baseline, descent negative
        float width = 0.0f;               // without trailing spaces
    };
    std::vector<Char> chars;
    std::vector<Line> lines;
    std::shared_ptr<FontFace> face;  // kept while the result lives
    float fontSize = 0.0f;       // the size used (after auto-size)
    float pixelsPerUnit = 1.0f;
    // The bounds of the visible characters (glyph ink across, the line's ascent to descent up and
    // down); empty (all zero, `hasBounds` false) when nothing is visible.
    bool hasBounds = false;
    float boundsMinX = 0, boundsMinY = 0, boundsMaxX = 0, boundsMaxY = 0;
    // Did the text need more room than the area (before overflow handling)?
    bool overflowed = false;
};

// Line breaking, auto-sizing, overflow handling and alignment.
class TextGenerator {
public:
    static TextGenerationResult Generate(const std::u32string& text, const TextGenerationSettings& settings);
    // The size the text needs at `fontSize` (auto-size ignored), wrapped to `width` when it is
    // not negative: width of the widest line, height from the first line's ascent to the last
    // line's descent. Empty text needs nothing.
    static void PreferredSize(const std::u32string& text, const TextGenerationSettings& settings, float width,
                              float& outWidth, float& outHeight);
    // The pixel size a font size is rasterised at.
    static int PixelSizeFor(float fontSize, float pixelsPerUnit);
};

} // namespace engine
