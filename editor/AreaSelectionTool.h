#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

class AreaShapeTool;
class ClipboardTool;
class EditorHud;

// The editor's rectangle selection: with its mode on, a drag over the board marks a rectangle of
// cells (a translucent box with its width and height above it), and the action panel hands the
// two corner cells, as dragged, to the shape tool or to copy, cut or delete. Choosing an action
// turns the mode off. The head-up display's move mode, statistics and pause menu cancel a drag.
// While IsActive, the place tool neither places, erases nor shows its preview. Main thread only.
class AreaSelectionTool : public engine::MonoBehaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    static constexpr std::string_view SelectionHintText = "Drag over the board to select an area";
    // Between width and height; the statistics' separator of name and count too.
    static constexpr std::string_view SizeSeparator = " x ";
    static constexpr std::string_view SelectionBoxObjectName = "SelectionBox";
    static constexpr float LabelHeightAboveTop = 1.15f;

    // --- fields, in the order the scene knows them (scene references optional)
    engine::Ref<EditorHud> Hud;
    engine::Ref<AreaShapeTool> ShapeTool;
    engine::Ref<ClipboardTool> Clipboard;
    engine::Ref<engine::TMP_Text> HintLabel;
    SpritePtr BoxSprite;
    engine::Ref<engine::TMP_Text> SizeLabel;
    engine::Ref<engine::Button> ToggleButton;
    // The panel of the five action buttons.
    engine::Ref<engine::GameObject> ActionPanel;
    engine::Ref<engine::Button> ShapeButton;
    engine::Ref<engine::Button> CopyButton;
    engine::Ref<engine::Button> CutButton;
    engine::Ref<engine::Button> DeleteButton;
    engine::Ref<engine::Button> CancelButton;
    // The selection mode is on; false at start.
    bool Active = false;
    // A rectangle is being dragged.
    bool Dragging = false;
    bool DragByTouch = false;
    int TouchId = -1;
    engine::Vector2 LastTouchPosition;
    // A finished rectangle waits for an action.
    bool HasSelection = false;
    // The cell where the drag began and the cell under the pointer, clamped to the board.
    engine::Vector2 CornerA;
    engine::Vector2 CornerB;
    engine::Ref<engine::GameObject> Box;
    engine::Ref<engine::Transform> SizeLabelAnchor;
    engine::ColorBlock ToggleColors;
    engine::Color ActiveColor;
    engine::Color NormalColor;

    // Active or Dragging, or else ActionPanel is live and active in the hierarchy.
    bool IsActive() const { return Active || Dragging || (ActionPanel && ActionPanel->activeInHierarchy()); }

    void OnToggleButton();
    // Mode off, drag and selection dropped; a hint another tool set meanwhile stays.
    void Close();
    void OnShapeButton();
    void OnCopyButton();
    void OnCutButton();
    void OnDeleteButton();

    // --- steps and queries
    void BeginDrag(engine::Vector2Int cell, engine::Vector2 screenPosition);
    void UpdateDrag(engine::Vector2Int cell);
    void EndDrag();
    void CancelDrag();
    // A selection waits and both tools exist.
    bool CanAct() const;
    // (|ax - bx| + 1, |ay - by| + 1).
    engine::Vector2 SelectionSize() const;
    void SetActionPanelVisible(bool visible);
    bool IsActionPanelVisible() const;
    void EnsureBox();
    void UpdateBox();
    void DestroyBox();
    void UpdateSizeLabel();
    // Puts the label centred over the rectangle, 1.15 above its top cell's centre, in screen space.
    void PlaceSizeLabel();
    void SetupSizeLabel();
    void RefreshToggleColors();
    // The rounded cell of a screen point; false (and (0, 0)) off the board or without a camera.
    static bool TryGetCellAt(engine::Vector2 screenPosition, engine::Vector2Int& cell);
    // The rounded cell clamped to the board.
    static engine::Vector2Int ClampedCellAt(engine::Vector2 screenPosition);
    static bool IsPointerOverUi();
    static bool TryGetPointerPosition(engine::Vector2& position);
    bool TryGetDragPointer(engine::Vector2& position);
    static bool TryGetTouchById(int id, engine::Vector2& position);
    bool IsDragReleased() const;

    // Claims the pointer with EditorTools while the tool is open, until the tool goes.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "AreaSelectionTool"; }

private:
    // Takes the corners, closes, then hands them on.
    template <class Action> void Act(Action action);
};

} // namespace mireholt
