/*
 * Draws a shape into a rectangle as preview tiles and turns it into placed pieces. SetCorners
 * stores the rectangle, BuildShape fills tiles_ and for some shapes Cells, and Apply places from
 * Cells if it has entries, otherwise from the tiles. Both lists only grow during a build, so the
 * old preview is cleared before each one. Cancel is the common way back to idle: Apply ends with
 * it, and Update calls it every frame while Active is off.
 */
#include "editor/AreaShapeTool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "editor/ClipboardTool.h"
#include "editor/EditorPointer.h"
#include "editor/EditorTools.h"
#include "editor/GridPiece.h"
#include "editor/GridPieceBatch.h"
#include "editor/PieceOwner.h"
#include "editor/PlacementController.h"
#include "editor/PlacementUtility.h"
#include "editor/ShapeGeometry.h"
#include "editor/ToolVisuals.h"
#include "editor/UndoManager.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

const Color kTileColor(1, 1, 1, 0.25f);

// Packs x into the high and y into the low 32 bits. The cast to uint32_t keeps a negative y from
// spreading its sign bits over x: (1, -1) becomes 0x00000001FFFFFFFF.
uint64_t CellKey(Vector2 c) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(engine::Mathf::RoundToInt(c.x))) << 32) |
           static_cast<uint32_t>(engine::Mathf::RoundToInt(c.y));
}

// Ignores case, so "True" passes; on other text the value is left untouched.
bool ParseBool(std::string_view text, bool& value) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (lower == "true") return value = true, true;
    if (lower == "false") return value = false, true;
    return false;
}

// The whole text has to be a number: "4x" fails, though value may already hold 4 by then. "-3"
// passes, so callers check the range themselves.
bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

void AreaShapeTool::Awake() {
    // The callback holds this, which is why OnDestroy withdraws the claim.
    EditorTools::Claim(this, EditorTools::PointerUser::Shapes, [this] { return Active; });
}

void AreaShapeTool::OnDestroy() { EditorTools::Withdraw(this); }

void AreaShapeTool::Start() {
    if (ToolButton) {
        ToolButton->onClick().AddListener([this] { TogglePanel(); });
        ToolColors = ToolButton->colors();
        ToolActiveColor = ToolColors.pressedColor;
        ToolNormalColor = ToolColors.normalColor;
    }
    FindLayoutParts();
    LayoutShapeButtons();
    if (Panel) {
        if (engine::Transform* apply = FindChildRecursive(Panel->transform(), ClipboardTool::ApplyButtonName))
            if (auto* b = apply->GetComponent<engine::Button>()) ApplyButton = b;
    }
    RefreshApplyButton();
}

void AreaShapeTool::Update() {
    if (!Active) {
        // A closed tool is reset each frame, so a box made by SetCorners alone lasts only until
        // the next Update. Active children put under this transform are destroyed here as well.
        Cancel();
        return;
    }
    ToolVisuals::TintButton(ToolButton.get(), ToolColors, ToolActiveColor);
    RefreshApplyButton();
}

void AreaShapeTool::RefreshApplyButton() {
    if (ApplyButton) ApplyButton->SetInteractable(Active && HasCornerA && HasCornerB);
}

void AreaShapeTool::TogglePanel() {
    // Switching off leaves the corners, box and tiles in place for the moment; the next Update
    // clears them through Cancel.
    Active = !Active;
    LayoutShapeButtons();
    if (Panel) Panel->SetActive(!Panel->activeSelf());
    RefreshApplyButton();
    if (ClipboardToolRef) ClipboardToolRef->Close();
    if (Active && HintLabel) HintLabel->SetText(std::string(ShapeHintText));
}

void AreaShapeTool::SetArea(Vector2 a, Vector2 b) {
    if (ClipboardToolRef) ClipboardToolRef->Close();
    Active = true;
    LayoutShapeButtons();
    if (Panel) Panel->SetActive(true);
    if (HintLabel) HintLabel->SetText(std::string(ShapeHintText));
    SetCorners(a, b);
    // Needs the corners set just above. A LastShape of 4 gives "4:false", which redraws shape 4 in
    // its current phase; zero or less falls back to shape 1.
    BuildShape(std::to_string(LastShape <= 0 ? 1 : LastShape) + std::string(ShapeAreaArgumentSuffix));
    RefreshApplyButton();
}

void AreaShapeTool::SetCorners(Vector2 a, Vector2 b) {
    ClearPreview();
    CornerA = a;
    HasCornerA = HasCornerB = true;
    CornerB = b;
    // The corners come in any order: (5, 2) and (1, 7) give Min (1, 2) and Max (5, 7). The shapes
    // are built from these two.
    Min = {engine::Mathf::Min(a.x, b.x), engine::Mathf::Min(a.y, b.y)};
    Max = {engine::Mathf::Max(a.x, b.x), engine::Mathf::Max(a.y, b.y)};
    UpdateSelectionBox();
}

void AreaShapeTool::UpdateSelectionBox() {
    if (!SelectionBox) SelectionBox = ToolVisuals::NewBox(transform(), ClipboardTool::SelectionBoxName, BoxSprite);
    ToolVisuals::FitBox(SelectionBox.get(), CornerA, CornerB);
}

void AreaShapeTool::ClearPreview() {
    // Must go along with the tiles: leftover cells would make Apply place the former shape.
    Cells.clear();
    DestroyRunTimeChildren(true);
}

void AreaShapeTool::DestroyRunTimeChildren(bool tilesOnly) {
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        // The selection box is made under this transform too; the name test spares it when only
        // the preview is rebuilt. Inactive children stay in both modes.
        if (tilesOnly && !go->name().starts_with(ShapeTileMarker)) continue;
        engine::Object::Destroy(go);
    }
    tiles_.clear();
}

std::vector<engine::GameObject*> AreaShapeTool::PreviewTiles() const {
    std::vector<engine::GameObject*> out;
    // A tile can still be referenced while its destruction is pending, and must not be placed from
    // then.
    for (const auto& t : tiles_)
        if (t && !engine::Object::IsDestroyPending(t.get())) out.push_back(t.get());
    return out;
}

// Shape, separator, flag. Shapes 3 to 8 flip their phase when chosen again with the flag; the
// tiles leave out the ground strip; shapes 2 and 9 to 16 keep their cells for Apply.
void AreaShapeTool::BuildShape(const std::string& argument) {
    const size_t at = argument.find(ShapeArgumentSeparator.front());
    if (at == std::string::npos) return;
    // In "4:true" the separator is at 1 and the flag text is "true". Anything after a second
    // separator is ignored.
    const std::string_view rest = std::string_view(argument).substr(at + 1);
    const std::string_view flagText = rest.substr(0, rest.find(ShapeArgumentSeparator.front()));
    int shape = 0;
    bool flag = false;
    if (!ParseInt(std::string_view(argument).substr(0, at), shape) || !ParseBool(flagText, flag)) return;
    ItemDefinition* item = Placement ? Placement->CurrentItem.get() : nullptr;
    if (HasCornerA && HasCornerB && shape >= 1 && shape <= ShapeGeometry::ShapeCount) {
        ClearPreview();
        // After shape 4, "4:true" flips the phase, while "5:true" or "4:false" draws with the
        // phase as it is.
        if (ShapeGeometry::IsPatterned(shape) && flag && shape == LastShape) Phase = !Phase;
        // Without a current item the old preview is gone and no tile is made, but the shape number
        // is still remembered below.
        if (item) {
            const bool keep = ShapeGeometry::KeepsCells(shape);
            std::unordered_set<uint64_t> kept;
            const std::string tileName = std::string(ShapeTileNamePrefix) + item->name();
            for (Vector2 cell : ShapeGeometry(Min, Max).Shape(shape, Phase)) {
                if (cell.y < MinCellY || cell.y > MaxCellY) continue;
                engine::GameObject* tile = engine::GameObject::New(tileName);
                tile->transform()->SetParent(transform(), false);
                tile->transform()->SetPosition(Vector3(cell.x, cell.y, 0.0f));
                auto* r = tile->AddComponent<engine::SpriteRenderer>();
                r->SetSprite(item->sprite());
                r->SetColor(kTileColor);
                r->SetSortingOrder(ToolVisuals::PreviewSortingOrder);
                tiles_.emplace_back(tile);
                // Shape 2 may list a cell twice here, the other kept shapes may not; Apply skips
                // repeated cells in either case.
                if (keep && (shape == 2 || kept.insert(CellKey(cell)).second)) Cells.push_back(cell);
            }
        }
    }
    // Set after the phase test above, which needs the previous number.
    LastShape = shape;
}

void AreaShapeTool::SelectShapeButton(engine::Button* button) {
    if (button) button->SetInteractable(false);
    for (const auto& b : ShapeButtons)
        if (b) b->SetInteractable(true);
}

// One undo step: each listed cell, once, gets a copy of the current item, replacing every piece
// of the cell on the item's block mask (pieces of the same shape included); the replaced pieces
// go after the spawns, each recorded once.
void AreaShapeTool::Apply() {
    if (!HasCornerA || !HasCornerB || !Placement) return;
    PlacementController& place = *Placement;
    ItemDefinition* item = place.CurrentItem.get();
    if (!item) return;
    const int layer = PlacementUtility::LayerForCategory(item->category());
    const int mask = place.GetBlockMask(item->category());
    std::vector<PlacementChange> changes;
    std::vector<std::pair<GridPiece*, PlacementChange>> replaced;
    // Replaced pieces stay on the board until every cell is placed, so a later query can return
    // the same piece again; this set keeps it from being recorded and destroyed twice.
    std::unordered_set<GridPiece*> seen;
    std::unordered_set<uint64_t> placedCells;
    std::vector<GridPiece*> scratch;
    auto placeCell = [&](Vector2 cell, const SpritePtr& sprite) {
        // The first listing of a cell wins and later ones are dropped.
        if (!placedCells.insert(CellKey(cell)).second) return;
        const Vector3 at(cell.x, cell.y, 0.0f);
        GridPiece::QueryCell(at, mask, &scratch);
        for (GridPiece* existing : scratch)
            if (existing->definition() && seen.insert(existing).second)
                replaced.emplace_back(existing,
                                      PlacementChange(PlacementUtility::SharedItemDefinition(existing->definition(), nullptr),
                                                      existing->transform()->position(), true, false));
        // Held until the change holds it: the piece may give it up at once for its uncovered look.
        const HeldItem clone = PlacementUtility::SharedItemDefinition(item, sprite);
        engine::GameObject* spawned =
            PlacementUtility::SpawnPlacedObject(place.transform(), at, clone.get(), place.Owner.get());
        spawned->SetLayer(layer);
        changes.emplace_back(clone.get(), spawned->transform()->position(), false, true);
    };
    {
        GridPieceBatch batch;
        if (!Cells.empty()) {
            for (Vector2 cell : Cells) placeCell(cell, item->sprite());
        } else {
            // Shapes without kept cells are placed from their tiles, each with its own sprite, or
            // the item's where the tile has none.
            for (engine::GameObject* tile : PreviewTiles()) {
                const Vector3 p = tile->transform()->position();
                auto* r = tile->GetComponent<engine::SpriteRenderer>();
                placeCell({p.x, p.y}, r && r->sprite() ? r->sprite() : item->sprite());
            }
        }
        // Three cells placed over two pieces give five changes: three placed, then two removed.
        for (auto& [existing, removal] : replaced) {
            engine::Object::Destroy(existing->gameObject());
            changes.push_back(std::move(removal));
        }
    }
    if (Undo) Undo->RecordBatch(changes);
    Cancel();
}

void AreaShapeTool::Cancel() {
    Active = false;
    ToolVisuals::TintButton(ToolButton.get(), ToolColors, ToolNormalColor);
    // Takes the box along with the tiles, so SelectionBox is dropped below and the next rectangle
    // makes a new one.
    DestroyRunTimeChildren(false);
    CornerA = CornerB = Min = Max = Vector2::zero();
    HasCornerA = HasCornerB = false;
    SelectionBox = nullptr;
    Cells.clear();
    for (const auto& b : ShapeButtons)
        if (b) b->SetInteractable(true);
    if (Panel) Panel->SetActive(false);
    // Comes after Active and the corner flags are cleared, so the Apply button turns
    // non-interactable.
    RefreshApplyButton();
    if (HintLabel && HintLabel->text() == ShapeHintText) HintLabel->SetText("");
}

void AreaShapeTool::FindLayoutParts() {
    if (!Panel) return;
    PanelRect = dynamic_cast<engine::RectTransform*>(Panel->transform());
    // Inactive children are searched too, since the panel may be closed at this point.
    ShapeGrid = Panel->GetComponentInChildren<engine::GridLayoutGroup>(true);
}

void AreaShapeTool::LayoutShapeButtons() {
    // Looks again while either part is missing. The grid is enough to go on; only the panel's
    // height needs PanelRect.
    if (!ShapeGrid || !PanelRect) FindLayoutParts();
    if (!ShapeGrid) return;
    const bool mobile = EditorPointer::IsMobilePlatform();
    ShapeGrid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    // The mobile layout has two rows with a gap and a panel twice as high; horizontal spacing and
    // width keep their values.
    ShapeGrid->SetConstraintCount(mobile ? 2 : 1);
    ShapeGrid->SetSpacing({ShapeGrid->spacing().x, mobile ? 8.0f : 0.0f});
    if (PanelRect) PanelRect->SetSizeDelta({PanelRect->sizeDelta().x, mobile ? 80.0f : 40.0f});
}

engine::Transform* AreaShapeTool::FindChildRecursive(engine::Transform* parent, std::string_view name) {
    return ClipboardTool::FindChildRecursive(parent, name);
}

} // namespace mireholt
