/*
 * Derives a scale factor from fixed settings, the screen size or its dpi, and writes it to the
 * root canvas on the same object. ScaleFor is the calculation alone; Handle feeds it the screen
 * values, replaces an unusable result and updates the canvas. Disabling sets the factor back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(float w, float h, float dpi) const {
    switch (uiScaleMode_) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor_;
    case ScaleMode::ScaleWithScreenSize: {
        float rw = referenceResolution_.x, rh = referenceResolution_.y;
        if (rw <= 0.0f || rh <= 0.0f) return 1.0f;
        switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return Mathf::Min(w / rw, h / rh);
        case ScreenMatchMode::Shrink:
            return Mathf::Max(w / rw, h / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending logarithms lets opposite ratios cancel: a width ratio of 2 and a height
            // ratio of 0.5 give 1 and -1, so a match of 0.5 yields 2^0 = 1, where a plain average
            // would give 1.25.
            float logW = std::log2(w / rw), logH = std::log2(h / rh);
            return std::pow(2.0f, Mathf::Lerp(logW, logH, matchWidthOrHeight_));
        }
        }
    }
    case ScaleMode::ConstantPhysicalSize: {
        // Sizes are in points: 72 to the inch.
        float d = dpi > 0.0f ? dpi : fallbackScreenDPI_;
        return d / 72.0f;
    }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    if (!gameObject() || !isActiveAndEnabled()) return;
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
    float s = ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), Screen::dpi());
    // The negated test also catches NaN, for which every comparison is false.
    if (!(s > 0.0f) || !std::isfinite(s)) s = 1.0f;
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    if (canvas->scaleFactor() != s) canvas->SetScaleFactor(s);
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

} // namespace engine
