#include "engine/ui/UIRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine {
namespace {
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
} // namespace

Rect UIRenderer::ScreenBox(const RectTransform& rect) { return ScreenBox(rect, rect.rect()); }

Rect UIRenderer::ScreenBox(const RectTransform& rect, const Rect& local) {
    std::array<Vector3, 4> c = {Vector3(local.xMin(), local.yMin(), 0), Vector3(local.xMin(), local.yMax(), 0),
                                Vector3(local.xMax(), local.yMax(), 0), Vector3(local.xMax(), local.yMin(), 0)};
    for (auto& p : c) p = rect.TransformPoint(p);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void UIRenderer::Draw(SDL_Renderer* renderer) {
    ++pass_;
    depth_ = 0;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::activeCanvases()) {
        if (c->renderMode() == RenderMode::WorldSpace && c->isRootCanvas()) continue;
        if (c->isRootCanvas() || c->overrideSorting()) roots.push_back(c);
        c->renderOrder_ = -1;
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    SdlTextureCache& textures = SdlTextureCache::For(renderer);
    UIDrawContext ctx(renderer, textures, h);
    int order = 0;
    for (Canvas* root : roots) {
        root->renderOrder_ = order++;
        State s;
        // A nested canvas keeps the fading and clipping of what is above it.
        for (Transform* t = root->transform()->parent(); t; t = t->parent()) {
            GameObject* go = t->gameObject();
            for (RectMask2D* m : go->GetComponents<RectMask2D>())
                if (m->isActiveAndEnabled())
                    if (auto* rt = dynamic_cast<RectTransform*>(t)) s.clip = Intersect(s.clip, ScreenBox(*rt));
        }
        s.alpha = CanvasGroup::Alpha(root->transform()->parent() ? root->transform()->parent()->gameObject() : nullptr);
        Walk(ctx, root->transform(), root, s);
    }
    ctx.SetClip(std::nullopt);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void UIRenderer::Walk(UIDrawContext& ctx, Transform* t, const Canvas* root, State state) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (Canvas* c = go->GetComponent<Canvas>(); c && c != root && c->enabled() && c->overrideSorting()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        state.alpha = g->ignoreParentGroups() ? g->alpha() : state.alpha * g->alpha();
    }
    Mask* mask = go->GetComponent<Mask>();
    bool masking = mask && mask->MaskEnabled();
    for (const auto& comp : go->components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        g->depth_ = depth_++;
        g->drawnInPass_ = pass_;
        if (g->canvasRenderer().cull()) continue;
        if (masking && g == mask->graphic() && !mask->showMaskGraphic()) continue;
        std::optional<Rect> clip = g->maskable() ? state.clip : std::nullopt;
        if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
        ctx.SetClip(clip);
        Color tint = g->canvasRenderer().GetColor();
        tint.a *= state.alpha;
        g->Draw(ctx, tint);
    }
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt) {
        for (RectMask2D* m : go->GetComponents<RectMask2D>()) {
            if (!m->isActiveAndEnabled()) continue;
            Rect r = rt->rect();
            Rect padded = Rect::MinMaxRect(r.xMin() + m->paddingLeft(), r.yMin() + m->paddingBottom(),
                                           r.xMax() - m->paddingRight(), r.yMax() - m->paddingTop());
            state.clip = Intersect(state.clip, ScreenBox(*rt, padded));
        }
        if (masking) state.clip = Intersect(state.clip, ScreenBox(*rt));
    }
    std::vector<Transform*> kids = t->children();
    for (Transform* k : kids) Walk(ctx, k, root, state);
}

} // namespace engine
