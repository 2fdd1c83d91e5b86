/*
 * Tracks what has changed in a graphic and supplies its colour, corners and hit test. Changes of
 * colour or size set a dirty flag and register the graphic for a rebuild; Rebuild clears the flag
 * at the PreRender stage and runs UpdateGeometry. Draw then fills the quad of the cached world
 * corners. Fades act on the canvas renderer's tint and leave the graphic's own colour alone.
 * Changes that affect the canvas structure, such as enabling or maskability, are reported to
 * UIStructure.
 */
#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIStructure.h"
#include "engine/ui/FastCast.h"

namespace engine {

// Copies the settings only. The tint, draw order and corner cache start fresh, so a copy counts as
// not drawn and has dirty vertices.
Graphic::Graphic(const Graphic& o)
    : UIBehaviour(o),
      ICanvasElement(o),
      color_(o.color_),
      raycastTarget_(o.raycastTarget_),
      maskable_(o.maskable_),
      material_(o.material_) {}

void Graphic::SetColor(const Color& c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    if (m == material_) return;
    material_ = std::move(m);
    SetMaterialDirty();
}

Color Graphic::MaterialColor() const { return material_ ? material_->color() : Color::white(); }

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color current = canvasRenderer_.GetColor();
    Color to = target;
    if (!useRGB) {
        to.r = current.r;
        to.g = current.g;
        to.b = current.b;
    }
    if (!useAlpha) to.a = current.a;
    // Both must match before the call is dropped. If a fade from white to red has just begun, the
    // current tint is still white, yet a request for white must replace that fade.
    if (to == canvasRenderer_.targetColor() && to == current) return;
    canvasRenderer_.FadeTo(to, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

// A disabled canvas is passed over and the search goes on upwards.
Canvas* Graphic::canvas() const {
    if (!gameObject()) return nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// The stored depth counts only if it was written in the renderer's current pass, so a graphic that
// was skipped needs no reset.
int Graphic::depth() const { return drawnInPass_ == UIRenderer::pass() ? depth_ : -1; }

// Walks up from the graphic and fails at the first filter that rejects the point. A canvas that
// overrides sorting ends the walk, but only after the remaining components on its object have been
// asked.
bool Graphic::Raycast(Vector2 sp, const Camera* cam) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const Transform* t = transform(); t;) {
        bool continueTraversal = true;
        for (const auto& comp : t->gameObject()->components()) {
            if (auto* c = FastCast<Canvas>(comp.get()); c && c->overrideSorting()) continueTraversal = false;
            auto* filter = FastCast<ICanvasRaycastFilter>(comp.get());
            if (!filter) continue;
            bool valid = true;
            if (auto* group = FastCast<CanvasGroup>(comp.get())) {
                if (!group->enabled()) continue;
                // The group that ignores its parents is still asked itself; groups met after it
                // are skipped, while other filters such as masks keep their say.
                if (!ignoreParentGroups && group->ignoreParentGroups()) {
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(sp, cam);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(sp, cam);
                }
            } else {
                valid = filter->IsRaycastLocationValid(sp, cam);
            }
            if (!valid) return false;
        }
        t = continueTraversal ? t->parent() : nullptr;
    }
    return true;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    if (!gameObject() || !IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::SetVerticesDirty() {
    if (!gameObject() || !IsActive()) return;
    verticesDirty_ = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

void Graphic::Rebuild(CanvasUpdate stage) {
    // The flag survives other stages, so a call during layout does not use up the pending rebuild.
    if (stage != CanvasUpdate::PreRender || !verticesDirty_) return;
    verticesDirty_ = false;
    UpdateGeometry();
}

const std::array<Vector3, 4>& Graphic::worldCorners() const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        corners_ = {};
        cornersOf_ = nullptr;
        return corners_;
    }
    unsigned long long pose = rt->poseVersion();
    Rect r = rt->rect();
    // The pose version covers movement and the rect covers size. The transform is compared too,
    // since another one could carry the same version.
    if (cornersOf_ != rt || cornersPose_ != pose || !(cornersRect_ == r)) {
        corners_ = rt->GetWorldCorners();
        cornersOf_ = rt;
        cornersPose_ = pose;
        cornersRect_ = r;
    }
    return corners_;
}

void Graphic::Draw(UIDrawContext& ctx, const Color& tint) {
    if (!rectTransform()) return;
    ctx.FillQuad(worldCorners(), color_ * MaterialColor() * tint);
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::SetMaskable(bool v) {
    if (v == maskable_) return;
    maskable_ = v;
    UIStructure::Changed();
}

void Graphic::OnEnable() {
    UIStructure::Changed();
    SetAllDirty();
}

void Graphic::OnDisable() {
    UIStructure::Changed();
    // Marked directly because SetLayoutDirty does nothing for an inactive graphic, while the
    // layout around it still has to close the gap.
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnDestroy() {
    UIStructure::Changed();
    // The registry was given this object's pointer, so a pending rebuild must be withdrawn before
    // the object goes away.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void Graphic::OnRectTransformDimensionsChange() {
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    SetVerticesDirty();
    // A resize made by the layout rebuild itself only dirties the vertices; marking layout here
    // would request another rebuild for its own result.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

} // namespace engine
