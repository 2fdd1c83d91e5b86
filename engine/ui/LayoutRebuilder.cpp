#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
bool Usable(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class T>
std::vector<std::pair<Component*, T*>> Usables(const RectTransform* rect) {
    std::vector<std::pair<Component*, T*>> out;
    for (const auto& c : rect->gameObject()->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && Usable(c.get())) out.emplace_back(c.get(), t);
    return out;
}

bool HasUsable(const RectTransform* rect, bool (*test)(Component*)) {
    if (!rect) return false;
    for (const auto& c : rect->gameObject()->components())
        if (test(c.get()) && Usable(c.get())) return true;
    return false;
}

bool IsGroup(Component* c) { return dynamic_cast<ILayoutGroup*>(c) != nullptr; }
bool IsController(Component* c) { return dynamic_cast<ILayoutController*>(c) != nullptr; }

// Children first: a parent's sizes depend on its children's.
template <class F>
void Calculate(RectTransform* rect, F&& action) {
    if (!rect) return;
    auto elements = Usables<ILayoutElement>(rect);
    bool isGroup = false;
    for (const auto& c : rect->gameObject()->components())
        if (IsGroup(c.get())) isGroup = true;
    if (elements.empty() && !isGroup) return;
    std::vector<Transform*> kids = rect->children();
    for (Transform* k : kids) Calculate(dynamic_cast<RectTransform*>(k), action);
    for (auto& [c, e] : elements) action(*e);
}

// Parents first: a child's rect depends on its parent's; self-fitters before groups.
template <class F>
void Control(RectTransform* rect, F&& action) {
    if (!rect) return;
    auto controllers = Usables<ILayoutController>(rect);
    if (controllers.empty()) return;
    for (auto& [c, e] : controllers)
        if (dynamic_cast<ILayoutSelfController*>(e)) action(*e);
    for (auto& [c, e] : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(e)) action(*e);
    std::vector<Transform*> kids = rect->children();
    for (Transform* k : kids) Control(dynamic_cast<RectTransform*>(k), action);
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || CanvasUpdateRegistry::IsRebuildingLayout()) return;
    RectTransform* root = rect;
    for (;;) {
        auto* parent = dynamic_cast<RectTransform*>(root->parent());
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
