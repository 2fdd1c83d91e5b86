/*
 * Runs a rectangle selection over the board as a small state machine of Active, Dragging and
 * HasSelection. OnToggleButton opens the mode, Update then leads through BeginDrag, UpdateDrag and
 * EndDrag, and the action panel waits for a button. The shape, copy, cut and delete buttons go
 * through Act, which closes this tool before it passes the two corners on. Box, size label and
 * panel are brought up to date at each change of state, so a new transition has to refresh them
 * too.
 */
#include "editor/AreaSelectionTool.h"

#include <string>

#include "editor/AreaShapeTool.h"
#include "editor/BoardGeometry.h"
#include "editor/ClipboardTool.h"
#include "editor/EditorPointer.h"
#include "editor/EditorTools.h"
#include "editor/ToolVisuals.h"
#include "editor_ui/EditorHud.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/LayoutElement.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

constexpr int kPhaseBegan = 0;
constexpr int kMinX = BoardGeometry::MinX, kMaxX = BoardGeometry::MaxX;
constexpr int kMinY = BoardGeometry::MinY, kMaxY = BoardGeometry::MaxY;

bool WorldAt(Vector2 screen, Vector3& world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return true;
}

} // namespace

void AreaSelectionTool::Awake() {
    // The callback holds this, so OnDestroy has to withdraw the claim before the object is gone.
    EditorTools::Claim(this, EditorTools::PointerUser::Selection, [this] { return IsActive(); });
}

void AreaSelectionTool::OnDestroy() { EditorTools::Withdraw(this); }

void AreaSelectionTool::Start() {
    if (ToggleButton) {
        ToggleButton->onClick().AddListener([this] { OnToggleButton(); });
        // Read before the first RefreshToggleColors below, so that NormalColor is the button's own
        // colour and not a tint.
        ToggleColors = ToggleButton->colors();
        ActiveColor = ToggleColors.pressedColor;
        NormalColor = ToggleColors.normalColor;
    }
    if (ShapeButton) ShapeButton->onClick().AddListener([this] { OnShapeButton(); });
    if (CopyButton) CopyButton->onClick().AddListener([this] { OnCopyButton(); });
    if (CutButton) CutButton->onClick().AddListener([this] { OnCutButton(); });
    if (DeleteButton) DeleteButton->onClick().AddListener([this] { OnDeleteButton(); });
    if (CancelButton) CancelButton->onClick().AddListener([this] { Close(); });
    SetupSizeLabel();
    SetActionPanelVisible(false);
    RefreshToggleColors();
    UpdateSizeLabel();
}

void AreaSelectionTool::SetupSizeLabel() {
    if (!SizeLabel) return;
    SizeLabel->SetRaycastTarget(false);
    SizeLabel->SetText("");
    // PlaceSizeLabel moves this parent rather than the label, and falls back to the label itself
    // when there is no parent.
    SizeLabelAnchor = SizeLabel->transform()->parent();
    // The label is placed by hand each frame: no layout group may move it.
    if (auto* element = SizeLabel->GetComponent<engine::LayoutElement>()) element->SetIgnoreLayout(true);
    SizeLabel->gameObject()->SetActive(false);
}

// One frame of the mode: a head-up display panel cancels a drag; a new press on a board cell
// outside the interface begins one; a drag follows its pointer, clamped to the board, and ends on
// release with the action panel shown. The size label follows the camera every frame.
void AreaSelectionTool::Update() {
    if (!Active) return;
    if (Hud && (Hud->MoveMode || Hud->StatisticsOpen || Hud->PauseMenuOpen)) {
        // Runs every frame while such a panel is open and also drops a finished rectangle that
        // waits for an action; the mode itself stays on.
        CancelDrag();
        return;
    }
    if (!Dragging) {
        bool touchBegan = false;
        const int n = LegacyInput::TouchCount();
        for (int i = 0; i < n; ++i)
            if (LegacyInput::GetTouch(i).Phase == kPhaseBegan) touchBegan = true;
        if (touchBegan || LegacyInput::GetMouseButtonDown(0)) {
            Vector2 p;
            // Without the interface test a press on an action button would begin a new drag and
            // clear HasSelection before the button could act on it.
            if (TryGetPointerPosition(p) && !EditorPointer::IsScreenPointOverUi(p)) {
                Vector2Int cell;
                if (TryGetCellAt(p, cell)) BeginDrag(cell, p);
            }
        }
    }
    // Tested again rather than as an else branch, so a drag begun above is followed, and may even
    // end, in the same frame. The update comes before the release test so that the final pointer
    // position still counts.
    if (Dragging) {
        Vector2 p;
        if (TryGetDragPointer(p)) UpdateDrag(ClampedCellAt(p));
        if (IsDragReleased()) EndDrag();
    }
    if (Dragging || HasSelection) PlaceSizeLabel();
}

void AreaSelectionTool::BeginDrag(Vector2Int cell, Vector2 screenPosition) {
    Dragging = true;
    DragByTouch = LegacyInput::TouchCount() > 0;
    TouchId = DragByTouch ? LegacyInput::GetTouch(0).FingerId : -1;
    // Gives TryGetDragPointer a position to report even if the touch is gone before it is first
    // looked up.
    LastTouchPosition = screenPosition;
    // Both corners start on the pressed cell, so a press without movement selects 1 x 1.
    CornerA = CornerB = Vector2(static_cast<float>(cell.x), static_cast<float>(cell.y));
    HasSelection = false;
    SetActionPanelVisible(false);
    EnsureBox();
    UpdateBox();
    UpdateSizeLabel();
}

void AreaSelectionTool::UpdateDrag(Vector2Int cell) {
    // Only this corner moves. It may end up left of or below CornerA, so code that needs an
    // ordered rectangle takes the minimum and maximum itself.
    CornerB = Vector2(static_cast<float>(cell.x), static_cast<float>(cell.y));
    EnsureBox();
    UpdateBox();
    UpdateSizeLabel();
}

// The box and both corners are kept: the rectangle stays visible and is what the action buttons
// use.
void AreaSelectionTool::EndDrag() {
    Dragging = DragByTouch = false;
    TouchId = -1;
    HasSelection = true;
    SetActionPanelVisible(true);
    UpdateSizeLabel();
}

void AreaSelectionTool::CancelDrag() {
    Dragging = DragByTouch = false;
    TouchId = -1;
    HasSelection = false;
    SetActionPanelVisible(false);
    DestroyBox();
    UpdateSizeLabel();
}

bool AreaSelectionTool::TryGetDragPointer(Vector2& position) {
    if (DragByTouch) {
        Vector2 p;
        // A lifted finger is no longer found, so the last position seen stands in and the
        // rectangle keeps its final corner.
        if (TryGetTouchById(TouchId, p)) LastTouchPosition = p;
        position = LastTouchPosition;
        return true;
    }
    return TryGetPointerPosition(position);
}

bool AreaSelectionTool::TryGetTouchById(int id, Vector2& position) {
    const int n = LegacyInput::TouchCount();
    for (int i = 0; i < n; ++i) {
        const LegacyTouch t = LegacyInput::GetTouch(i);
        if (t.FingerId == id) {
            position = t.Position;
            return true;
        }
    }
    return false;
}

bool AreaSelectionTool::IsDragReleased() const {
    if (DragByTouch) {
        Vector2 unused;
        // A touch drag ends when its finger id is no longer listed; the touch's phase is not
        // looked at.
        return !TryGetTouchById(TouchId, unused);
    }
    return LegacyInput::GetMouseButtonUp(0);
}

bool AreaSelectionTool::TryGetPointerPosition(Vector2& position) { return EditorPointer::TryGetPointerPosition(position); }

bool AreaSelectionTool::IsPointerOverUi() { return EditorPointer::IsPointerOverUi(); }

bool AreaSelectionTool::TryGetCellAt(Vector2 screenPosition, Vector2Int& cell) {
    cell = {0, 0};
    Vector3 world;
    if (!WorldAt(screenPosition, world)) return false;
    // Cells are centred on whole coordinates: a world x of 3.6 belongs to cell 4.
    const Vector2Int c(engine::Mathf::RoundToInt(world.x), engine::Mathf::RoundToInt(world.y));
    if (!BoardGeometry::Contains(c)) return false;
    cell = c;
    return true;
}

// Used while dragging, where the pointer may leave the board and the corner should stop at the
// edge cell. TryGetCellAt refuses such points, so a drag can't begin there.
Vector2Int AreaSelectionTool::ClampedCellAt(Vector2 screenPosition) {
    Vector3 world;
    if (!WorldAt(screenPosition, world)) return {0, 0};
    return {engine::Mathf::Clamp(engine::Mathf::RoundToInt(world.x), kMinX, kMaxX),
            engine::Mathf::Clamp(engine::Mathf::RoundToInt(world.y), kMinY, kMaxY)};
}

bool AreaSelectionTool::CanAct() const { return HasSelection && ShapeTool && Clipboard; }

Vector2 AreaSelectionTool::SelectionSize() const {
    // Both end cells count, hence the + 1: corners (2, 5) and (4, 5) give 3 x 1.
    return {engine::Mathf::Abs(CornerA.x - CornerB.x) + 1.0f, engine::Mathf::Abs(CornerA.y - CornerB.y) + 1.0f};
}

void AreaSelectionTool::SetActionPanelVisible(bool visible) {
    if (ActionPanel) ActionPanel->SetActive(visible);
}

bool AreaSelectionTool::IsActionPanelVisible() const { return ActionPanel && ActionPanel->activeSelf(); }

void AreaSelectionTool::EnsureBox() {
    if (!Box) Box = ToolVisuals::NewBox(transform(), SelectionBoxObjectName, BoxSprite);
}

void AreaSelectionTool::UpdateBox() {
    ToolVisuals::FitBox(Box.get(), CornerA, CornerB);
}

void AreaSelectionTool::DestroyBox() {
    if (Box) engine::Object::Destroy(Box.get());
    // Cleared at once so that the next EnsureBox makes a new box instead of keeping the destroyed
    // one.
    Box = nullptr;
}

void AreaSelectionTool::UpdateSizeLabel() {
    if (!SizeLabel) return;
    if (!Dragging && !HasSelection) {
        SizeLabel->SetText("");
        SizeLabel->gameObject()->SetActive(false);
        return;
    }
    const Vector2 size = SelectionSize();
    SizeLabel->SetText(std::to_string(engine::Mathf::RoundToInt(size.x)) + std::string(SizeSeparator) +
                       std::to_string(engine::Mathf::RoundToInt(size.y)));
    SizeLabel->gameObject()->SetActive(true);
    PlaceSizeLabel();
}

void AreaSelectionTool::PlaceSizeLabel() {
    if (!SizeLabel) return;
    // Corners (2, 5) and (4, 3) put the label at x = 3 and y = 5 + 1.15 = 6.15, whichever of them
    // was dragged first.
    const float x = (engine::Mathf::Max(CornerA.x, CornerB.x) + engine::Mathf::Min(CornerA.x, CornerB.x)) * 0.5f;
    const float y = engine::Mathf::Max(CornerA.y, CornerB.y) + LabelHeightAboveTop;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(Vector3(x, y, 0.0f));
    engine::Transform* target = SizeLabelAnchor ? SizeLabelAnchor.get() : SizeLabel->transform();
    target->SetPosition(Vector3(screen.x, screen.y, 0.0f));
}

void AreaSelectionTool::RefreshToggleColors() {
    if (!ToggleButton) return;
    ToolVisuals::TintButton(ToggleButton.get(), ToggleColors, Active ? ActiveColor : NormalColor);
}

void AreaSelectionTool::OnToggleButton() {
    if (Active) {
        Close();
        return;
    }
    Active = true;
    HasSelection = false;
    SetActionPanelVisible(false);
    DestroyBox();
    RefreshToggleColors();
    UpdateSizeLabel();
    // The other tools are closed before the hint is written, so this mode's text is the last one
    // set.
    if (ShapeTool) ShapeTool->Cancel();
    if (Clipboard) Clipboard->Close();
    if (HintLabel) HintLabel->SetText(std::string(SelectionHintText));
}

// May be called when the mode is already off, since the steps just set the idle state again.
// Unlike CancelDrag it also turns the mode off and restores the button colour.
void AreaSelectionTool::Close() {
    Active = Dragging = DragByTouch = false;
    TouchId = -1;
    HasSelection = false;
    SetActionPanelVisible(false);
    DestroyBox();
    RefreshToggleColors();
    UpdateSizeLabel();
    if (HintLabel && HintLabel->text() == SelectionHintText) HintLabel->SetText("");
}

template <class Action> void AreaSelectionTool::Act(Action action) {
    // CanAct asks for both tools even though an action uses one, so the callbacks below can use
    // ShapeTool or Clipboard without a test of their own.
    if (!CanAct()) return;
    const Vector2 a = CornerA, b = CornerB;
    // Closing first makes IsActive false, so this tool no longer claims the pointer when the next
    // one opens.
    Close();
    action(a, b);
}

void AreaSelectionTool::OnShapeButton() {
    Act([this](Vector2 a, Vector2 b) { ShapeTool->SetArea(a, b); });
}
void AreaSelectionTool::OnCopyButton() {
    Act([this](Vector2 a, Vector2 b) { Clipboard->BeginCopy(a, b); });
}
void AreaSelectionTool::OnCutButton() {
    Act([this](Vector2 a, Vector2 b) { Clipboard->BeginCut(a, b); });
}
void AreaSelectionTool::OnDeleteButton() {
    Act([this](Vector2 a, Vector2 b) { Clipboard->BeginDelete(a, b); });
}

} // namespace mireholt
