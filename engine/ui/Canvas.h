#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a piece of UI. A root canvas in a screen-space mode covers the screen: its rect is
// the screen size divided by the scale factor, and its world space is screen pixels (origin at
// the bottom left). A camera-mode canvas is laid out and drawn like an overlay, after the world.
// Root canvases draw in sorting order (ties in the order they were enabled); a nested canvas
// draws with its parent unless it overrides sorting.
class Canvas : public Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& o);

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    // A nested canvas draws by its own sorting order instead of inside its parent's.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    // UI units to screen pixels; set by a CanvasScaler on a root canvas, 1 otherwise.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    // The camera of a camera-mode canvas (kept for the program; drawing does not depend on it).
    template <class C = Camera>
    C* worldCamera() const {
        return static_cast<C*>(worldCamera_.object());
    }
    void SetWorldCamera(Object* camera) { worldCamera_.Reset(camera); }

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // The topmost enabled canvas of this one's hierarchy (itself when it is a root).
    Canvas* rootCanvas() const;
    // Where this canvas's root sits among the drawn root canvases last frame (0 first); -1 when
    // it was not drawn.
    int renderOrder() const { return renderOrder_; }
    // A screen-space canvas: its world space is screen pixels.
    bool isScreenSpace() const { return rootCanvas()->renderMode_ != RenderMode::WorldSpace; }

    // Rebuilds every pending layout and text now (what the frame does before drawing).
    static void ForceUpdateCanvases();
    // The enabled canvases, in the order they were enabled.
    static std::vector<Canvas*> activeCanvases();

    // A root screen-space canvas takes the screen size and its scale; the frame calls this first.
    void UpdateRootRect();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Canvas"; }

private:
    friend class UIRenderer;
    void NotifyHierarchy();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    float planeDistance_ = 100.0f;
    RefBase worldCamera_;
    int renderOrder_ = -1;
};

} // namespace engine
