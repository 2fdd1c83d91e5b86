/*
 * Finds which graphics of one canvas lie under the pointer and appends them to the results,
 * highest depth first. Raycast works from a cached list that Collect builds by walking the
 * transform tree, and rebuilds it when the UI structure version has moved on. Each cached graphic
 * then goes through a series of checks, ending with its own Raycast, and becomes a result if none
 * rejects it. The priority getters read the canvas and give 0 without one.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIStructure.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
// The canvas's own graphics in drawing order; nested canvases keep theirs.
void Collect(Transform* t, const Canvas* canvas, std::vector<Ref<Graphic>>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Graphics of this object may already be in the list when an enabled nested canvas turns up
    // among its components. Cutting back to this size drops them, and the return leaves the
    // children out as well.
    const size_t before = out.size();
    for (const auto& comp : go->components()) {
        if (auto* g = FastCast<Graphic>(comp.get())) {
            out.emplace_back(g);
        } else if (auto* c = FastCast<Canvas>(comp.get()); c && c != canvas && c->enabled()) {
            out.resize(before);
            return;
        }
    }
    for (Transform* k : t->children()) Collect(k, canvas, out);
}
} // namespace

Canvas* GraphicRaycaster::canvas() const { return gameObject() ? GetComponent<Canvas>() : nullptr; }

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    return c ? c->sortingOrder() : 0;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas()->renderOrder() : 0;
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    if (graphicsVersion_ != UIStructure::version()) {
        graphics_.clear();
        Collect(transform(), c, graphics_);
        graphicsVersion_ = UIStructure::version();
    }
    Vector2 pos = eventData.position;
    std::vector<RaycastResult> hits;
    for (const auto& ref : graphics_) {
        Graphic* g = ref.get();
        if (!g || !g->raycastTarget() || g->depth() == -1 || g->canvasRenderer().cull()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const auto& q = g->worldCorners();
        if (q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y && q[0].z == q[2].z) {
            // Upright (or mirrored) and flat: a box test is enough.
            float x0 = std::min(q[0].x, q[2].x), x1 = std::max(q[0].x, q[2].x);
            float y0 = std::min(q[0].y, q[2].y), y1 = std::max(q[0].y, q[2].y);
            if (pos.x < x0 || pos.x > x1 || pos.y < y0 || pos.y > y1) continue;
        } else if (!RectTransformUtility::RectangleContainsScreenPoint(rt, pos, nullptr)) {
            continue;
        }
        // Collect also takes disabled graphics, so the state is tested on each call.
        if (!g->isActiveAndEnabled()) continue;
        // The dot product is the cosine of the tilt: 60 degrees gives 0.5 and stays, 90 gives 0,
        // so an edge-on graphic is dropped too.
        if (ignoreReversedGraphics_ && Vector3::Dot(g->transform()->rotation() * Vector3(0, 0, 1), Vector3(0, 0, 1)) <= 0)
            continue;
        if (!g->Raycast(pos, nullptr)) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.depth = g->depth();
        r.sortingOrder = c->sortingOrder();
        r.screenPosition = pos;
        r.worldPosition = Vector3(pos.x, pos.y, rt->position().z);
        r.worldNormal = Vector3(0, 0, -1);
        hits.push_back(r);
    }
    // Equal depths keep the order of collection because the sort is stable. Indexes continue from
    // what is already there: with 3 results present, the first hit gets 3.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    for (auto& h : hits) {
        h.index = static_cast<float>(results.size());
        results.push_back(h);
    }
}

} // namespace engine
