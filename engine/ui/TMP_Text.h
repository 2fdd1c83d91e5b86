#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAlignmentOptions.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/TextMargins.h"
#include "engine/ui/TextOverflowModes.h"

namespace engine {

class TMP_FontAsset;
class Texture2D;

// A text on a canvas: the text as typed (no markup is interpreted), laid out in the rect less
// the margins with the font, size, alignment, wrapping and overflow settings. A change marks the
// layout and the mesh dirty; the mesh (and with it `textBounds`, the auto-sized `fontSize` and
// the overflow state) is rebuilt in the pre-draw pass or by ForceMeshUpdate. Preferred sizes are
// measured at once from the current text.
class TMP_Text : public Graphic, public ILayoutElement {
public:
    TMP_Text() = default;
    TMP_Text(const TMP_Text& o);

    const std::string& text() const { return text_; }
    // Only a different text marks anything dirty.
    void SetText(std::string value);

    // Never null: the default font when none was set.
    const std::shared_ptr<TMP_FontAsset>& font() const;
    void SetFont(std::shared_ptr<TMP_FontAsset> f);
    // The size set, or with auto-size on the size the last mesh update chose.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool enableAutoSizing() const { return autoSize_; }
    void SetEnableAutoSizing(bool v);
    float fontSizeMin() const { return fontSizeMin_; }
    void SetFontSizeMin(float v);
    float fontSizeMax() const { return fontSizeMax_; }
    void SetFontSizeMax(float v);
    TextAlignmentOptions alignment() const { return alignment_; }
    void SetAlignment(TextAlignmentOptions a);
    bool enableWordWrapping() const { return wordWrap_; }
    void SetEnableWordWrapping(bool v);
    TextOverflowModes overflowMode() const { return overflow_; }
    void SetOverflowMode(TextOverflowModes m);
    const TextMargins& margin() const { return margin_; }
    void SetMargin(TextMargins m);
    // Kept for the program; markup is never interpreted.
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }

    // The size the current text needs (margins included, wrapping at the rect's width for the
    // height), rounded up to hundredths as the program expects.
    float preferredWidth() const override;
    float preferredHeight() const override;
    Vector2 GetPreferredValues() const;
    // The size `text` would need with these settings, without wrapping.
    Vector2 GetPreferredValues(const std::string& text) const;
    // The size with the text wrapped to `width` (margins included in both).
    Vector2 GetPreferredValues(const std::string& text, float width, float height) const;
    Vector2 GetPreferredValues(float width, float height) const { return GetPreferredValues(text_, width, height); }

    // Lays the text out now.
    void ForceMeshUpdate(bool ignoreActiveState = false, bool forceTextReparsing = false);
    // The visible characters' bounds in the rect's local space as of the last mesh update; all
    // zero when nothing is visible.
    Bounds textBounds() const;
    // The mesh's characters (spaces and the ellipsis included) and lines.
    int characterCount() const { return static_cast<int>(mesh_.chars.size()); }
    int lineCount() const { return static_cast<int>(mesh_.lines.size()); }
    bool isTextOverflowing() const { return mesh_.overflowed; }
    // The last layout and where its area's top left lies in the rect's local space.
    const TextGenerationResult& layout() const { return mesh_; }
    Vector2 layoutOrigin() const;

    // Where a caret before code point `index` stands in the rect's local space, by the last
    // layout: its x and the bottom and top of its line.
    struct CaretPlace {
        float x = 0, bottom = 0, top = 0;
        int line = 0;
    };
    CaretPlace CaretAt(int index) const;
    // The code point index whose caret position lies nearest a point in the rect's local space.
    int IndexAt(Vector2 local) const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    void Draw(UIDrawContext& ctx, const Color& tint) override;
    const std::string* DisplayText() const override { return &text_; }
    std::string TypeName() const override { return "TMP_Text"; }

protected:
    void UpdateGeometry() override;

private:
    TextGenerationSettings Settings() const;
    float PixelsPerUnit() const;
    // The rect's local origin and axes in the world, remembered until the pose changes.
    struct Frame {
        Vector3 origin, x, y;
    };
    const Frame& WorldFrame() const;
    void Changed();
    void Generate(float ppu);
    // Draws the mesh's glyphs, from the atlas, into one picture the size of their ink.
    void ComposeBitmap();

    std::string text_;
    std::u32string codes_;
    std::shared_ptr<TMP_FontAsset> font_;
    float fontSize_ = 36.0f;
    float fontSizeBase_ = 36.0f;
    bool autoSize_ = false;
    float fontSizeMin_ = 18.0f;
    float fontSizeMax_ = 72.0f;
    TextAlignmentOptions alignment_ = TextAlignmentOptions::TopLeft;
    bool wordWrap_ = true;
    TextOverflowModes overflow_ = TextOverflowModes::Overflow;
    TextMargins margin_;
    bool richText_ = true;
    TextGenerationResult mesh_;
    bool meshValid_ = false;
    // The composed glyphs, top row first, and where their top-left pixel lies from the layout
    // origin (x right, y down).
    std::shared_ptr<Texture2D> bitmap_;
    // The same picture in the colour it is drawn in, for screens drawn on the CPU.
    std::shared_ptr<Texture2D> baked_;
    uint32_t bakedColour_ = 0;
    bool bakedValid_ = false;
    bool bitmapValid_ = false;
    int bitmapLeft_ = 0, bitmapTop_ = 0;
    mutable const Transform* frameOf_ = nullptr;
    mutable unsigned long long framePose_ = 0;
    mutable Frame frame_;
    Rect meshRect_;
};

} // namespace engine
