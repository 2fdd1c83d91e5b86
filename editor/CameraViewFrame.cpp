/*
 * Sizes the rect in pixels and lets the scale convert to world units, so anchored children keep
 * their pixel layout.
 */
#include "editor/CameraViewFrame.h"

#include "engine/ui/RectTransform.h"

namespace mireholt {

void CameraViewFrame::Fit() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!ViewCamera || !rect) return;
    const engine::Rect pixels = ViewCamera->pixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) return;
    // Orthographic size is half the view height: size 5 over 1000 pixels gives 0.01 units per
    // pixel.
    const float unitsPerPixel = 2.0f * ViewCamera->orthographicSize() / pixels.height;
    rect->SetSizeDelta({pixels.width, pixels.height});
    rect->SetPosition(ViewCamera->transform()->position() + engine::Vector3(0.0f, 0.0f, Depth));
    rect->SetLocalScale({unitsPerPixel, unitsPerPixel, 1.0f});
}

} // namespace mireholt
