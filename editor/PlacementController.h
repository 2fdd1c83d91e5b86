#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/AreaSelectionTool.h"
#include "editor/AreaShapeTool.h"
#include "editor/BoardGeometry.h"
#include "editor/CameraController.h"
#include "editor/ClipboardTool.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementChange.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/TextMargins.h"

namespace mireholt {

class GridPiece;
class UndoManager;
class PieceOwner;

// The editor's place tool and the end of every item choice. Each frame it turns the pointer into
// a board cell (BoardGeometry), shows a half-transparent preview of the current item
// there, tests the cell against the category's block mask and acts on the buttons: the primary
// button (or a single touch held 0.025 s) paints into free cells or, in erase mode, removes the
// category's pieces; the right button removes in either mode; a held button acts on every cell
// the pointer crossed since the last frame, and a press released in the same frame still counts; a middle release that did not pan
// picks the item under the pointer. Every placement and removal joins the undo manager's pending
// step, committed when the button is released, so one press is one undo step. It also keeps the
// coordinate and item labels. Its object is the parent of every placed piece. Main thread only.
class PlacementController : public engine::MonoBehaviour {
public:
    // --- fixed texts
    static constexpr std::string_view PreviewObjectName = "PlacementPreview";
    static constexpr std::string_view CoordinateSeparator = BoardGeometry::CoordinateSeparator;
    static constexpr std::string_view EraseModeLabelText = "Eraser";
    static constexpr std::string_view NoItemLabelText = "No item";
    static constexpr std::string_view ItemLabelPanelName = "ItemLabelPanel";
    static constexpr std::string_view ItemLabelObjectName = "ItemLabel";
    static const engine::Color LabelBackgroundColor;
    static const engine::TextMargins LabelTextMargin;

    // --- fields, in the order the scene knows them
    // The item the tool places; set by SetSelectedItem.
    engine::Ref<ItemDefinition> CurrentItem;
    // The primary button removes instead of placing.
    bool EraseMode = false;
    // The preview: made on demand at the scene root, destroyed while the tool is idle.
    engine::Ref<engine::GameObject> Ghost;
    engine::Ref<engine::SpriteRenderer> GhostRenderer;
    // Layer masks of the cells blocked for each category (scene settings); DetailMask also serves
    // every category value outside 0 to 4.
    int32_t FrontMask = 0;
    int32_t BackMask = 0;
    int32_t MiddleMask = 0;
    int32_t DetailMask = 0;
    int32_t OverlayMask = 0;
    // This frame's blocked test.
    bool IsBlocked = false;
    // The cell shown as 1 to 80 and 1 to 60 (required).
    engine::Ref<engine::TMP_Text> CoordinateLabel;
    // The current item's name; found or made beside the coordinate label when unset.
    engine::Ref<engine::TMP_Text> ItemLabel;
    engine::Ref<engine::RectTransform> ItemLabelBackground;
    engine::Ref<engine::Image> ItemLabelBackgroundImage;
    // Turns erase mode on (required; shown on Android and iPhone).
    engine::Ref<engine::Button> EraseButton;
    // The head-up display and the other tools of the scene. While any of them holds the pointer
    // (EditorTools) the tool is idle; they claim it themselves, so these are references only.
    engine::Ref<EditorHud> Hud;
    engine::Ref<ClipboardTool> Clipboard;
    engine::Ref<AreaShapeTool> ShapeTool;
    // Found at start when unset; may be missing.
    engine::Ref<AreaSelectionTool> AreaSelection;
    // Receives every placement and removal (required for placing and erasing).
    engine::Ref<UndoManager> Undo;
    // Its drag flag stops the eyedropper after a middle-button pan; may be missing.
    engine::Ref<CameraController> CameraControl;
    // Handed to every spawned piece; from the object named EditorNames::WorldSaveControllerObjectName
    // at start when unset; may be missing.
    engine::Ref<PieceOwner> Owner;
    // Changes of a primary (or touch) stroke wait in the undo manager's pending step.
    bool PendingPrimaryStep = false;
    // Changes of a right-button stroke wait in the pending step.
    bool PendingRightStep = false;
    // Two or more touches were seen; input waits until every touch has ended.
    bool MultiTouchActive = false;
    // The touch being timed, -1 for none, and when it was first seen (unscaled seconds).
    int HeldTouchId = -1;
    float HeldTouchStart = 0.0f;
    // The cell the stroke of each button reached last frame; none between strokes. A held stroke
    // acts on every cell of the line from there to this frame's cell.
    // A frame that did not reach the stroke (another tool, the interface, off the board) ends the line.
    std::optional<engine::Vector2Int> PrimaryStrokeCell;
    std::optional<engine::Vector2Int> RightStrokeCell;
    long long StrokeFrame = -1;
    // The primary button does nothing until it is next released (the press pasted a clipboard).
    bool PrimaryIgnoredUntilRelease = false;
    // What the item label showed at its last refresh.
    engine::Ref<ItemDefinition> LabelItem;
    bool LabelErase = false;
    std::string LabelText;

    // --- operations other components use
    // The current item; a live item also ends erase mode. The item label is refreshed at once.
    void SetSelectedItem(ItemDefinition* item);
    // Clones the item with its resolved sprite and spawns a piece of the clone at the position,
    // parented here and handed Owner. Records nothing.
    engine::GameObject* PlaceAt(ItemDefinition* item, engine::Vector3 position);
    // Destroys the first live piece of the position's cell with the item's name and category;
    // nothing when none matches. Records nothing.
    void RemoveAt(ItemDefinition* item, engine::Vector3 position);
    // What a placed piece of the item shows: a catalogue item's own sprite (even none); a custom
    // item's picture (its own bytes, else the layout's custom image of that name), else its
    // sprite, else the fallback sprite. None for an item that is not live.
    ItemDefinition::SpritePtr ResolveSprite(ItemDefinition* item);
    // Makes the primary button do nothing until it is released: the press belonged to another tool.
    void IgnorePrimaryUntilRelease() { PrimaryIgnoredUntilRelease = true; }
    // The cells of the line after `from` up to and including `to`, each a king's step from the
    // one before; only `to` without a `from`.
    static std::vector<engine::Vector2Int> StrokeCells(std::optional<engine::Vector2Int> from, engine::Vector2Int to);
    // Front, Back, Middle, Overlay → their masks; anything else → DetailMask.
    int32_t GetBlockMask(ItemCategory category) const;
    // Sizes the item label's box for a text without showing it.
    void FitItemLabel(const std::string& text);
    // The erase button's click: erase mode on, the button made non-interactable.
    void OnEraseButton();

    // --- the steps and queries of the frame, each usable on its own
    static bool TryGetPointerPosition(engine::Vector2& screenPosition);
    static bool IsPointerOverUi();
    static int CountActiveTouches();
    // Two or more touches revert the stroke in progress and hold the tool until all have ended;
    // true when the frame stops here.
    bool HandleMultiTouch();
    // A single touch acts once it has been held 0.025 s; without a touch the frame goes on.
    bool TouchHeldLongEnough();
    void ResetTouchHold();
    bool IsCellBlocked(engine::Vector2 position, ItemCategory category);
    // What blocks the point's cell for the category, skipping objects destroyed this frame: the
    // piece on a layer of the category's block mask placed there last, else a ground cell when the
    // mask holds the ground layer. A point on a cell edge counts in the cell it rounds to (halves
    // to the even neighbour).
    bool TryGetBlockingHit(engine::Vector2 position, ItemCategory category, engine::GameObject*& hit);
    // The eyedropper's search: the piece of the point's cell with the highest pick priority (the
    // one placed last wins a tie); none when there is none.
    GridPiece* PickPieceAt(engine::Vector2 position);
    // The category's pick rank plus the piece's sorting order.
    static int GetPickPriority(GridPiece* piece);
    static int CategoryPickRank(ItemCategory category);
    // Whether an item of the category may erase a piece on the layer: never the ground's; otherwise
    // its own layer, and Front and Middle each other's.
    static bool EraseRuleAccepts(ItemCategory category, int layer);
    void RecordRemoval(engine::GameObject* pieceObject, bool primary);
    void RecordChanges(const std::vector<PlacementChange>& changes, bool primary);
    void CommitOnRelease();
    void CommitPendingStep();
    void RevertPendingStep();
    void UpdateItemLabel(bool force);
    void EnsureItemLabel();
    void StyleItemLabel();

    void Start() override;
    void Update() override;

    std::string TypeName() const override { return "PlacementController"; }

private:
    // Whether another tool or a panel of the head-up display holds the pointer (EditorTools).
    bool IsIdle() const;
    void StylePreview(const engine::Color& color);
    // What the erase steps do with a hit: false when the erase rule refuses (the frame stops).
    bool TryErase(engine::GameObject* target, bool primary);
    // One cell of a primary stroke: paint it when free, or erase in erase mode; false when the
    // erase rule refuses.
    bool StrokePrimary(ItemDefinition* item, engine::Vector2Int cell);
    std::string ItemLabelTextNow() const;
    void SizeItemLabelBox(const std::string& text);

    HeldItem currentHold_;
};

} // namespace mireholt
