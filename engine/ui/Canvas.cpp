/*
 * Keeps a shared list of enabled canvases and fits root screen-space canvases to the screen.
 * Changes to sorting, render mode or enabled state are reported through UIStructure::Changed, and
 * a changed render mode or enabled state also reaches the UIBehaviours below through
 * NotifyHierarchy. Whether a canvas is a root is worked out from its parents on each call, not
 * stored.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIStructure.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

bool IsEnabledCanvas(const Canvas* c) { return c && c->enabled(); }
} // namespace

// renderOrder_ is not copied, so a copy starts at -1, as not yet drawn.
Canvas::Canvas(const Canvas& o)
    : Behaviour(o),
      renderMode_(o.renderMode_),
      sortingOrder_(o.sortingOrder_),
      overrideSorting_(o.overrideSorting_),
      scaleFactor_(o.scaleFactor_),
      referencePixelsPerUnit_(o.referencePixelsPerUnit_),
      planeDistance_(o.planeDistance_),
      worldCamera_(o.worldCamera_) {}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    UIStructure::Changed();
}

void Canvas::SetOverrideSorting(bool value) {
    if (value == overrideSorting_) return;
    overrideSorting_ = value;
    UIStructure::Changed();
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    UIStructure::Changed();
    // The rect is brought up to date before the behaviours below are told, so their callbacks see
    // the new size.
    UpdateRootRect();
    NotifyHierarchy();
}

void Canvas::SetScaleFactor(float value) {
    scaleFactor_ = value;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (IsEnabledCanvas(t->gameObject()->GetComponent<Canvas>())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Walks all the way up instead of stopping at the first match, so the last enabled canvas
    // found is the topmost. Disabled ones in between are skipped.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); IsEnabledCanvas(c)) root = c;
    return const_cast<Canvas*>(root);
}

void Canvas::UpdateRootRect() {
    // World-space and nested canvases keep the rect they were given.
    if (!gameObject() || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    auto* rt = FastCast<RectTransform>(transform());
    if (!rt) return;
    // A zero or negative factor lays out as 1, which also keeps the divisions below valid;
    // scaleFactor() still returns the stored value.
    float s = scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!rt->localScale().Equals(Vector3(s, s, s))) rt->SetLocalScale(Vector3(s, s, s));
    if (!rt->localRotation().IsIdentity()) rt->SetLocalRotation(Quaternion());
    // On a 1920 × 1080 screen with scale 2 the size is 960 × 540 units and the position (960,
    // 540), the screen centre, because the pivot is central.
    Vector2 size(w / s, h / s), pos(w * 0.5f, h * 0.5f);
    // Compared first so that a canvas that already fits triggers no setters, since this runs every
    // frame.
    if (!rt->anchorMin().Equals(Vector2()) || !rt->anchorMax().Equals(Vector2()) ||
        !rt->pivot().Equals(Vector2(0.5f, 0.5f)) || !rt->anchoredPosition().Equals(pos) ||
        !rt->sizeDelta().Equals(size) || rt->localPosition().z != 0.0f) {
        rt->SetAnchoredPosition3D(Vector3(pos.x, pos.y, 0.0f));
        rt->SetLayout(Vector2(), Vector2(), Vector2(0.5f, 0.5f), pos, size);
    }
}

void Canvas::Awake() {
    // UpdateRootRect does nothing without a RectTransform, so one is added if needed.
    if (!FastCast<RectTransform>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    // Dropping any old entry before appending moves a re-enabled canvas to the end, which keeps
    // the list in enabling order.
    std::erase_if(reg, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    reg.emplace_back(this);
    UIStructure::Changed();
    UpdateRootRect();
    NotifyHierarchy();
}

void Canvas::OnDisable() {
    UIStructure::Changed();
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    NotifyHierarchy();
}

void Canvas::NotifyHierarchy() {
    if (!gameObject()) return;
    for (UIBehaviour* b : gameObject()->GetComponentsInChildren<UIBehaviour>(true)) b->OnCanvasHierarchyChanged();
}

std::vector<Canvas*> Canvas::activeCanvases() {
    std::vector<Canvas*> out;
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Canvas>& c) { return !c; });
    for (auto& c : reg)
        if (c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

} // namespace engine
