/*
 * Hands ScreenRects a callback that projects a renderer's world bounds through the main camera and
 * returns the screen rect around the projected corners. An object without a renderer gives nullopt
 * before any camera is looked up.
 */
#include "engine/render/ScreenRectsOfRenderers.h"

#include "engine/core/GameObject.h"
#include "engine/core/ScreenRects.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

void ScreenRectsOfRenderers::Install() {
    // A function-local static runs its lambda on the first call alone, so the provider is added
    // once although Renderer's default constructor calls this every time.
    static const bool installed = [] {
        ScreenRects::AddProvider([](const GameObject& go) -> std::optional<Rect> {
            const Renderer* r = go.GetComponent<Renderer>();
            const Camera* cam = r ? Camera::main() : nullptr;
            if (!cam) return std::nullopt;
            const Bounds b = r->bounds();
            const Vector3 mn = b.min(), mx = b.max();
            // All four corners, so that a rotated camera still gets the whole box.
            Vector3 lo = cam->WorldToScreenPoint(mn), hi = lo;
            for (Vector3 p : {Vector3(mx.x, mn.y, mn.z), Vector3(mn.x, mx.y, mn.z), Vector3(mx.x, mx.y, mn.z)}) {
                const Vector3 s = cam->WorldToScreenPoint(p);
                lo = Vector3::Min(lo, s);
                hi = Vector3::Max(hi, s);
            }
            return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
        });
        return true;
    }();
    (void)installed;
}

} // namespace engine
