#pragma once
#include <array>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ICanvasElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class UIDrawContext;

// Something drawn on a canvas and hit by the pointer: a rect filled with a colour, or more in the
// subclasses. Graphics draw in hierarchy order (later ones on top) and the pointer hits the
// topmost raycast target. A graphic that was not drawn in the last frame (new, or hidden) is
// not hit. The drawn colour is `color` times the material's colour, the canvas renderer's tint
// and the canvas groups' alpha.
class Graphic : public UIBehaviour, public ICanvasElement {
public:
    Graphic() = default;
    Graphic(const Graphic& o);

    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Clipped by RectMask2D and Mask above it.
    bool maskable() const { return maskable_; }
    void SetMaskable(bool v);
    // Shared; null draws with plain white.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m);
    CanvasRenderer& canvasRenderer() { return canvasRenderer_; }
    const CanvasRenderer& canvasRenderer() const { return canvasRenderer_; }

    // The tint the selectables fade in: useRGB and useAlpha pick the channels that change.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The nearest enabled canvas at or above the object.
    Canvas* canvas() const;
    // Place in the last drawn frame's order (higher is on top); -1 when it was not drawn.
    int depth() const;

    // Whether a pointer at this screen point hits the graphic, given the filters (canvas groups,
    // masks) on its object and above; the rect test is the raycaster's.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    void SetAllDirty();
    // Its layout sizes may have changed.
    virtual void SetLayoutDirty();
    // Its mesh must be rebuilt before the next draw.
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty() {}
    // Sizes the rect to the natural size of the content (an image's sprite).
    virtual void SetNativeSize() {}

    void Rebuild(CanvasUpdate stage) override;
    // Draws the graphic; `tint` is everything multiplied onto `color` but the material.
    virtual void Draw(UIDrawContext& ctx, const Color& tint);
    // The rect's world corners (lower left, upper left, upper right, lower right), remembered
    // until the transform, an ancestor or the rect changes.
    const std::array<Vector3, 4>& worldCorners() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override { SetAllDirty(); }
    void OnCanvasHierarchyChanged() override { SetAllDirty(); }
    std::string TypeName() const override { return "Graphic"; }

protected:
    // The mesh rebuild (texts lay themselves out here).
    virtual void UpdateGeometry() {}
    bool verticesDirty() const { return verticesDirty_; }
    // The colour the material adds.
    Color MaterialColor() const;

private:
    friend class UIRenderer;
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    bool maskable_ = true;
    std::shared_ptr<Material> material_;
    CanvasRenderer canvasRenderer_;
    bool verticesDirty_ = true;
    int depth_ = -1;
    long long drawnInPass_ = -1;
    mutable const Transform* cornersOf_ = nullptr;
    mutable unsigned long long cornersPose_ = 0;
    mutable Rect cornersRect_;
    mutable std::array<Vector3, 4> corners_{};
};

} // namespace engine
