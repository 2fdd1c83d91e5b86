#pragma once
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// The per-graphic draw state the toolkit changes without touching the graphic's own colour: a
// tint (the selectable transitions) and an alpha (toggle check marks), each possibly fading.
// The drawn colour is the graphic's colour times this colour.
class CanvasRenderer {
public:
    Color GetColor() const;
    void SetColor(const Color& c);
    float GetAlpha() const { return GetColor().a; }
    void SetAlpha(float a);
    // Fades from the current colour to `target` over `duration` seconds (unscaled time when
    // `ignoreTimeScale`). A zero duration sets it at once.
    void FadeTo(const Color& target, float duration, bool ignoreTimeScale);
    // The fade's destination (the colour itself when none runs).
    Color targetColor() const { return to_; }
    // Whether the graphic is hidden from drawing and hits (the toolkit's culling).
    bool cull() const { return cull_; }
    void SetCull(bool v) { cull_ = v; }

private:
    static double Now(bool ignoreTimeScale);
    Color from_ = Color::white();
    Color to_ = Color::white();
    double start_ = 0.0;
    float duration_ = 0.0f;
    bool unscaled_ = true;
    bool cull_ = false;
};

} // namespace engine
