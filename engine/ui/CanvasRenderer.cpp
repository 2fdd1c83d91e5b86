/*
 * Computes a fading tint on demand: GetColor interpolates between two stored colours by the clock,
 * so nothing has to advance a fade each frame.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/core/Time.h"

namespace engine {

double CanvasRenderer::Now(bool ignoreTimeScale) {
    return ignoreTimeScale ? static_cast<double>(Time::unscaledTime()) : Time::timeAsDouble();
}

Color CanvasRenderer::GetColor() const {
    if (duration_ <= 0.0f) return to_;
    float t = static_cast<float>((Now(unscaled_) - start_) / static_cast<double>(duration_));
    if (t >= 1.0f) return to_;
    return Color::Lerp(from_, to_, t);
}

void CanvasRenderer::SetColor(const Color& c) {
    from_ = to_ = c;
    duration_ = 0.0f;
}

// Ends a running fade, keeping the colour it has reached with the new alpha.
void CanvasRenderer::SetAlpha(float a) {
    Color c = GetColor();
    c.a = a;
    SetColor(c);
}

void CanvasRenderer::FadeTo(const Color& target, float duration, bool ignoreTimeScale) {
    if (duration <= 0.0f) {
        SetColor(target);
        return;
    }
    // Read before the other fields change, so that a new fade starts where a running one stands.
    from_ = GetColor();
    to_ = target;
    unscaled_ = ignoreTimeScale;
    start_ = Now(ignoreTimeScale);
    duration_ = duration;
}

} // namespace engine
