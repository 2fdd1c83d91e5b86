#pragma once
#include <memory>

#include "engine/math/Rect.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;
class Sprite;

// Draws a sprite (or a plain rect in its colour without one), stretched over the rect, nine-sliced
// by the sprite's border, tiled at the sprite's size (its border kept as in slicing), or cut by a
// horizontal or vertical fill amount (radial fills draw the whole sprite). Its preferred layout size is the sprite's size. A destroyed sprite
// counts as none.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Where a horizontal fill starts (Left 0, Right 1) or a vertical one (Bottom 0, Top 1).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // Shown in place of `sprite` while set.
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void SetType(Type t);
    // Keeps the sprite's aspect inside the rect (simple and filled images).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0 to 1, clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m; SetLayoutDirty(); }
    // Kept for the program; hits are tested on the rect only.
    float alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float v) { alphaHitTestMinimumThreshold_ = v; }
    // Sprite texels per UI unit.
    float pixelsPerUnit() const;
    bool hasBorder() const;

    // Sizes the rect to the sprite, anchors collapsed onto anchorMin.
    void SetNativeSize() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    void Draw(UIDrawContext& ctx, const Color& tint) override;
    std::string TypeName() const override { return "Image"; }

private:
    const Sprite* LiveSprite() const;
    // The rect drawn, in local units, with the aspect kept when asked.
    Rect DrawingRect(bool keepAspect) const;
    void DrawTiled(UIDrawContext& ctx, const RectTransform& rt, const Sprite& s, const Color& c) const;

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.0f;
    float alphaHitTestMinimumThreshold_ = 0.0f;
};

} // namespace engine
