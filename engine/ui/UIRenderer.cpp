/*
 * Flattens the active canvases into per-root lists of graphics, groups and clips, then replays
 * those lists every frame. Draw compares the UIStructure version with builtVersion_; when they
 * differ, Rebuild picks and sorts the canvases and Collect walks each one's hierarchy. Nodes name
 * their parent by index within the same root, and a parent is pushed before its children, so one
 * forward loop in Draw resolves all alphas and clip boxes. alphas_ and clips_ are scratch storage
 * refilled for each root, so their contents mean nothing once the next root begins.
 */
#include "engine/ui/UIRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIStructure.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
// An absent rect means no clipping, so the other one is returned as it is. Rects that do not meet
// collapse to zero size instead of going negative: x spans 0 to 10 and 20 to 30 give x0 = 20 and
// x1 = 10, hence a width of 0 at 20, which Draw then skips.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a) return b;
    if (!b) return a;
    float x0 = std::max(a->xMin(), b->xMin()), y0 = std::max(a->yMin(), b->yMin());
    float x1 = std::min(a->xMax(), b->xMax()), y1 = std::min(a->yMax(), b->yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
} // namespace

namespace {

// Compares the corners' axis-aligned box with the clip, so a rotated quad may be kept although no
// part of it shows, but a visible one is not dropped. Merely touching an edge counts as outside.
bool OutsideClip(const std::array<Vector3, 4>& corners, const Rect& clip) {
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector3& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 <= clip.xMin() || x0 >= clip.xMax() || y1 <= clip.yMin() || y0 >= clip.yMax();
}

} // namespace

Rect UIRenderer::ScreenBox(const RectTransform& rect) { return ScreenBox(rect, rect.rect()); }

Rect UIRenderer::ScreenBox(const RectTransform& rect, const Rect& local) {
    std::array<Vector3, 4> c = {Vector3(local.xMin(), local.yMin(), 0), Vector3(local.xMin(), local.yMax(), 0),
                                Vector3(local.xMax(), local.yMax(), 0), Vector3(local.xMax(), local.yMin(), 0)};
    // All four corners go through the transform, because under rotation or mirroring any of them
    // can become the extreme one.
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

void UIRenderer::Rebuild() {
    roots_.clear();
    std::vector<Canvas*> drawn;
    for (Canvas* c : Canvas::activeCanvases()) {
        // Canvases that are not drawn keep -1; Draw numbers the others from 0.
        c->renderOrder_ = -1;
        if (c->renderMode() == RenderMode::WorldSpace && c->isRootCanvas()) continue;
        if (c->isRootCanvas() || c->overrideSorting()) drawn.push_back(c);
    }
    // Stability matters: canvases with equal sorting orders stay in the order activeCanvases gave
    // them.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (Canvas* c : drawn) {
        Root root;
        root.canvas = c;
        // A nested canvas keeps the fading and clipping of what lies above it.
        std::vector<Transform*> above;
        // Gathered from the nearest parent upwards and then read backwards, so that outer nodes
        // get the lower indices that Draw's forward loops depend on.
        for (Transform* t = c->transform()->parent(); t; t = t->parent()) above.push_back(t);
        int group = -1, clip = -1;
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            GameObject* go = (*it)->gameObject();
            for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
                // Added whether enabled or not; Draw checks each frame and lets a disabled group
                // pass on its parent's alpha.
                root.groups.push_back({g, group});
                group = static_cast<int>(root.groups.size()) - 1;
            }
            if (auto* rt = FastCast<RectTransform>(*it)) {
                for (RectMask2D* m : go->GetComponents<RectMask2D>()) {
                    root.clips.push_back({rt, m, clip});
                    clip = static_cast<int>(root.clips.size()) - 1;
                }
            }
        }
        root.outerGroup = group;
        root.outerClip = clip;
        Collect(root, c->transform(), group, clip);
        roots_.push_back(std::move(root));
    }
}

// Group and clip come by value, so what one object adds reaches its own subtree but not its
// siblings. Components are sorted out first and items pushed afterwards, which lets a CanvasGroup
// fade graphics on its own object whatever the component order.
void UIRenderer::Collect(Root& root, Transform* t, int group, int clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Mask* mask = nullptr;
    std::vector<RectMask2D*> rectMasks;
    std::vector<Graphic*> graphics;
    for (const auto& comp : go->components()) {
        Component* c = comp.get();
        if (auto* g = FastCast<Graphic>(c)) {
            graphics.push_back(g);
        } else if (auto* cg = FastCast<CanvasGroup>(c)) {
            if (cg->enabled()) {
                root.groups.push_back({cg, group});
                group = static_cast<int>(root.groups.size()) - 1;
            }
        } else if (auto* cv = FastCast<Canvas>(c)) {
            // A nested canvas with its own sorting is a separate root in Rebuild; leaving here
            // keeps its graphics from being listed twice.
            if (cv != root.canvas.get() && cv->enabled() && cv->overrideSorting()) return;
        } else if (auto* m = FastCast<Mask>(c)) {
            mask = m;
        } else if (auto* rm = FastCast<RectMask2D>(c)) {
            if (rm->isActiveAndEnabled()) rectMasks.push_back(rm);
        }
    }
    bool masking = mask && mask->MaskEnabled();
    // Items are added before this object's masks join the chain, so a mask clips the children but
    // not the graphics beside it.
    for (Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        bool hidden = masking && g == mask->graphic() && !mask->showMaskGraphic();
        root.items.push_back({g, group, g->maskable() ? clip : -1, hidden});
    }
    if (auto* rt = FastCast<RectTransform>(t)) {
        for (RectMask2D* m : rectMasks) {
            // Each mask becomes the parent of the next, so several on one object intersect.
            root.clips.push_back({rt, m, clip});
            clip = static_cast<int>(root.clips.size()) - 1;
        }
        if (masking) {
            // The null mask tells Draw to use the whole rect, without padding.
            root.clips.push_back({rt, nullptr, clip});
            clip = static_cast<int>(root.clips.size()) - 1;
        }
    }
    // Children follow their parent's graphics in the list and are therefore drawn over them.
    for (Transform* k : t->children()) Collect(root, k, group, clip);
}

void UIRenderer::Draw(SDL_Renderer* renderer) {
    ++pass_;
    // The screen in memory when the backend keeps it there, else the renderer alone.
    RenderTarget target = Graphics::screenTarget();
    // Falls back to the passed renderer and its output size when the screen target is invalid or
    // belongs to a different renderer. With no renderer, or when the size query fails, nothing is
    // drawn, though the pass has already been counted.
    if (!target.valid() || (target.renderer && target.renderer != renderer)) {
        target = RenderTarget{};
        if (!renderer || SDL_GetRendererOutputSize(renderer, &target.width, &target.height) != 0) return;
        target.renderer = renderer;
    }
    // builtVersion_ starts at 0 and the structure's version at 1, so the first draw builds the
    // lists.
    if (builtVersion_ != UIStructure::version()) {
        Rebuild();
        builtVersion_ = UIStructure::version();
    }
    UIDrawContext ctx(target, SdlTextureCache::For(renderer));
    // Depth runs on across canvases, so a graphic on a later canvas has a higher depth than any on
    // an earlier one.
    int depth = 0, order = 0;
    for (Root& root : roots_) {
        Canvas* canvas = root.canvas.get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        canvas->renderOrder_ = order++;
        // This frame's alphas and clip boxes; parents come before their children.
        alphas_.assign(root.groups.size(), 1.0f);
        for (size_t i = 0; i < root.groups.size(); ++i) {
            const GroupNode& n = root.groups[i];
            float parent = n.parent >= 0 ? alphas_[static_cast<size_t>(n.parent)] : 1.0f;
            CanvasGroup* g = n.group.get();
            if (!g || !g->enabled()) alphas_[i] = parent;
            else alphas_[i] = g->ignoreParentGroups() ? g->alpha() : parent * g->alpha();
        }
        clips_.assign(root.clips.size(), std::nullopt);
        for (size_t i = 0; i < root.clips.size(); ++i) {
            const ClipNode& n = root.clips[i];
            std::optional<Rect> parent = n.parent >= 0 ? clips_[static_cast<size_t>(n.parent)] : std::nullopt;
            RectTransform* rt = n.rect.get();
            if (!rt) {
                clips_[i] = parent;
                continue;
            }
            Rect box;
            if (RectMask2D* m = n.mask2d.get()) {
                Rect r = rt->rect();
                // Padding is taken off in local units before the transform: a width of 100 with 10
                // left and 20 right leaves 70, which then scales with the rect.
                box = ScreenBox(*rt, Rect::MinMaxRect(r.xMin() + m->paddingLeft(), r.yMin() + m->paddingBottom(),
                                                       r.xMax() - m->paddingRight(), r.yMax() - m->paddingTop()));
            } else {
                box = ScreenBox(*rt);
            }
            clips_[i] = Intersect(parent, box);
        }
        for (const Item& item : root.items) {
            // Whatever was enabled when the walk was made still is: a change would have moved
            // the structure's version.
            Graphic* g = item.graphic.get();
            if (!g) continue;
            // Numbered before the visibility tests, so hidden, culled and clipped graphics still
            // get their depth and pass.
            g->depth_ = depth++;
            g->drawnInPass_ = pass_;
            if (item.hidden || g->canvasRenderer().cull()) continue;
            std::optional<Rect> clip = item.clip >= 0 ? clips_[static_cast<size_t>(item.clip)] : std::nullopt;
            if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
            // Whatever lies wholly outside its mask is not drawn at all (a long scrolled list
            // composes only the texts that show).
            if (clip && OutsideClip(g->worldCorners(), *clip)) continue;
            ctx.SetClip(clip);
            Color tint = g->canvasRenderer().GetColor();
            if (item.group >= 0) tint.a *= alphas_[static_cast<size_t>(item.group)];
            if (tint.a <= 0.0f) continue;
            g->Draw(ctx, tint);
        }
    }
    ctx.SetClip(std::nullopt);
}

} // namespace engine
