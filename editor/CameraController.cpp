/*
 * Moves and zooms an orthographic camera over the board once per frame, from touch, mouse and
 * keys. LateUpdate carries one working position through the zoom, pan and grab steps and writes it
 * after clamping, while the size goes through TargetSize. UpdateLimits measures markers and the
 * reference panel through the live camera, so the limits follow zoom and layout. DragAnchor,
 * PanTouchId and the middle-press fields keep a grab going between frames. Start has to find the
 * Camera first, since LateUpdate does nothing without it.
 */
#include "editor/CameraController.h"

#include <cmath>

#include "editor/CameraRig.h"
#include "editor/EditorPointer.h"
#include "editor/EditorTools.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/ui/Image.h"
#include "shell/KeyBindings.h"
#include "shell/LegacyInput.h"
#include "shell/SafeAreaFitter.h"

namespace mireholt {
namespace {

using engine::KeyCode;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

constexpr int kPhaseBegan = 0;
constexpr int kPhaseEnded = 3;
constexpr int kPhaseCanceled = 4;
// A middle press becomes a pan once the pointer is this far (screen pixels) from the press.
constexpr float kMiddleDragThreshold = 6.0f;
// The camera's resting depth; zooming in eases z toward it.
constexpr float kCameraZ = -10.0f;

bool IsLive(const LegacyTouch& t) { return t.Phase != kPhaseEnded && t.Phase != kPhaseCanceled; }

bool CtrlHeld() { return LegacyInput::GetKey(KeyCode::LeftControl) || LegacyInput::GetKey(KeyCode::RightControl); }
bool ShiftHeld() { return LegacyInput::GetKey(KeyCode::LeftShift) || LegacyInput::GetKey(KeyCode::RightShift); }

bool Finite(float v) { return std::isfinite(v); }

// Below lo gives lo, and so does everything when lo exceeds hi (a view wider than the board would
// otherwise flip between the two limits frame by frame).
float ClampLowFirst(float v, float lo, float hi) {
    if (v < lo || lo > hi) return lo;
    return v > hi ? hi : v;
}

} // namespace

bool CameraController::IsZoomedOutWithin(float margin) const { return GetCurrentSize() >= CenterSize - margin; }

bool CameraController::IsNearRightLimit(float margin) const { return transform()->position().x >= MaxX - margin; }

float CameraController::GetCurrentSize() const { return Camera ? Camera->orthographicSize() : TargetSize; }

bool CameraController::TryGetPointerPosition(Vector2& screenPosition) {
    return EditorPointer::TryGetPointerPosition(screenPosition);
}

bool CameraController::IsPointerOverUi() { return EditorPointer::IsPointerOverUi(); }

bool CameraController::IsScreenPointOverUi(Vector2 screenPosition) {
    return EditorPointer::IsScreenPointOverUi(screenPosition);
}

// Ended touches are passed over so that a lifting finger does not steer a pinch. A false result
// may still have written `first`.
bool CameraController::TryGetTwoTouches(LegacyTouch& first, LegacyTouch& second) {
    int found = 0;
    const int n = LegacyInput::TouchCount();
    for (int i = 0; i < n && found < 2; ++i) {
        const LegacyTouch t = LegacyInput::GetTouch(i);
        if (!IsLive(t)) continue;
        (found == 0 ? first : second) = t;
        ++found;
    }
    return found == 2;
}

bool CameraController::TryGetTouchOffUi(LegacyTouch& touch) {
    const int n = LegacyInput::TouchCount();
    for (int i = 0; i < n; ++i) {
        const LegacyTouch t = LegacyInput::GetTouch(i);
        if (!IsScreenPointOverUi(t.Position)) {
            touch = t;
            return true;
        }
    }
    return false;
}

bool CameraController::TryGetTouchById(int id, LegacyTouch& touch) {
    if (id == -1) return false;
    const int n = LegacyInput::TouchCount();
    for (int i = 0; i < n; ++i) {
        const LegacyTouch t = LegacyInput::GetTouch(i);
        if (t.FingerId == id) {
            touch = t;
            return true;
        }
    }
    return false;
}

float CameraController::ScrollY() { return LegacyInput::MouseScrollDelta().y; }
bool CameraController::MiddlePressed() { return LegacyInput::GetMouseButtonDown(2); }
bool CameraController::MiddleHeld() { return LegacyInput::GetMouseButton(2); }

void CameraController::Start() {
    Camera = GetComponent<engine::Camera>();
    if (Background) {
        BackgroundBounds = Background->bounds();
        BackgroundHalfSize = {BackgroundBounds.extents.x, BackgroundBounds.extents.y, 0.0f};
    }
    // DesktopZoom writes TargetSize to the camera each frame, so it starts from the size the
    // camera already has; otherwise the first frame could change the zoom.
    if (Camera) TargetSize = Camera->orthographicSize();
    HomePosition = {BoardCenter, BoardCenter, transform()->position().z};
    transform()->SetPosition(HomePosition);
    if (EditorPointer::IsMobilePlatform() && CanvasScaler) {
        CanvasScaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        CanvasScaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        CanvasScaler->SetReferenceResolution({800.0f, 600.0f});
        CanvasScaler->SetMatchWidthOrHeight(1.0f);
    }
}

// One frame of the view, in this order: fit the safe-area panel; measure the view and derive the
// limits; zoom (pinch on touch devices, keys and Ctrl-wheel elsewhere); pan by keys and wheel;
// scale the overlay; grab pans (Space, middle drag, move mode); clamp and move the camera.
void CameraController::LateUpdate() {
    if (!Camera) return;
    FitSafeArea();
    const bool limitsGood = UpdateLimits();
    // The steps below add to this copy. Zooming may also move the transform on the way, but
    // ClampAndApply writes the final value.
    Vector3 pos = transform()->position();
    if (EditorPointer::IsMobilePlatform()) {
        PinchZoom(pos);
    } else {
        DesktopZoom(pos);
    }
    PanByKeysAndWheel(pos);
    ScaleOverlay();
    GrabPans(pos);
    ClampAndApply(pos, limitsGood);
}

void CameraController::FitSafeArea() {
    if (!SafeAreaPanel) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A screen without size would divide by zero below. On a 1000 by 2000 screen, a safe area from
    // y 100 to the top gives anchors from 0.05 to 1.
    if (w <= 0.0f || h <= 0.0f) return;
    const engine::Rect r = SafeAreaFitter::CurrentSafeArea();
    SafeAreaPanel->SetAnchorMin({r.x / w, r.y / h});
    SafeAreaPanel->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
}

// Works in locals and stores the limits only when every one is finite. A failed measurement keeps
// the last good set and returns false, which makes ClampAndApply skip the clamp.
bool CameraController::UpdateLimits() {
    if (!Camera || !LeftMarker || !RightMarker || !BottomMarker || !ReferencePanel) return false;
    const engine::Camera& cam = *Camera;
    const Vector3 C = cam.ViewportToWorldPoint({0.5f, 0.5f, 0.0f});
    const Vector3 T = cam.ViewportToWorldPoint({0.5f, 1.0f, 0.0f});
    const Vector3 B = cam.ViewportToWorldPoint({0.5f, 0.0f, 0.0f});
    const Vector3 TL = cam.ViewportToWorldPoint({0.0f, 1.0f, 0.0f});
    const float a = LeftMarker->position().x - C.x;
    const float b = RightMarker->position().x - C.x;
    const float c = BottomMarker->position().y - C.y;
    const engine::Rect panel = ReferencePanel->rect();
    // With the panel's pivot at half its height, -panel.y is its top edge, so this is its top-left
    // corner; dx and dy are how far it lies inside the view's top-left corner.
    const Vector3 P = ReferencePanel->TransformPoint({panel.x, -panel.y, 0.0f});
    const float dx = P.x - TL.x;
    const float dy = TL.y - P.y;
    if (panel.width == 0.0f) return false;

    const Vector3 h = BackgroundHalfSize;
    const float m = BoardCenter;
    // Half the left inset, so the part of the view right of the panel's left edge is centred on
    // the board: an inset of 1 puts home at x 0.
    const float homeX = BoardGeometry::Center - dx * 0.5f;
    const float homeY = BoardGeometry::Center - dy * 0.5f;
    // With m 0.5, half width 40, a -8 and dx 1, minX is -32.5: the left marker then stands at
    // -40.5, one inset beyond the background's left edge at -39.5. At maxX and minY the right and
    // bottom markers lie on the background's edges, and at maxY the panel's top does.
    const float minX = m - h.x - a - dx;
    const float maxX = m + h.x - b;
    const float minY = m - h.y - c;
    const float maxY = m + h.y - (T.y - C.y) + dy;
    // The factor is 1/128: a panel 640 high allows zooming in to size 5.
    const float minSize = panel.height * 0.0078125f;
    // The board's height and half its width bound the zoom.
    constexpr float kBoardHeight = BoardGeometry::Height;
    constexpr float kBoardHalfWidth = BoardGeometry::Width * 0.5f;
    // Orthographic size is half the view's height, so this fits the board's 60 rows plus the strip
    // below the bottom marker and the inset above: 4 and 2 give 33.
    const float maxSize = ((BottomMarker->position().y - B.y) + dy + kBoardHeight) * 0.5f;
    // The size at which a view of the panel's shape is 80 cells wide: 1600 by 800 gives 20.
    const float centerSize = panel.height * kBoardHalfWidth / panel.width;
    for (float v : {homeX, homeY, minX, maxX, minY, maxY, minSize, maxSize, centerSize})
        if (!Finite(v)) return false;

    HomePosition.x = homeX;
    HomePosition.y = homeY;
    MinX = minX;
    MaxX = maxX;
    MinY = minY;
    MaxY = maxY;
    MinSize = minSize;
    MaxSize = maxSize;
    CenterSize = centerSize;
    return true;
}

// Pans by the fingers' midpoint first, then scales about it; with fewer than two live touches
// nothing changes.
void CameraController::PinchZoom(Vector3& pos) {
    LegacyTouch a, b;
    if (!TryGetTwoTouches(a, b)) return;
    engine::Camera* main = engine::Camera::main();
    if (!main || !Camera) return;
    const float depth = main->nearClipPlane();
    const Vector2 aBefore = a.Position - a.Delta;
    const Vector2 bBefore = b.Position - b.Delta;
    const Vector2 now = (a.Position + b.Position) * 0.5f;
    const Vector2 before = (aBefore + bBefore) * 0.5f;
    // The world point under the fingers follows them.
    const Vector3 wNow = main->ScreenToWorldPoint({now.x, now.y, depth});
    const Vector3 wBefore = main->ScreenToWorldPoint({before.x, before.y, depth});
    pos += wBefore - wNow;

    const float dBefore = Vector2::Distance(aBefore, bBefore);
    const float dNow = Vector2::Distance(a.Position, b.Position);
    // Fingers almost on one spot would make the ratio explode or collapse. Spreading from 100 to
    // 200 pixels halves the size, 10 to 5, within the limits.
    if (dBefore > 0.001f && dNow > 0.001f) {
        const float size = Mathf::Clamp(dBefore / dNow * Camera->orthographicSize(), MinSize, MaxSize);
        if (!Mathf::Approximately(size, Camera->orthographicSize())) {
            // The anchor is read before the size and position change and `after` once they have,
            // so their difference is the drift to undo; the order matters.
            const Vector3 anchor = main->ScreenToWorldPoint({before.x, before.y, depth});
            TargetSize = size;
            Camera->SetOrthographicSize(size);
            transform()->SetPosition(pos);
            const Vector3 after = main->ScreenToWorldPoint({now.x, now.y, depth});
            pos += anchor - after;
        } else {
            TargetSize = Camera->orthographicSize();
        }
    }
    Camera->SetOrthographicSize(TargetSize);
}

void CameraController::DesktopZoom(Vector3& pos) {
    if (CtrlHeld()) {
        const float wheel = ScrollY();
        if (wheel > 0.0f) {
            if (!IsPointerOverUi()) ZoomIn(pos);
        } else if (wheel < 0.0f) {
            if (!IsPointerOverUi()) ZoomOut(pos);
        }
    } else if (!Typing()) {
        const engine::Ref<KeyBindings> keys = KeyBindings::Instance();
        if (keys && KeyBindings::IsHeld(keys->ZoomIn)) {
            ZoomIn(pos);
        } else if (keys && KeyBindings::IsHeld(keys->ZoomOut)) {
            ZoomOut(pos);
        }
    }
    // Written last because ZoomIn and ZoomOut compare TargetSize with the size still in use to
    // tell whether this step changes anything.
    if (Camera) Camera->SetOrthographicSize(TargetSize);
}

void CameraController::ZoomIn(Vector3& pos) {
    TargetSize = Mathf::Clamp(TargetSize - ZoomStep * Mathf::Clamp01(ZoomLerp), MinSize, MaxSize);
    // At MinSize the clamp changes nothing, and stopping here keeps further steps from dragging
    // the view toward the mouse.
    if (!Camera || TargetSize == Camera->orthographicSize()) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const Vector3 mouse = LegacyInput::MousePosition();
    const Vector3 w = main->ScreenToWorldPoint(mouse);
    pos.x += (w.x - pos.x) * 0.25f;
    pos.y += (w.y - pos.y) * 0.25f;
    pos.z += (kCameraZ - pos.z) * 0.25f;
}

// Zooming out at a limit would push an edge past it: the rig measures where the edges go at the
// new size and the camera moves back by that much, so the edge stays where it was.
void CameraController::ZoomOut(Vector3& pos) {
    TargetSize = Mathf::Clamp(TargetSize + ZoomStep * Mathf::Clamp01(ZoomLerp), MinSize, MaxSize);
    if (!Camera || TargetSize == Camera->orthographicSize()) return;
    const engine::Ref<CameraRig> rig = CameraRig::Instance();
    if (!rig || !rig->Camera) return;
    const engine::Camera& cam = *Camera;
    const Vector3 R = cam.ViewportToWorldPoint({1.0f, 0.5f, 0.0f});
    const Vector3 L = cam.ViewportToWorldPoint({0.0f, 0.5f, 0.0f});
    const Vector3 T = cam.ViewportToWorldPoint({0.5f, 1.0f, 0.0f});
    const Vector3 B = cam.ViewportToWorldPoint({0.5f, 0.0f, 0.0f});
    const Vector3 here = transform()->position();
    // Each difference is how far an edge moves when only the size changes, since both sides are
    // measured from the same camera position. dB is negative when the view grows.
    const float dB = rig->BottomEdgeAt(TargetSize, here) - B.y;
    const float dT = rig->TopEdgeAt(TargetSize, here) - T.y;
    const float dR = rig->RightEdgeAt(TargetSize, here) - R.x;
    const float dL = rig->LeftEdgeAt(TargetSize, here) - L.x;
    // With MinY -10, pos.y -9.8 and dB -0.5 the sum is -10.3, so the camera rises to -9.3. The
    // chain stops at the first match, so one step corrects one axis at most.
    if (pos.y + dB < MinY) {
        pos.y -= dB;
        transform()->SetPosition(pos);
    } else if (pos.y + dT > MaxY) {
        pos.y -= dT;
        transform()->SetPosition(pos);
    } else if (TargetSize < CenterSize && pos.x + dR < MinX) {
        pos.x -= dR;
        transform()->SetPosition(pos);
    } else if (pos.x + dL > MaxX) {
        pos.x -= dL;
        transform()->SetPosition(pos);
    }
}

// A held pan key keeps the wheel from panning, even when Typing() stops the key itself. Each key
// move is PanStep times the clamped lerp: 2 and 0.5 give 1 unit a frame.
void CameraController::PanByKeysAndWheel(Vector3& pos) {
    const float lerp = Mathf::Clamp01(PanLerp);
    const engine::Ref<KeyBindings> keys = KeyBindings::Instance();
    const bool left = keys && KeyBindings::IsHeld(keys->PanLeft);
    const bool right = keys && KeyBindings::IsHeld(keys->PanRight);
    const bool up = keys && KeyBindings::IsHeld(keys->PanUp);
    const bool down = keys && KeyBindings::IsHeld(keys->PanDown);
    if (left || right || up || down) {
        if (Typing()) return;
        // One direction a frame: left, right, down, up.
        if (left) {
            pos.x += ((pos.x - PanStep) - pos.x) * lerp;
        } else if (right) {
            pos.x += ((pos.x + PanStep) - pos.x) * lerp;
        } else if (down) {
            pos.y += ((pos.y - PanStep) - pos.y) * lerp;
        } else {
            pos.y += ((pos.y + PanStep) - pos.y) * lerp;
        }
        return;
    }
    // A positive wheel moves the view up, or left with Shift. Ctrl without Shift pans nothing,
    // which leaves the wheel to DesktopZoom.
    const float wheel = ScrollY();
    if (ShiftHeld()) {
        if (wheel != 0.0f && !IsPointerOverUi()) pos.x += ((pos.x - wheel * PanStep) - pos.x) * lerp;
    } else if (!CtrlHeld()) {
        if (wheel != 0.0f && !IsPointerOverUi()) pos.y += ((pos.y + wheel * PanStep) - pos.y) * lerp;
    }
}

void CameraController::ScaleOverlay() {
    engine::Camera* main = engine::Camera::main();
    if (!ScaledOverlay || !main) return;
    // Size 10 gives scale 1 and size 20 gives 2, so the overlay keeps its size on screen. This
    // needs the size after zooming.
    const float s = main->orthographicSize();
    ScaledOverlay->SetLocalScale({s / 10.0f, s / 10.0f, 1.0f});
}

Vector3 CameraController::WorldUnder(Vector2 screenPosition) {
    engine::Camera* main = engine::Camera::main();
    if (!main) return {};
    return main->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
}

// Brings the grabbed world point back under the pointer: anchor 5 with the pointer now over 7
// moves the camera by -2. Without a main camera WorldUnder gives zero and the whole anchor would
// be added, hence the check.
void CameraController::GrabPanWith(Vector2 screenPosition, Vector3& pos) const {
    if (!engine::Camera::main()) return;
    pos += DragAnchor - WorldUnder(screenPosition);
}

void CameraController::ShowMoveMode(bool on) {
    if (!MoveModeButton) return;
    engine::Graphic* graphic = MoveModeButton->image();
    if (!graphic) graphic = MoveModeButton->GetComponent<engine::Image>();
    if (!graphic) return;
    graphic->SetColor(on ? MoveModeButton->colors().pressedColor : engine::Color(1, 1, 1, 1));
}

void CameraController::GrabPans(Vector3& pos) {
    const bool mobile = EditorPointer::IsMobilePlatform();
    const Vector3 mouse3 = LegacyInput::MousePosition();
    const Vector2 mouse{mouse3.x, mouse3.y};
    // Move mode is the head-up display's claim of the pointer for the camera.
    const bool moveMode = EditorTools::PointerHeldBy(EditorTools::PointerUser::Camera);
    if (!moveMode) {
        PanTouchId = -1;
        const bool spaceHeld = LegacyInput::GetKey(KeyCode::Space);
        if (LegacyInput::GetKeyDown(KeyCode::Space)) DragAnchor = WorldUnder(mouse);
        if (spaceHeld) {
            if (EditorPointer::CountActiveTouches() >= 1) {
                GrabPanWith(LegacyInput::GetTouch(0).Position, pos);
            } else if (!mobile) {
                GrabPanWith(mouse, pos);
            }
        }
        // Space and the middle button share DragAnchor, so Space wins and a middle press during it
        // must not replace the anchor.
        if (MiddlePressed() && !spaceHeld) {
            MiddleDragged = false;
            MiddlePressPosition = mouse;
            DragAnchor = WorldUnder(mouse);
        }
        // Measured from the press: 6 pixels away does nothing yet, 7 pans. The anchor is the press
        // point, so the view catches up on those pixels at once.
        if (MiddleHeld() && !spaceHeld && Vector2::Distance(mouse, MiddlePressPosition) > kMiddleDragThreshold) {
            MiddleDragged = true;
            GrabPanWith(mouse, pos);
        }
        ShowMoveMode(false);
        return;
    }

    ShowMoveMode(true);
    if (!mobile) {
        PanTouchId = -1;
        bool touchBegan = false;
        const int n = LegacyInput::TouchCount();
        for (int i = 0; i < n && !touchBegan; ++i) touchBegan = LegacyInput::GetTouch(i).Phase == kPhaseBegan;
        Vector2 pointer;
        if (touchBegan || LegacyInput::GetMouseButtonDown(0)) {
            // Anchoring before the pan below makes the press frame itself move nothing.
            if (TryGetPointerPosition(pointer)) DragAnchor = WorldUnder(pointer);
        }
        if (EditorPointer::IsPointerHeld() && TryGetPointerPosition(pointer)) GrabPanWith(pointer, pos);
        return;
    }

    if (EditorPointer::CountActiveTouches() >= 2) {
        // PinchZoom moves the view now. Dropping the finger makes the one that remains anchor
        // afresh, so the view does not jump to the old anchor.
        PanTouchId = -1;
        return;
    }
    if (PanTouchId == -1) {
        LegacyTouch t;
        if (TryGetTouchOffUi(t)) {
            PanTouchId = t.FingerId;
            DragAnchor = WorldUnder(t.Position);
        }
    }
    LegacyTouch panning;
    if (TryGetTouchById(PanTouchId, panning)) {
        GrabPanWith(panning.Position, pos);
    } else {
        PanTouchId = -1;
    }
}

void CameraController::ClampAndApply(Vector3 pos, bool limitsGood) {
    if (limitsGood) {
        const float size = GetCurrentSize();
        // From CenterSize up, x stays at home and sideways pans have no effect, while y is clamped
        // at every size. The limits were measured before this frame's zoom.
        if (size < CenterSize) {
            pos.x = ClampLowFirst(pos.x, MinX, MaxX);
        } else {
            pos.x = HomePosition.x;
        }
        pos.y = ClampLowFirst(pos.y, MinY, MaxY);
    }
    // NaN can pass ClampLowFirst, since comparisons with it fail, and without good limits nothing
    // is clamped. The camera then stays where it is.
    if (!Finite(pos.x) || !Finite(pos.y) || !Finite(pos.z)) return;
    transform()->SetPosition(pos);
}

} // namespace mireholt
