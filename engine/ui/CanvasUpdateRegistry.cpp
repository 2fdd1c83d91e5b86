/*
 * Collects rebuild requests in two queues and works them off in one pass, layout first and
 * graphics after. An id set beside each queue keeps duplicates out, so the two must change
 * together. PerformUpdate swaps a queue into a local vector before running its callbacks, and
 * looks each target up again before a call, because an earlier callback may have destroyed it.
 */
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ICanvasElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
// Counts the parents above a component's transform: 0 for a root, and also for an object that is
// not a component.
int Depth(const Object* o) {
    const Transform* t = nullptr;
    if (auto* c = FastCast<const Component>(o)) t = c->transform();
    int d = 0;
    for (; t && t->parent(); t = t->parent()) ++d;
    return d;
}

// Keeps one throwing element from ending the pass. The loops go on, and PerformUpdate still
// reaches the lines that lower its rebuilding flags; a flag left up would refuse every later mark.
template <class F>
void Guarded(const Object* context, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogException(e, context);
    } catch (...) {
        Debug::LogError("unknown exception while rebuilding the UI", context);
    }
}
} // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Component* element) {
    if (!element || rebuildingLayout_ || !FastCast<ICanvasElement>(element)) return false;
    // An id already in the set means the element is waiting, which counts as success.
    if (!layoutIds_.insert(element->GetInstanceID()).second) return true;
    layoutQueue_.push_back({RefBase(element), false});
    return true;
}

bool CanvasUpdateRegistry::RegisterLayoutRoot(RectTransform* root) {
    if (!root || rebuildingLayout_) return false;
    if (!layoutIds_.insert(root->GetInstanceID()).second) return true;
    layoutQueue_.push_back({RefBase(root), true});
    return true;
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Component* element) {
    if (!element || rebuildingGraphics_ || !FastCast<ICanvasElement>(element)) return false;
    if (!graphicIds_.insert(element->GetInstanceID()).second) return true;
    graphicQueue_.emplace_back(element);
    return true;
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Component* element) {
    std::erase_if(layoutQueue_, [element](const Entry& e) { return e.target.object() == element; });
    std::erase_if(graphicQueue_, [element](const RefBase& r) { return r.object() == element; });
    layoutIds_.erase(element->GetInstanceID());
    graphicIds_.erase(element->GetInstanceID());
}

bool CanvasUpdateRegistry::HasPending() {
    for (auto& e : layoutQueue_)
        if (e.target.object()) return true;
    for (auto& r : graphicQueue_)
        if (r.object()) return true;
    return false;
}

void CanvasUpdateRegistry::Clear() {
    layoutQueue_.clear();
    graphicQueue_.clear();
    layoutIds_.clear();
    graphicIds_.clear();
}

void CanvasUpdateRegistry::PerformUpdate() {
    // A callback that forces an update during a pass returns here at once.
    if (rebuildingLayout_ || rebuildingGraphics_) return;
    std::vector<Entry> layout;
    layout.swap(layoutQueue_);
    layoutIds_.clear();
    // Dead targets go first, so the sort compares living objects. Being stable, it keeps targets
    // of equal depth in the order they were marked.
    std::erase_if(layout, [](const Entry& e) { return !e.target.object(); });
    std::stable_sort(layout.begin(), layout.end(),
                     [](const Entry& a, const Entry& b) { return Depth(a.target.object()) < Depth(b.target.object()); });
    rebuildingLayout_ = true;
    // The stage is the outer loop, so all elements have finished one stage before the next begins.
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
        for (auto& e : layout) {
            Object* o = e.target.object();
            if (!o) continue;
            if (e.isRoot) {
                if (stage == CanvasUpdate::Layout)
                    Guarded(o, [&] { LayoutRebuilder::Rebuild(static_cast<RectTransform*>(o)); });
            } else if (auto* el = FastCast<ICanvasElement>(o)) {
                Guarded(o, [&] { el->Rebuild(stage); });
            }
        }
    }
    for (auto& e : layout)
        if (!e.isRoot)
            if (auto* el = FastCast<ICanvasElement>(e.target.object())) Guarded(e.target.object(), [&] { el->LayoutComplete(); });
    rebuildingLayout_ = false;

    // Taken after layout has ended, so graphics marked by the resizing above are rebuilt in this
    // same pass.
    std::vector<RefBase> graphics;
    graphics.swap(graphicQueue_);
    graphicIds_.clear();
    rebuildingGraphics_ = true;
    for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        for (auto& r : graphics)
            if (auto* el = FastCast<ICanvasElement>(r.object())) Guarded(r.object(), [&] { el->Rebuild(stage); });
    for (auto& r : graphics)
        if (auto* el = FastCast<ICanvasElement>(r.object())) Guarded(r.object(), [&] { el->GraphicUpdateComplete(); });
    rebuildingGraphics_ = false;
}

} // namespace engine

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::CanvasUpdateRegistry::Clear);
