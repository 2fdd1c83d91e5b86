#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its object: a fixed factor, or one that follows
// the screen size against a reference resolution. Applied when enabled and at the start of every
// frame, before any component updates.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; Handle(); }
    // ConstantPixelSize: the factor itself.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; Handle(); }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; Handle(); }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; Handle(); }
    // 0 follows the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; Handle(); }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; Handle(); }
    // ConstantPhysicalSize: the dpi assumed when the screen reports none, and the target dpi.
    float fallbackScreenDPI() const { return fallbackScreenDPI_; }
    void SetFallbackScreenDPI(float v) { fallbackScreenDPI_ = v; Handle(); }
    float defaultSpriteDPI() const { return defaultSpriteDPI_; }
    void SetDefaultSpriteDPI(float v) { defaultSpriteDPI_ = v; Handle(); }

    // The factor this scaler gives for a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight, float dpi) const;
    // Applies the factor to the canvas (root canvases only).
    void Handle();

    void OnEnable() override { Handle(); }
    void OnDisable() override;
    std::string TypeName() const override { return "CanvasScaler"; }

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
    float fallbackScreenDPI_ = 96.0f;
    float defaultSpriteDPI_ = 96.0f;
};

} // namespace engine
