/*
 * Lays a string out in a rect, turns its glyphs into one picture and draws that as a single quad.
 * A new text or layout setting clears `meshValid_`; Generate rebuilds the mesh and clears
 * `bitmapValid_`; ComposeBitmap rebuilds the picture and clears `bakedValid_`, so Draw has to go
 * through the stages in that order. Caret, hit and bounds queries read the last mesh, while
 * preferred sizes measure the code points afresh and leave the mesh alone. Layout units run up
 * from the area's top left; bitmap pixels run down from it.
 */
#include "engine/ui/TMP_Text.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_FontAsset.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIRenderer.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {
// Preferred sizes are rounded up to hundredths, as the program's layouts expect.
float RoundUp(float v) { return static_cast<float>(static_cast<int>(v * 100.0f + 1.0f)) / 100.0f; }
float Positive(float v) { return v > 0 ? v : 0; }
} // namespace

// Copies the settings but no mesh, pictures or cached frame. ComposeBitmap writes into an existing
// bitmap of the right size, so a shared one would let one text overwrite the other's picture.
TMP_Text::TMP_Text(const TMP_Text& o)
    : Graphic(o),
      ILayoutElement(o),
      text_(o.text_),
      codes_(o.codes_),
      font_(o.font_),
      fontSize_(o.fontSize_),
      fontSizeBase_(o.fontSizeBase_),
      autoSize_(o.autoSize_),
      fontSizeMin_(o.fontSizeMin_),
      fontSizeMax_(o.fontSizeMax_),
      alignment_(o.alignment_),
      wordWrap_(o.wordWrap_),
      overflow_(o.overflow_),
      margin_(o.margin_),
      richText_(o.richText_) {}

// The fallback is looked up at each call and not stored, so setting a null font goes back to the
// default.
const std::shared_ptr<TMP_FontAsset>& TMP_Text::font() const {
    return font_ ? font_ : TMP_FontAsset::defaultFontAsset();
}

void TMP_Text::Changed() {
    meshValid_ = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

void TMP_Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    // Caret and hit indices count these code points, not the bytes of `text_`, so the two must
    // change together.
    codes_ = Utf8::ToCodePoints(text_);
    Changed();
}

void TMP_Text::SetFont(std::shared_ptr<TMP_FontAsset> f) {
    if (f == font_) return;
    font_ = std::move(f);
    Changed();
}

void TMP_Text::SetFontSize(float size) {
    // Both sizes are compared because auto-sizing moves `fontSize_` away from the base. With base
    // 36 and a chosen size of 24, setting 36 again still goes through.
    if (size == fontSizeBase_ && size == fontSize_) return;
    fontSize_ = fontSizeBase_ = size;
    Changed();
}

void TMP_Text::SetEnableAutoSizing(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    // The set size is back at once, without waiting for the next mesh.
    if (!v) fontSize_ = fontSizeBase_;
    Changed();
}

void TMP_Text::SetFontSizeMin(float v) {
    if (v == fontSizeMin_) return;
    fontSizeMin_ = v;
    Changed();
}

void TMP_Text::SetFontSizeMax(float v) {
    if (v == fontSizeMax_) return;
    fontSizeMax_ = v;
    Changed();
}

void TMP_Text::SetAlignment(TextAlignmentOptions a) {
    if (a == alignment_) return;
    alignment_ = a;
    // Skips Changed() so that the layout is not marked dirty: the text is placed anew but nobody
    // is asked to measure again. SetOverflowMode does the same.
    meshValid_ = false;
    SetVerticesDirty();
}

void TMP_Text::SetEnableWordWrapping(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Changed();
}

void TMP_Text::SetOverflowMode(TextOverflowModes m) {
    if (m == overflow_) return;
    overflow_ = m;
    meshValid_ = false;
    SetVerticesDirty();
}

void TMP_Text::SetMargin(TextMargins m) {
    if (m == margin_) return;
    margin_ = m;
    Changed();
}

// The frame is read again when the rect transform or its pose version differs from the remembered
// one. The reference points at the shared cache, so a later call may change what it shows.
const TMP_Text::Frame& TMP_Text::WorldFrame() const {
    RectTransform* rt = rectTransform();
    if (rt && (frameOf_ != rt || framePose_ != rt->poseVersion())) {
        rt->GetWorldFrame(frame_.origin, frame_.x, frame_.y);
        frameOf_ = rt;
        framePose_ = rt->poseVersion();
    }
    return frame_;
}

float TMP_Text::PixelsPerUnit() const {
    RectTransform* rt = rectTransform();
    if (!rt) return 1.0f;
    // The length of the local y axis in the world is the scale: an axis of length 2 gives 2 pixels
    // per unit. A collapsed or non-finite axis falls back to 1, since Draw divides by this value.
    float s = WorldFrame().y.magnitude();
    return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

TextGenerationSettings TMP_Text::Settings() const {
    TextGenerationSettings s;
    s.font = font();
    // The base size goes in, not `fontSize_`, so that one auto-sized result does not feed the
    // next.
    s.fontSize = fontSizeBase_;
    s.autoSize = autoSize_;
    s.fontSizeMin = fontSizeMin_;
    s.fontSizeMax = fontSizeMax_;
    s.pixelsPerUnit = PixelsPerUnit();
    if (RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        // Margins wider than the rect leave zero, not a negative size: 100 less 60 and 50 gives 0.
        // A negative margin widens the area.
        s.width = std::max(0.0f, r.width - margin_.left - margin_.right);
        s.height = std::max(0.0f, r.height - margin_.top - margin_.bottom);
    }
    s.wordWrap = wordWrap_;
    s.overflow = overflow_;
    s.alignment = alignment_;
    return s;
}

float TMP_Text::preferredWidth() const {
    if (codes_.empty()) return 0;
    TextGenerationSettings s = Settings();
    // With auto-size on, the largest size is measured, so the layout can offer room for it.
    s.fontSize = autoSize_ ? fontSizeMax_ : fontSizeBase_;
    float w, h;
    TextGenerator::PreferredSize(codes_, s, -1.0f, w, h);
    // Negative margins count as zero here, unlike in Settings(). RoundUp adds a hundredth before
    // it cuts, so 10.5 becomes 10.51.
    return RoundUp(w + Positive(margin_.left) + Positive(margin_.right));
}

float TMP_Text::preferredHeight() const {
    if (codes_.empty()) return 0;
    TextGenerationSettings s = Settings();
    s.fontSize = autoSize_ ? fontSizeMax_ : fontSizeBase_;
    float width = -1.0f;
    // Wraps at the rect's inner width, so the width has to be settled before the height is asked
    // for. A rect of zero width is measured unwrapped.
    if (RectTransform* rt = rectTransform(); rt && rt->rect().width != 0) width = s.width;
    float w, h;
    TextGenerator::PreferredSize(codes_, s, width, w, h);
    return RoundUp(h + Positive(margin_.top) + Positive(margin_.bottom));
}

Vector2 TMP_Text::GetPreferredValues() const { return {preferredWidth(), preferredHeight()}; }

Vector2 TMP_Text::GetPreferredValues(const std::string& text) const {
    std::u32string codes = Utf8::ToCodePoints(text);
    if (codes.empty()) return {};
    TextGenerationSettings s = Settings();
    s.fontSize = autoSize_ ? fontSizeMax_ : fontSizeBase_;
    float w, h;
    TextGenerator::PreferredSize(codes, s, -1.0f, w, h);
    return {RoundUp(w + Positive(margin_.left) + Positive(margin_.right)),
            RoundUp(h + Positive(margin_.top) + Positive(margin_.bottom))};
}

Vector2 TMP_Text::GetPreferredValues(const std::string& text, float width, float height) const {
    (void)height;
    std::u32string codes = Utf8::ToCodePoints(text);
    if (codes.empty()) return {};
    TextGenerationSettings s = Settings();
    s.fontSize = autoSize_ ? fontSizeMax_ : fontSizeBase_;
    float inner = width - Positive(margin_.left) - Positive(margin_.right);
    float w, h;
    // A negative width would mean no wrapping, so one that the margins use up becomes 0: 30 less
    // 20 and 20 is passed as 0, not -10.
    TextGenerator::PreferredSize(codes, s, inner >= 0 ? inner : 0.0f, w, h);
    return {RoundUp(w + Positive(margin_.left) + Positive(margin_.right)),
            RoundUp(h + Positive(margin_.top) + Positive(margin_.bottom))};
}

void TMP_Text::Generate(float ppu) {
    TextGenerationSettings s = Settings();
    s.pixelsPerUnit = ppu;
    mesh_ = TextGenerator::Generate(codes_, s);
    fontSize_ = autoSize_ ? mesh_.fontSize : fontSizeBase_;
    // The rect is kept with the mesh: UpdateGeometry compares against it, and layoutOrigin() uses
    // it so that positions match this layout even after the rect has changed.
    if (RectTransform* rt = rectTransform()) meshRect_ = rt->rect();
    meshValid_ = true;
    bitmapValid_ = false;
}

void TMP_Text::UpdateGeometry() {
    RectTransform* rt = rectTransform();
    float ppu = PixelsPerUnit();
    // Moving the text keeps the mesh; a changed rect or scale does not, because the glyphs are
    // rasterised for one scale.
    if (meshValid_ && rt && rt->rect() == meshRect_ && std::fabs(ppu - mesh_.pixelsPerUnit) <= 1e-4f) return;
    Generate(ppu);
}

// Rebuilds even a valid mesh, but leaves an inactive object's old one in place unless told to
// ignore that.
void TMP_Text::ForceMeshUpdate(bool ignoreActiveState, bool) {
    if (!ignoreActiveState && gameObject() && !gameObject()->activeInHierarchy()) return;
    Generate(PixelsPerUnit());
}

// With a rect from x -50 and its top at 20, a left margin of 5 and a top margin of 4 give (-45,
// 16).
Vector2 TMP_Text::layoutOrigin() const { return {meshRect_.xMin() + margin_.left, meshRect_.yMax() - margin_.top}; }

// Takes the left edge of the first character at or after `index`, or else the right edge of the
// last one. For "abc", index 3 finds no such character and lands after the c.
TMP_Text::CaretPlace TMP_Text::CaretAt(int index) const {
    CaretPlace place;
    Vector2 o = layoutOrigin();
    const TextGenerationResult* m = &mesh_;
    TextGenerationResult blank;
    if (mesh_.lines.empty()) {
        // An empty text still has a line for the caret to stand on.
        TextGenerationSettings s = Settings();
        // A space is laid out with the same settings to get a line's height and aligned x. `blank`
        // is declared outside this block because `m` points to it until the end.
        blank = TextGenerator::Generate(U" ", s);
        m = &blank;
        index = 0;
    }
    if (m->lines.empty()) return place;
    const TextGenerationResult::Char* hit = nullptr;
    const TextGenerationResult::Char* last = nullptr;
    for (const auto& ch : m->chars) {
        // A negative source marks a character that stands for no code point of the text, so a
        // caret cannot be placed by it.
        if (ch.source < 0) continue;
        if (ch.source >= index && !hit) hit = &ch;
        last = &ch;
    }
    if (hit) {
        place.x = o.x + hit->x;
        place.line = hit->line;
    } else if (last) {
        place.x = o.x + last->x + last->advance;
        place.line = last->line;
    } else {
        place.x = o.x + m->lines.back().x;
        place.line = static_cast<int>(m->lines.size()) - 1;
    }
    const auto& line = m->lines[static_cast<size_t>(place.line)];
    // Descent is signed, like the baseline, so it is added here too.
    place.bottom = o.y + line.baseline + line.descent;
    place.top = o.y + line.baseline + line.ascent;
    return place;
}

// Picks the nearest line by height first, then the character within it. Before any line is laid
// out the answer is 0.
int TMP_Text::IndexAt(Vector2 local) const {
    if (mesh_.lines.empty()) return 0;
    Vector2 o = layoutOrigin();
    Vector2 rel = local - o;
    size_t best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < mesh_.lines.size(); ++i) {
        const auto& l = mesh_.lines[i];
        float lo = l.baseline + l.descent, hi = l.baseline + l.ascent;
        // The distance is 0 inside the line's band. On a tie the strict comparison below keeps the
        // earlier line.
        float d = rel.y < lo ? lo - rel.y : (rel.y > hi ? rel.y - hi : 0.0f);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    const auto& line = mesh_.lines[best];
    int after = 0;
    for (int i = line.firstChar; i < line.endChar; ++i) {
        const auto& ch = mesh_.chars[static_cast<size_t>(i)];
        if (ch.source < 0) continue;
        // The middle of the character decides: at x 10 with an advance of 8, a point left of 14
        // goes before it and others go on to the next.
        if (rel.x < ch.x + ch.advance * 0.5f) return ch.source;
        after = ch.source + 1;
    }
    // An empty line has no source index of its own, so it takes the one after the last sourced
    // character before it.
    if (line.endChar == line.firstChar && best > 0) {
        for (int i = mesh_.lines[best - 1].endChar - 1; i >= 0; --i)
            if (mesh_.chars[static_cast<size_t>(i)].source >= 0) return mesh_.chars[static_cast<size_t>(i)].source + 1;
    }
    return after;
}

Bounds TMP_Text::textBounds() const {
    // A change not yet laid out also gives zero bounds, not the old ones.
    if (!meshValid_ || !mesh_.hasBounds) return Bounds();
    Vector2 o = layoutOrigin();
    Bounds b;
    b.SetMinMax(Vector3(o.x + mesh_.boundsMinX, o.y + mesh_.boundsMinY, 0),
                Vector3(o.x + mesh_.boundsMaxX, o.y + mesh_.boundsMaxY, 0));
    return b;
}

void TMP_Text::ComposeBitmap() {
    // Set before the early returns, so that a text with nothing to draw is not composed again at
    // each draw.
    bitmapValid_ = true;
    if (mesh_.chars.empty() || !mesh_.face || !mesh_.face->drawable()) {
        bitmap_.reset();
        return;
    }
    FontFace& face = *mesh_.face;
    const float ppu = mesh_.pixelsPerUnit;
    struct Placed {
        int x, y;
        const FontFace::Glyph* g;
    };
    // The first pass rasterises the glyphs and finds the box around their ink; the second copies
    // them once the picture's size is known. The glyph pointers must stay valid while later glyphs
    // are rasterised.
    std::vector<Placed> placed;
    placed.reserve(mesh_.chars.size());
    // The box starts inside out, so the first glyph sets all four sides.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    // Whole pixels: each line starts on a pixel and glyphs step by whole advances.
    for (const auto& line : mesh_.lines) {
        int lineX = static_cast<int>(std::floor(line.x * ppu + 0.5f));
        // The sign flips because bitmap rows count down: a baseline of -12.3 at 2 pixels per unit
        // is row 25.
        int baseY = static_cast<int>(std::floor(-line.baseline * ppu + 0.5f));
        for (int i = line.firstChar; i < line.endChar; ++i) {
            const auto& ch = mesh_.chars[static_cast<size_t>(i)];
            if (!ch.visible || !face.Rasterise(ch.code)) continue;
            const FontFace::Glyph& g = face.GetGlyph(ch.code);
            // The step is rounded from the line's start, not from the origin, so a fractional line
            // start does not change the spacing inside the line.
            int x = lineX + static_cast<int>(std::floor((ch.x - line.x) * ppu + 0.5f)) + g.offsetX;
            int y = baseY - g.offsetTop;
            placed.push_back({x, y, &g});
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + g.sw);
            y1 = std::max(y1, y + g.sh);
        }
    }
    if (placed.empty()) {
        bitmap_.reset();
        return;
    }
    // A text larger than a texture may be is cut at the texture's size.
    int w = std::min(x1 - x0, 8192), h = std::min(y1 - y0, 8192);
    // A picture of the same size is reused, but cleared first, because the copy below keeps the
    // larger alpha and old ink would show through.
    if (bitmap_ && bitmap_->width() == w && bitmap_->height() == h) {
        auto data = bitmap_->rawTextureData();
        std::fill(data.begin(), data.end(), uint8_t{0});
    } else {
        bitmap_ = Texture2D::Create(w, h, TextureFormat::RGBA32);
        bitmap_->SetFilterMode(FilterMode::Point);
    }
    auto dst = bitmap_->rawTextureData();
    for (const auto& p : placed) {
        const auto& src = face.pages()[static_cast<size_t>(p.g->page)].coverage;
        const size_t pw = FontFace::kPageWidth;
        for (int r = 0; r < p.g->sh; ++r) {
            int ty = p.y - y0 + r;
            if (ty < 0 || ty >= h) continue;
            for (int c = 0; c < p.g->sw; ++c) {
                int tx = p.x - x0 + c;
                if (tx < 0 || tx >= w) continue;
                uint8_t a = src[static_cast<size_t>(p.g->sy + r) * pw + static_cast<size_t>(p.g->sx + c)];
                // Texture rows go up from the bottom.
                size_t o = (static_cast<size_t>(h - 1 - ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 4;
                // White with the coverage in alpha lets one picture be drawn in any colour.
                dst[o] = dst[o + 1] = dst[o + 2] = 255;
                // Glyph boxes may overlap; the larger value keeps a neighbour's ink from being
                // erased by an empty corner.
                dst[o + 3] = std::max(dst[o + 3], a);
            }
        }
    }
    bitmap_->Apply();
    // The colour key alone would not notice new glyphs in an unchanged colour.
    bakedValid_ = false;
    bitmapLeft_ = x0;
    bitmapTop_ = y0;
}

void TMP_Text::Draw(UIDrawContext& ctx, const Color& tint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UpdateGeometry();
    // Comes after UpdateGeometry, which may have just made the bitmap out of date.
    if (!bitmapValid_) ComposeBitmap();
    if (!bitmap_) return;
    Color k = color() * MaterialColor() * tint;
    if (k.a <= 0.0f) return;

    // Kept so that the last line can put it back; a return added in between would leave the mask
    // on for whatever is drawn next.
    std::optional<Rect> outer = ctx.clip();
    if (overflow_ == TextOverflowModes::Masking) {
        Rect box = UIRenderer::ScreenBox(*rt);
        if (outer) {
            float x0 = std::max(outer->xMin(), box.xMin()), y0 = std::max(outer->yMin(), box.yMin());
            float x1 = std::min(outer->xMax(), box.xMax()), y1 = std::min(outer->yMax(), box.yMax());
            // Boxes that do not meet give an empty clip, not a negative one: 0 to 50 against 80 to
            // 120 becomes 80 to 80.
            box = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
        ctx.SetClip(box);
    }
    const float ppu = mesh_.pixelsPerUnit;
    Vector2 origin = layoutOrigin();
    const Frame& f = WorldFrame();
    Vector3 ax = f.x, ay = f.y;
    Vector3 o = f.origin + ax * origin.x + ay * origin.y;
    // True when the text is upright, not mirrored, and both axes match the scale of the mesh.
    // Rotated or unevenly scaled text takes the other path.
    bool exact = ax.y == 0 && ay.x == 0 && std::fabs(ax.x - ppu) < 1e-3f && std::fabs(ay.y - ppu) < 1e-3f;
    float bw = static_cast<float>(bitmap_->width()), bh = static_cast<float>(bitmap_->height());
    Rect texels(0, 0, bw, bh);
    const std::shared_ptr<Texture2D>* picture = &bitmap_;
    if (ctx.prefersBakedColours()) {
        Color32 c(k);
        uint32_t key = (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
        // The flag is needed beside the key, since the starting key of 0 is also a real colour.
        if (!bakedValid_ || key != bakedColour_ || !baked_ || baked_->width() != bitmap_->width() ||
            baked_->height() != bitmap_->height()) {
            if (!baked_ || baked_->width() != bitmap_->width() || baked_->height() != bitmap_->height()) {
                baked_ = Texture2D::Create(bitmap_->width(), bitmap_->height(), TextureFormat::RGBA32);
                baked_->SetFilterMode(FilterMode::Point);
            }
            const auto& src = bitmap_->GetRawTextureData();
            auto dst = baked_->rawTextureData();
            for (size_t i = 0; i + 3 < src.size(); i += 4) {
                uint32_t a = src[i + 3];
                dst[i] = c.r;
                dst[i + 1] = c.g;
                dst[i + 2] = c.b;
                // Adding 127 rounds to the nearest step: coverage 200 at alpha 128 gives 25727 /
                // 255, which is 100.
                dst[i + 3] = static_cast<uint8_t>(c.a == 255 ? a : (a * c.a + 127) / 255);
            }
            baked_->Apply();
            bakedColour_ = key;
            bakedValid_ = true;
        }
        picture = &baked_;
        // The colour is already in the pixels and must not be applied twice.
        k = Color::white();
    }
    if (exact) {
        // Whole pixels, so that glyphs land on the pixels they were rasterised for.
        float x = std::floor(o.x + 0.5f) + static_cast<float>(bitmapLeft_);
        // The offset counts down, so it is subtracted: an origin at 100.4 with an offset of -12
        // puts the top at 112.
        float top = std::floor(o.y + 0.5f) - static_cast<float>(bitmapTop_);
        ctx.DrawQuad({Vector3(x, top - bh, 0), Vector3(x, top, 0), Vector3(x + bw, top, 0), Vector3(x + bw, top - bh, 0)},
                     *picture, texels, k);
    } else {
        // Pixel offsets go back to local units: at 2 pixels per unit, a left of 6 is 3 units. The
        // corners then go through the world axes, so the quad turns and stretches with the rect.
        float l = static_cast<float>(bitmapLeft_) / ppu, t = -static_cast<float>(bitmapTop_) / ppu;
        float r = l + bw / ppu, b = t - bh / ppu;
        auto at = [&](float lx, float ly) { return o + ax * lx + ay * ly; };
        ctx.DrawQuad({at(l, b), at(l, t), at(r, t), at(r, b)}, *picture, texels, k);
    }
    if (overflow_ == TextOverflowModes::Masking) ctx.SetClip(outer);
}

} // namespace engine
