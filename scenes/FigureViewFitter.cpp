/*
 * Ties a camera's viewport and enabled state to a UI rect, once in each late update.
 */
#include "scenes/FigureViewFitter.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {

void FigureViewFitter::LateUpdate() {
    if (!viewCamera || !stage) return;
    const bool shown = stage->gameObject()->activeInHierarchy();
    if (viewCamera->enabled() != shown) viewCamera->SetEnabled(shown);
    if (!shown) return;
    const auto corners = stage->GetWorldCorners();
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    // A collapsed rect still gets one pixel each way, so the viewport's size never reaches zero.
    viewCamera->SetPixelRect(engine::Rect(x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)));
}

} // namespace mireholt
