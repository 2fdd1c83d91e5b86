#pragma once
#include "editor/BoardGeometry.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "shell/LegacyTouch.h"

namespace mireholt {

// The editor's view: owns the main camera's size (zoom) and position (pan), after every other
// component has updated (late update). Zooms with the bound zoom keys, Ctrl and the wheel, and a
// pinch on touch devices; pans with the bound pan keys, the wheel (Shift: sideways), a middle drag
// that starts after more than 6 pixels, Space with the pointer, and in move mode the primary
// button or one finger. Every frame it recomputes its limits from the background's bounds, three
// markers and a reference panel, and clamps the camera into them; at and above CenterSize the
// camera stays on the home column. When a divisor is 0 or a limit comes out non-finite, that
// frame keeps the last good limits and does not clamp. Main thread only.
//
// The markers and the reference panel are read in world units: they must live in a frame that
// follows the camera's view (see CameraViewFrame).
class CameraController : public engine::MonoBehaviour {
public:
    // The camera on the same object, found at start.
    engine::Ref<engine::Camera> Camera;
    // The home column; its x holds the camera while zoomed out to CenterSize or more.
    engine::Vector3 HomePosition;
    // The board's centre on both axes.
    float BoardCenter = BoardGeometry::Center;
    // World units per keyboard pan step and per wheel notch.
    float PanStep = 5.0f;
    // Fraction of a pan step applied per frame (clamped to 0..1).
    float PanLerp = 0.25f;
    // The background, whose bounds the limits rest on (required).
    engine::Ref<engine::Renderer> Background;
    // Taken at start.
    engine::Bounds BackgroundBounds;
    // (extent x, extent y, 0) of BackgroundBounds.
    engine::Vector3 BackgroundHalfSize;
    // The orthographic size the controller applies; the camera's size at start.
    float TargetSize = 0.0f;
    // Size bounds and the home-column threshold, recomputed every frame.
    float MinSize = 0.0f;
    float MaxSize = 0.0f;
    float CenterSize = 0.0f;
    // One zoom step changes the size by ZoomStep × clamp01(ZoomLerp).
    float ZoomStep = 8.0f;
    float ZoomLerp = 0.25f;
    // Camera position limits, recomputed every frame.
    float MaxX = 0.0f;
    float MaxY = 0.0f;
    // Fitted to the screen's safe area every frame (required).
    engine::Ref<engine::RectTransform> SafeAreaPanel;
    // Their offsets from the view centre enter the limits (required).
    engine::Ref<engine::Transform> LeftMarker;
    engine::Ref<engine::Transform> RightMarker;
    engine::Ref<engine::Transform> BottomMarker;
    // Scaled to (size / 10, size / 10, 1) every frame (required).
    engine::Ref<engine::Transform> ScaledOverlay;
    // The editor canvas's scaler; set to an 800 × 600 reference on Android and iPhone.
    engine::Ref<engine::CanvasScaler> CanvasScaler;
    // Its image shows whether move mode is on (required).
    engine::Ref<engine::Button> MoveModeButton;
    // The world point under the pointer when the current grab pan began.
    engine::Vector3 DragAnchor;
    // The panel whose rect sets the size bounds and whose top-left corner shifts the limits
    // (required).
    engine::Ref<engine::RectTransform> ReferencePanel;
    // The head-up display: typing stops the zoom and pan keys. Its move mode reaches the camera as
    // a claim of the pointer (EditorTools): then the pointer pans.
    engine::Ref<EditorHud> Hud;
    // The current (or last) middle-button press moved more than 6 pixels and panned the view.
    bool MiddleDragged = false;
    // Screen position of the current middle-button press.
    engine::Vector2 MiddlePressPosition;
    // The finger that pans in move mode on a touch device; -1 for none.
    int PanTouchId = -1;
    // The lower position limits, recomputed every frame with MaxX and MaxY.
    float MinX = 0.0f;
    float MinY = 0.0f;

    // The current size is at least CenterSize - margin (the camera's size, or TargetSize without
    // a camera).
    bool IsZoomedOutWithin(float margin) const;
    // The controller's own x is at least MaxX - margin.
    bool IsNearRightLimit(float margin) const;
    // The camera's orthographic size, or TargetSize without a camera.
    float GetCurrentSize() const;

    // Pointer queries, as the place tool answers them.
    static bool TryGetPointerPosition(engine::Vector2& screenPosition);
    static bool IsPointerOverUi();
    static bool IsScreenPointOverUi(engine::Vector2 screenPosition);
    // The first two touches, in index order, that are neither Ended nor Canceled.
    static bool TryGetTwoTouches(LegacyTouch& first, LegacyTouch& second);
    // The first touch whose position is not over the user interface.
    static bool TryGetTouchOffUi(LegacyTouch& touch);
    // False for -1 or when no touch has that id.
    static bool TryGetTouchById(int id, LegacyTouch& touch);
    static float ScrollY();
    static bool MiddlePressed();
    static bool MiddleHeld();

    // The steps of the late update, in its order; `pos` is the working camera position.
    void FitSafeArea();
    // Recomputes HomePosition, the limits and the size bounds from the current view. False (and
    // nothing changed) when a divisor is 0 or a result is not finite.
    bool UpdateLimits();
    void PinchZoom(engine::Vector3& pos);
    void DesktopZoom(engine::Vector3& pos);
    void ZoomIn(engine::Vector3& pos);
    void ZoomOut(engine::Vector3& pos);
    void PanByKeysAndWheel(engine::Vector3& pos);
    void ScaleOverlay();
    void GrabPans(engine::Vector3& pos);
    // Clamps pos into the limits unless `limitsGood` is false, then moves the camera there.
    void ClampAndApply(engine::Vector3 pos, bool limitsGood);

    void Start() override;
    void LateUpdate() override;

    std::string TypeName() const override { return "CameraController"; }

private:
    // pos += DragAnchor - the world point under the screen point.
    void GrabPanWith(engine::Vector2 screenPosition, engine::Vector3& pos) const;
    static engine::Vector3 WorldUnder(engine::Vector2 screenPosition);
    void ShowMoveMode(bool on);
    bool Typing() const { return Hud && Hud->IsTyping; }
};

} // namespace mireholt
