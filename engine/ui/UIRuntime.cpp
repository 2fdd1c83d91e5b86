/*
 * Hooks the UI into a Runtime's frame and a sink's rendering. Install registers BeginFrame,
 * DispatchEvents and RebuildCanvases for the Input, UIEvents and Layout phases, and adds a render
 * pass with a UIRenderer of its own. The set behind Installed remembers which sinks are served,
 * and Installation takes its sink out again.
 */
#include "engine/ui/UIRuntime.h"

#include <memory>
#include <set>

#include "engine/render/RenderPassSink.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenRects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/FastCast.h"

namespace engine {
namespace {
// Scripts and dumps see a UI object where its rect is on the screen.
std::optional<Rect> ScreenRectOf(const GameObject& go) {
    auto* rt = FastCast<const RectTransform>(go.transform());
    if (!rt) return std::nullopt;
    const Canvas* canvas = nullptr;
    // The nearest enabled canvas decides, starting with the object itself; without one, or when it
    // is not in screen space, there is no rect.
    for (const Transform* t = rt; t && !canvas; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) canvas = c;
    if (!canvas || !canvas->isScreenSpace()) return std::nullopt;
    auto c = rt->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

std::set<const RenderPassSink*>& Installed() {
    static std::set<const RenderPassSink*> sinks;
    return sinks;
}

// Lives as long as the sink's render passes, so that a later sink at the same address is new.
struct Installation {
    const RenderPassSink* sink;
    UIRenderer renderer;
    explicit Installation(const RenderPassSink* s) : sink(s) {}
    // Runs when the last copy of the render pass is gone, which lets Install accept that address
    // again.
    ~Installation() { Installed().erase(sink); }
};
} // namespace

void UIRuntime::Install(Runtime& runtime, RenderPassSink& sink) {
    // The provider is added once per process, however many sinks are installed.
    static bool providerAdded = false;
    if (!providerAdded) {
        ScreenRects::AddProvider(ScreenRectOf);
        providerAdded = true;
    }
    if (!Installed().insert(&sink).second) return;
    runtime.AddHook(FramePhase::Input, [] { BeginFrame(); });
    runtime.AddHook(FramePhase::UIEvents, [] { DispatchEvents(); });
    runtime.AddHook(FramePhase::Layout, [] { RebuildCanvases(); });
    // Shared, so that copies of the pass callback use one renderer and its kept lists, and the
    // sink is unregistered only once.
    auto installation = std::make_shared<Installation>(&sink);
    sink.AddRenderPass([installation](SDL_Renderer* r) { installation->renderer.Draw(r); });
}

void UIRuntime::BeginFrame() {
    for (Canvas* c : Canvas::activeCanvases()) {
        if (!c->isRootCanvas()) continue;
        for (CanvasScaler* s : c->GetComponents<CanvasScaler>()) s->Handle();
        c->UpdateRootRect();
    }
}

void UIRuntime::DispatchEvents() {
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void UIRuntime::RebuildCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

} // namespace engine
