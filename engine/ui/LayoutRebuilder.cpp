#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
bool Usable(Component* c) {
    auto* b = FastCast<Behaviour>(c);
    return !b || b->isActiveAndEnabled();
}

bool HasUsable(const RectTransform* rect, bool (*test)(Component*)) {
    if (!rect) return false;
    for (const auto& c : rect->gameObject()->components())
        if (test(c.get()) && Usable(c.get())) return true;
    return false;
}

bool IsGroup(Component* c) { return FastCast<ILayoutGroup>(c) != nullptr; }
bool IsController(Component* c) { return FastCast<ILayoutController>(c) != nullptr; }

// Layout callbacks change rects, never the hierarchy or the components, so both are walked in
// place.

// Children first: a parent's sizes depend on its children's. Only a group reads its children's
// sizes, so the walk goes below groups only (what lies under a text or an image is laid out by
// its own root).
template <class F>
void Calculate(RectTransform* rect, F&& action) {
    if (!rect) return;
    const auto& comps = rect->gameObject()->components();
    bool group = false;
    for (const auto& c : comps)
        if (IsGroup(c.get())) group = true;
    if (group) {
        const auto& kids = rect->children();
        for (size_t i = 0; i < kids.size(); ++i) Calculate(FastCast<RectTransform>(kids[i]), action);
    }
    for (const auto& c : comps)
        if (auto* e = FastCast<ILayoutElement>(c.get()); e && Usable(c.get())) action(*e);
}

// Parents first: a child's rect depends on its parent's; self-fitters before groups.
template <class F>
void Control(RectTransform* rect, F&& action) {
    if (!rect) return;
    const auto& comps = rect->gameObject()->components();
    bool any = false;
    for (const auto& c : comps)
        if (auto* e = FastCast<ILayoutController>(c.get()); e && Usable(c.get())) {
            any = true;
            if (FastCast<ILayoutSelfController>(c.get())) action(*e);
        }
    if (!any) return;
    for (const auto& c : comps)
        if (auto* e = FastCast<ILayoutController>(c.get()); e && !FastCast<ILayoutSelfController>(c.get()) && Usable(c.get()))
            action(*e);
    const auto& kids = rect->children();
    for (size_t i = 0; i < kids.size(); ++i) Control(FastCast<RectTransform>(kids[i]), action);
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || CanvasUpdateRegistry::IsRebuildingLayout()) return;
    RectTransform* root = rect;
    for (;;) {
        auto* parent = FastCast<RectTransform>(root->parent());
        if (!HasUsable(parent, IsGroup)) break;
        root = parent;
    }
    if (root == rect && !HasUsable(root, IsController)) return;
    CanvasUpdateRegistry::RegisterLayoutRoot(root);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->gameObject()) return;
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) { Rebuild(rect); }

} // namespace engine
