#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/BoardPattern.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementChange.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/Toggle.h"

namespace mireholt {

class AreaShapeTool;
class GridPiece;
class PlacementController;
class UndoManager;
class PieceOwner;

// The operations of the clipboard tool. Copy, Cut and Delete last only while Apply runs; Paste
// lasts until the paste is placed or the tool closes.
enum class ClipboardMode { None = 0, Copy = 1, Cut = 2, Delete = 3, Paste = 4 };

// The editor's copy, cut, delete and paste tool, on a rectangle handed over by the rectangle
// selection. A copy or cut fills the clipboard with the records of the rectangle's pieces on the
// chosen layers and shows them as a translucent preview that follows the pointer on whole cells,
// tinted red where it would leave the paste rows; it can be mirrored and turned, and is placed
// with one click (or the apply button). Every paste, every delete, and a cut with its paste, is
// one undo step, recorded as the place tool's placed and removed changes. A cut's pieces wait in
// PendingCut until the paste; any other way out of the paste puts them back unrecorded. While
// Active, the place tool neither places, erases nor shows its preview. Main thread only.
class ClipboardTool : public engine::MonoBehaviour {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // --- fixed texts
    static constexpr std::string_view ApplyButtonName = "ApplyButton";
    static constexpr std::string_view MirrorHorizontalButtonName = "MirrorHorizontalButton";
    static constexpr std::string_view MirrorVerticalButtonName = "MirrorVerticalButton";
    static constexpr std::string_view RotateClockwiseButtonName = "RotateClockwiseButton";
    static constexpr std::string_view RotateCounterClockwiseButtonName = "RotateCounterClockwiseButton";
    static constexpr std::string_view MirrorHorizontalIconPath = "Sprites/Editor/MirrorHorizontal";
    static constexpr std::string_view MirrorVerticalIconPath = "Sprites/Editor/MirrorVertical";
    static constexpr std::string_view RotateClockwiseIconPath = "Sprites/Editor/RotateClockwise";
    static constexpr std::string_view RotateCounterClockwiseIconPath = "Sprites/Editor/RotateCounterClockwise";
    static constexpr std::string_view SelectionBoxName = "ClipboardSelection";
    static constexpr std::string_view PreviewFrameName = "PasteFrame";
    static constexpr std::string_view CopyLabel = "Copy";
    static constexpr std::string_view CutLabel = "Cut";
    static constexpr std::string_view CutAlternateLabel = "Move";
    static constexpr std::string_view DeleteLabel = "Delete";
    static constexpr std::string_view CopyPrefix = "Copied ";
    static constexpr std::string_view CutPrefix = "Cut ";
    static constexpr std::string_view DeletePrefix = "Deleted ";
    static constexpr std::string_view CountSuffix = " pieces";
    static constexpr std::string_view CopyFailedText = "Nothing to copy on the chosen layers";
    static constexpr std::string_view CutFailedText = "Nothing to cut on the chosen layers";
    static constexpr std::string_view DeleteFailedText = "Nothing to delete on the chosen layers";
    static constexpr std::string_view PasteFailedText = "Cannot paste here: part of it is off the board or on the ground";
    static constexpr float StatusSeconds = 2.0f;
    static const engine::Color ErrorColor;
    static const engine::Color SuccessColor;

    // --- fields, in the order the scene knows them
    // The tool is open (copying, cutting, deleting or pasting); false at start.
    bool Active = false;
    // True for copy and delete, false for a cut, whose removals wait in PendingCut.
    bool KeepSource = true;
    // Parent and owner of spawned pieces, block masks, PlaceAt (required).
    engine::Ref<PlacementController> Placement;
    // Found by name at start when unset; supplies the layout's custom pictures.
    engine::Ref<PieceOwner> SaveController;  // the layout's keeper
    ClipboardMode Mode = ClipboardMode::None;
    bool HasCornerA = false;
    bool HasCornerB = false;
    engine::Vector2 CornerA;
    engine::Vector2 CornerB;
    // Of the corners; in paste mode, of the records.
    engine::Vector2 Min;
    engine::Vector2 Max;
    engine::Ref<engine::GameObject> SelectionBox;
    // The selection box's and the preview frame's sprite.
    SpritePtr BoxSprite;
    engine::Ref<engine::Button> CutButton;
    engine::ColorBlock CutColors;
    engine::Color CutActiveColor;
    engine::Color CutNormalColor;
    engine::Ref<engine::Button> CopyButton;
    engine::ColorBlock CopyColors;
    engine::Color CopyActiveColor;
    engine::Color CopyNormalColor;
    // Optional.
    engine::Ref<engine::Button> DeleteButton;
    engine::ColorBlock DeleteColors;
    engine::Color DeleteActiveColor;
    engine::Color DeleteNormalColor;
    // Found at start under Panel by ApplyButtonName; the scene wires it to Apply.
    engine::Ref<engine::Button> ApplyButton;
    // The paste controls (required).
    engine::Ref<engine::GameObject> Panel;
    // One per category in value order Front, Back, Middle, Detail, Overlay: which layers a copy,
    // cut or delete takes (required).
    std::array<engine::Ref<engine::Toggle>, 5> LayerToggles;
    // Parent of the paste preview, under this object (required).
    engine::Ref<engine::GameObject> PreviewRoot;
    engine::Ref<UndoManager> Undo;
    // The held records, with their bounds.
    BoardPattern Clipboard;
    // The item each record was copied from, record by record: its sprite and pictures follow the
    // record through mirrors and turns.
    std::vector<HeldItem> ClipboardSources;
    // Engine layers of the toggles that were on at the last collection, in collection order.
    std::vector<int> SelectedLayers;
    engine::Ref<AreaShapeTool> ShapeTool;
    engine::Ref<engine::TMP_Text> StatusText;
    // Removals of a cut not pasted yet.
    std::vector<PlacementChange> PendingCut;
    engine::Ref<engine::TMP_Text> ModeLabel;
    // The four mirror and turn buttons, wired at start.
    std::vector<engine::Ref<engine::Button>> TransformButtons;

    // --- entry points
    // Each begins the operation on the rectangle and runs it at once.
    void BeginCopy(engine::Vector2 a, engine::Vector2 b);
    void BeginCut(engine::Vector2 a, engine::Vector2 b);
    void BeginCutAlternate(engine::Vector2 a, engine::Vector2 b);
    void BeginDelete(engine::Vector2 a, engine::Vector2 b);
    // Runs the current mode; the apply button's action.
    void Apply();
    // Forwards to Close.
    void Cancel();
    // Ends the tool: a cut not pasted is put back without an undo record. The routine that
    // leaves the editor calls it before saving.
    void Close();
    // While pasting a cut: puts it back, closes and returns true; otherwise false, nothing changed.
    bool TryCancelPaste();
    void MirrorHorizontal();
    void MirrorVertical();
    void RotateClockwise();
    void RotateCounterClockwise();
    // Sets the corners, bounds and selection box without touching the mode.
    void SetRectangle(engine::Vector2 a, engine::Vector2 b);
    static int LayerFor(ItemCategory category);
    // A touch that began this frame, else the left mouse button pressed this frame.
    static bool IsNewPress();

    // --- steps
    void BeginMode(engine::Vector2 a, engine::Vector2 b, ClipboardMode mode, bool keepSource, std::string_view label);
    void CollectClipboard();
    // The record of the first live piece of the cell on the layer, as the layout would save it.
    static std::optional<PlacedObjectData> RecordAt(engine::Vector2Int cell, int layer);
    void PasteClipboard();
    void RestorePendingCut();
    void BuildPreview();
    // One frame of following the pointer; false without a pointer cell on the board (the
    // preview stays where it is).
    bool FollowPointer();
    bool CanPasteHere() const;
    void TintPreview();
    static bool IsInsideGrid(engine::Vector2 position) { return BoardPattern::IsInsideGrid(position); }
    bool CanTransform() const;
    void RefreshApplyButton();
    void ShowPasteControls();
    void UpdateSelectionBox();
    // Where the preview's pieces lie now, in clipboard order.
    std::vector<engine::Vector3> PreviewPositions() const;
    // The number of preview pieces.
    size_t PreviewCount() const { return preview_.size(); }
    // Shows a message and clears it after StatusSeconds; a newer message cancels the older clear.
    void ShowStatus(const std::string& text, const engine::Color* color);
    void WireTransformButton(std::string_view name, void (ClipboardTool::*action)());
    void StyleTransformButton(engine::Button* button, std::string_view name);
    static std::string_view IconPathFor(std::string_view name);
    static engine::Transform* FindChildRecursive(engine::Transform* parent, std::string_view name);

    // Claims the pointer with EditorTools while the tool is open, until the tool goes.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "ClipboardTool"; }

private:
    struct PreviewPiece {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Ref<GridPiece> piece;
        engine::Vector3 local;
    };
    void ApplyTransform(void (BoardPattern::*transform)());
    void HighlightRunningOperation();
    void RemoveCollected(std::vector<PlacementChange>& removed);
    engine::IEnumerator StatusResetRoutine();
    void DestroyRunTimeChildren();
    void SetTogglesVisible(bool visible);
    void SetTransformButtonsVisible(bool visible);

    std::vector<PreviewPiece> preview_;
    engine::Ref<engine::SpriteRenderer> frame_;
    engine::Vector3 tintedAt_;
    bool tinted_ = false;
    engine::Coroutine statusReset_;
};

} // namespace mireholt
