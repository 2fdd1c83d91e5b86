/*
 * Moves a background layer by a share of the camera's x and re-bases StartX by one width when the
 * camera gets too far from it. The new base shows in the next LateUpdate, since the position is
 * set first.
 */
#include "editor/ParallaxLayer.h"

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {

engine::Vector3 ParallaxLayer::PixelSnap(engine::Vector3 target, float pixelsPerUnit) const {
    using engine::Mathf;
    // Rounds up: at 32 pixels per unit, x = 1.01 becomes 33 / 32 = 1.03125.
    return {static_cast<float>(Mathf::CeilToInt(target.x * pixelsPerUnit)) / pixelsPerUnit, transform()->position().y,
            static_cast<float>(Mathf::CeilToInt(target.z * pixelsPerUnit)) / pixelsPerUnit};
}

void ParallaxLayer::Start() {
    StartX = transform()->position().x;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) Width = 2.0f * r->bounds().extents.x;
    if (engine::Camera* main = engine::Camera::main()) CameraObject = main->gameObject();
}

void ParallaxLayer::LateUpdate() {
    if (!CameraObject) return;
    const float camX = CameraObject->transform()->position().x;
    const float travelled = (1.0f - Factor) * camX;
    const float shift = Factor * camX;
    const engine::Vector3 here = transform()->position();
    transform()->SetPosition(PixelSnap({StartX + shift, here.y, here.z}, PixelsPerUnit));
    // With Factor 0.5, Width 10 and StartX 0, a camera at 12 gives 6 > 5, so StartX becomes 10.
    if (travelled > StartX + Width * 0.5f) {
        StartX += Width;
    } else if (travelled < StartX - Width * 0.5f) {
        StartX -= Width;
    }
}

} // namespace mireholt
