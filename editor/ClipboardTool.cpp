/*
 * Copies, cuts or deletes the pieces in a rectangle of the board and pastes copied or cut ones
 * from a preview that follows the pointer. A Begin call sets the mode and rectangle and runs Apply
 * at once, which collects records and then either finishes a deletion or builds the preview and
 * switches to paste mode. From there the frame update moves and tints the preview until a press or
 * the apply button pastes. A cut takes its pieces off the board immediately but holds the removals
 * in PendingCut, so they either join the paste's undo step or are put back by Close. Most ways out
 * of a mode end in Close, which resets the shared state.
 */
#include "editor/ClipboardTool.h"

#include <unordered_set>
#include <utility>

#include "editor/AreaShapeTool.h"
#include "editor/BoardGeometry.h"
#include "editor/EditorNames.h"
#include "editor/EditorPointer.h"
#include "editor/EditorTools.h"
#include "editor/GridPiece.h"
#include "editor/GridPieceBatch.h"
#include "editor/PieceOwner.h"
#include "editor/PlacementController.h"
#include "editor/PlacementUtility.h"
#include "editor/SpriteIdResolver.h"
#include "editor/ToolVisuals.h"
#include "editor/UndoManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/ScriptableObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "saves/CustomImageEntry.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kPhaseBegan = 0;
const Color kPreviewColor(1, 1, 1, 0.5f);
const Color kOutsideColor(1, 0.3f, 0.3f, 0.5f);
const Color kFrameColor(1, 1, 1, 0.25f);
const Color kOutsideFrameColor(1, 0.3f, 0.3f, 0.2f);
constexpr int kMinX = BoardGeometry::MinX, kMaxX = BoardGeometry::MaxX;
constexpr int kMinY = BoardGeometry::MinY, kMaxY = BoardGeometry::MaxY;

// The pressed colour serves as the highlight and the normal colour as the resting tint. A missing
// button leaves all three outputs as they were.
void CaptureColors(engine::Button* button, engine::ColorBlock& block, Color& active, Color& normal) {
    if (!button) return;
    block = button->colors();
    active = block.pressedColor;
    normal = block.normalColor;
}

} // namespace

const Color ClipboardTool::ErrorColor(1, 0, 0, 1);
const Color ClipboardTool::SuccessColor(1, 1, 1, 1);

// --- set-up

void ClipboardTool::Awake() {
    // The claim asks the callback whether the tool is active, so it follows Active without further
    // calls. The callback captures this object, which is why the claim is withdrawn on
    // destruction.
    EditorTools::Claim(this, EditorTools::PointerUser::Clipboard, [this] { return Active; });
}

void ClipboardTool::OnDestroy() { EditorTools::Withdraw(this); }

void ClipboardTool::Start() {
    // Looked up by name only when nothing was assigned beforehand.
    if (!SaveController) {
        if (engine::GameObject* go = engine::GameObject::Find(EditorNames::WorldSaveControllerObjectName))
            SaveController = go->GetComponent<PieceOwner>();
    }
    // The colours are captured before the tool tints anything; taken later, a highlight could be
    // stored as the normal colour.
    CaptureColors(CopyButton.get(), CopyColors, CopyActiveColor, CopyNormalColor);
    CaptureColors(CutButton.get(), CutColors, CutActiveColor, CutNormalColor);
    CaptureColors(DeleteButton.get(), DeleteColors, DeleteActiveColor, DeleteNormalColor);
    if (Panel) {
        if (engine::Transform* apply = FindChildRecursive(Panel->transform(), ApplyButtonName))
            if (auto* b = apply->GetComponent<engine::Button>()) ApplyButton = b;
    }
    WireTransformButton(MirrorHorizontalButtonName, &ClipboardTool::MirrorHorizontal);
    WireTransformButton(MirrorVerticalButtonName, &ClipboardTool::MirrorVertical);
    WireTransformButton(RotateClockwiseButtonName, &ClipboardTool::RotateClockwise);
    WireTransformButton(RotateCounterClockwiseButtonName, &ClipboardTool::RotateCounterClockwise);
    // The transform buttons are wired first, because hiding them goes through the list that the
    // wiring fills.
    SetTransformButtonsVisible(false);
    RefreshApplyButton();
}

void ClipboardTool::WireTransformButton(std::string_view name, void (ClipboardTool::*action)()) {
    if (!Panel) return;
    engine::Transform* found = FindChildRecursive(Panel->transform(), name);
    auto* button = found ? found->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // A fresh event drops whatever listeners the button had, so one click runs the transform once.
    button->SetOnClick(engine::Button::ButtonClickedEvent());
    button->onClick().AddListener([this, action] { (this->*action)(); });
    StyleTransformButton(button, name);
    // Only buttons that were found enter this list, and it is the list by which they are later
    // shown and hidden.
    TransformButtons.emplace_back(button);
}

// A button showing its icon hides its caption; without an icon the caption stays, so the button
// still says what it does.
void ClipboardTool::StyleTransformButton(engine::Button* button, std::string_view name) {
    auto* image = button->GetComponent<engine::Image>();
    if (!image) return;
    SpritePtr icon = engine::Resources::Load<engine::Sprite>(IconPathFor(name));
    if (icon) {
        image->SetSprite(icon);
        image->SetPreserveAspect(true);
    }
    // White leaves the sprite's own colours untinted.
    image->SetColor(Color(1, 1, 1, 1));
    if (!icon) return;
    // The search includes inactive children, so a caption that is hidden at this point is still
    // found.
    if (auto* label = button->GetComponentInChildren<engine::TMP_Text>(true)) label->gameObject()->SetActive(false);
}

std::string_view ClipboardTool::IconPathFor(std::string_view name) {
    if (name == MirrorHorizontalButtonName) return MirrorHorizontalIconPath;
    if (name == MirrorVerticalButtonName) return MirrorVerticalIconPath;
    if (name == RotateClockwiseButtonName) return RotateClockwiseIconPath;
    // Any name other than the three tested above gets this icon.
    return RotateCounterClockwiseIconPath;
}

// Depth-first search below the parent, which is not tested itself. A match deep in an early child
// wins over a direct child that comes later; without a parent or a match the result is null.
engine::Transform* ClipboardTool::FindChildRecursive(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children()) {
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

// --- entry points

void ClipboardTool::BeginCopy(Vector2 a, Vector2 b) {
    BeginMode(a, b, ClipboardMode::Copy, true, CopyLabel);
    Apply();
}

void ClipboardTool::BeginCut(Vector2 a, Vector2 b) {
    BeginMode(a, b, ClipboardMode::Cut, false, CutLabel);
    Apply();
}

void ClipboardTool::BeginCutAlternate(Vector2 a, Vector2 b) {
    BeginMode(a, b, ClipboardMode::Cut, false, CutAlternateLabel);
    Apply();
}

void ClipboardTool::BeginDelete(Vector2 a, Vector2 b) {
    BeginMode(a, b, ClipboardMode::Delete, true, DeleteLabel);
    PendingCut.clear();
    Apply();
}

void ClipboardTool::BeginMode(Vector2 a, Vector2 b, ClipboardMode mode, bool keepSource, std::string_view label) {
    // A running mode is closed before any field changes: Close reads the old Mode and KeepSource
    // to decide whether an unpasted cut goes back on the board, and it would wipe a rectangle set
    // earlier.
    if (Mode != ClipboardMode::None) Close();
    Mode = mode;
    KeepSource = keepSource;
    Active = true;
    // The shape tool gives up its own operation, so the two do not run side by side.
    if (ShapeTool) ShapeTool->Cancel();
    SetRectangle(a, b);
    if (Panel) Panel->SetActive(true);
    SetTransformButtonsVisible(false);
    if (ModeLabel) ModeLabel->SetText(std::string(label));
    RefreshApplyButton();
}

// The corners may come in any order. For (5, 2) and (1, 7), Min becomes (1, 2) and Max (5, 7),
// while CornerA and CornerB keep the points as given for the selection box.
void ClipboardTool::SetRectangle(Vector2 a, Vector2 b) {
    CornerA = a;
    HasCornerA = HasCornerB = true;
    CornerB = b;
    Min = {engine::Mathf::Min(a.x, b.x), engine::Mathf::Min(a.y, b.y)};
    Max = {engine::Mathf::Max(a.x, b.x), engine::Mathf::Max(a.y, b.y)};
    UpdateSelectionBox();
}

void ClipboardTool::UpdateSelectionBox() {
    // The box is made once and then refitted, until paste mode or Close removes it.
    if (!SelectionBox) SelectionBox = ToolVisuals::NewBox(transform(), SelectionBoxName, BoxSprite);
    ToolVisuals::FitBox(SelectionBox.get(), CornerA, CornerB);
}

int ClipboardTool::LayerFor(ItemCategory category) { return PlacementUtility::LayerForCategory(category); }

// True in the frame in which any touch begins or the primary mouse button goes down; a held press
// does not count.
bool ClipboardTool::IsNewPress() {
    const int n = LegacyInput::TouchCount();
    for (int i = 0; i < n; ++i)
        if (LegacyInput::GetTouch(i).Phase == kPhaseBegan) return true;
    return LegacyInput::GetMouseButtonDown(0);
}

// --- running a mode

std::optional<PlacedObjectData> ClipboardTool::RecordAt(engine::Vector2Int cell, int layer) {
    GridPiece* piece = nullptr;
    const Vector3 at(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f);
    if (!GridPiece::TryGetAt(at, 1 << layer, piece)) return std::nullopt;
    return PieceOwner::RecordOf(piece);
}

void ClipboardTool::CollectClipboard() {
    SelectedLayers.clear();
    // Toggles in value order Front, Back, Middle, Detail, Overlay; collected Front, Back, Middle,
    // Overlay, Detail.
    static constexpr int kToggleOfLayer[5] = {0, 1, 2, 4, 3};
    // Walks the layers in collection order and looks up each one's toggle: step 3 reads toggle 4
    // and step 4 reads toggle 3. A missing toggle counts as off.
    for (int i = 0; i < 5; ++i) {
        const engine::Toggle* t = LayerToggles[static_cast<size_t>(kToggleOfLayer[i])].get();
        if (t && t->isOn()) SelectedLayers.push_back(BoardPattern::CollectionLayers[i]);
    }
    Clipboard = BoardPattern::Collect(Min, Max, SelectedLayers, &ClipboardTool::RecordAt);
    // Sources run parallel to the records: entry i belongs to record i. A record whose piece or
    // definition is not found still gets a null entry, because skipping it would shift every later
    // index. This has to happen while the pieces are still on the board, so a cut collects before
    // it removes.
    ClipboardSources.clear();
    ClipboardSources.reserve(Clipboard.Records.size());
    for (const PlacedObjectData& r : Clipboard.Records) {
        GridPiece* piece = nullptr;
        const auto category = static_cast<ItemCategory>(r.Category);
        GridPiece::TryGetAt(Vector3(r.X, r.Y, 0.0f), 1 << LayerFor(category), piece);
        ClipboardSources.emplace_back(piece ? piece->definition() : nullptr);
    }
}

// The pieces of the collected records leave the board (at the end of the frame), each recorded.
void ClipboardTool::RemoveCollected(std::vector<PlacementChange>& removed) {
    GridPieceBatch batch;
    for (const PlacedObjectData& r : Clipboard.Records) {
        GridPiece* piece = nullptr;
        const Vector3 at(r.X, r.Y, 0.0f);
        // A record without a piece is skipped, so the removed list can be shorter than the record
        // list.
        if (!GridPiece::TryGetAt(at, 1 << LayerFor(static_cast<ItemCategory>(r.Category)), piece)) continue;
        // The item and position are noted before the piece is destroyed, so that undo or a
        // cancelled cut can rebuild it. The flags true, false mark a removal; a spawn is recorded
        // with false, true.
        removed.emplace_back(PlacementUtility::SharedItemDefinition(piece->definition(), nullptr),
                             piece->transform()->position(), true, false);
        engine::Object::Destroy(piece->gameObject());
    }
}

// Runs the current mode's step: a selection mode collects and acts on its rectangle, while paste
// mode pastes. When nothing was collected, the selection modes only show an error and stay as they
// are; the next frame update then closes the tool, and the message remains until its timer ends.
void ClipboardTool::Apply() {
    const bool corners = HasCornerA && HasCornerB;
    // Mode changes first, because the apply button's state depends on it.
    auto enterPaste = [this] {
        Mode = ClipboardMode::Paste;
        BuildPreview();
        RefreshApplyButton();
        ShowPasteControls();
    };
    switch (Mode) {
        case ClipboardMode::None: return;
        case ClipboardMode::Copy:
            if (!corners) return;
            CollectClipboard();
            if (Clipboard.empty()) return ShowStatus(std::string(CopyFailedText), &ErrorColor);
            ShowStatus(std::string(CopyPrefix) + std::to_string(Clipboard.Records.size()) + std::string(CountSuffix),
                       &SuccessColor);
            enterPaste();
            return;
        case ClipboardMode::Cut:
            if (!corners) return;
            CollectClipboard();
            if (Clipboard.empty()) return ShowStatus(std::string(CutFailedText), &ErrorColor);
            // The removals go to PendingCut and not to the undo manager. They become part of an
            // undo step only once the paste succeeds; closing earlier puts the pieces back
            // instead.
            PendingCut.clear();
            RemoveCollected(PendingCut);
            ShowStatus(std::string(CutPrefix) + std::to_string(Clipboard.Records.size()) + std::string(CountSuffix),
                       &SuccessColor);
            enterPaste();
            return;
        case ClipboardMode::Delete: {
            if (!corners) return;
            CollectClipboard();
            if (Clipboard.empty()) return ShowStatus(std::string(DeleteFailedText), &ErrorColor);
            std::vector<PlacementChange> removed;
            RemoveCollected(removed);
            if (removed.empty()) return ShowStatus(std::string(DeleteFailedText), &ErrorColor);
            // Counts the pieces removed, not the records collected, since the two can differ.
            ShowStatus(std::string(DeletePrefix) + std::to_string(removed.size()) + std::string(CountSuffix), &SuccessColor);
            // A deletion has no later step to wait for, so it is recorded at once as one batch.
            if (Undo) Undo->RecordBatch(removed);
            Close();
            return;
        }
        case ClipboardMode::Paste: PasteClipboard(); return;
    }
}

void ClipboardTool::ShowPasteControls() {
    // The layer toggles only matter while collecting, so they give way to the transform buttons
    // until Close swaps them back.
    SetTogglesVisible(false);
    if (SelectionBox) engine::Object::Destroy(SelectionBox.get());
    SelectionBox = nullptr;
    SetTransformButtonsVisible(true);
    RefreshApplyButton();
}

// The paste, one undo step: each preview piece becomes a piece of its item's copy, replacing every
// piece of its cell on its category's block mask (pieces pasted for earlier records count); the
// replaced pieces go after the spawns, each recorded once; after a cut, the cut's removals join.
void ClipboardTool::PasteClipboard() {
    // Everything is checked before the first spawn: one piece outside the grid refuses the whole
    // paste. The tool stays in paste mode, so the user can move the preview and try again.
    if (!CanPasteHere()) {
        ShowStatus(std::string(PasteFailedText), &ErrorColor);
        return;
    }
    if (!Placement) return;
    PlacementController& place = *Placement;
    std::vector<PlacementChange> changes;
    // Replaced pieces are held back from the change list, so that every spawn is recorded before
    // the removals.
    std::vector<std::pair<GridPiece*, PlacementChange>> replaced;
    std::unordered_set<GridPiece*> seen;
    std::vector<GridPiece*> scratch;
    // What the paste needs of each preview piece, read in one pass first: read between spawns,
    // each piece's handles and fields are cache misses one after another; read together, they
    // overlap. Spawning never touches the preview.
    struct Source {
        ItemDefinition* item;
        // Points into the preview object's own name, so the preview must outlive the spawn loop;
        // Close, which destroys it, comes last.
        const std::string* name;
        Vector3 position;
    };
    std::vector<Source> sources;
    sources.reserve(preview_.size());
    for (const PreviewPiece& p : preview_) {
        engine::GameObject* object = p.object.get();
        GridPiece* piece = p.piece.get();
        // Preview entries that are gone or inactive, or whose piece has no definition, are not
        // pasted.
        if (!object || !piece || !object->activeInHierarchy()) continue;
        if (ItemDefinition* item = piece->definition())
            sources.push_back({item, &object->name(), object->transform()->position()});
    }
    {
        GridPieceBatch batch;
        changes.reserve(sources.size());
        for (const Source& p : sources) {
            ItemDefinition* item = p.item;
            const Vector3 position = p.position;
            GridPiece::QueryCell(position, place.GetBlockMask(item->category()), &scratch);
            // Pieces are destroyed only after the loop, so the same piece can turn up for several
            // records; the set lets it through once. If records A and B share a cell and block
            // each other, A's new piece is found while B is handled. The changes then read: A
            // added, B added, A removed.
            for (GridPiece* existing : scratch)
                if (existing->definition() && seen.insert(existing).second)
                    replaced.emplace_back(existing,
                                          PlacementChange(PlacementUtility::SharedItemDefinition(existing->definition(), nullptr),
                                                          existing->transform()->position(), true, false));
            // Held until the change holds it: the piece may give it up at once for its other look.
            const HeldItem clone = item->SharedWith(*p.name, item->sprite());
            engine::GameObject* spawned =
                PlacementUtility::SpawnPlacedObject(place.transform(), position, clone.get(), place.Owner.get());
            // The layer follows the category, as it does in the preview and in the lookups that
            // later find the piece.
            spawned->SetLayer(PlacementUtility::LayerForCategory(clone->category()));
            changes.emplace_back(clone.get(), spawned->transform()->position(), false, true);
        }
        // Destroying waits until all spawns are done, as the query results and the set hold plain
        // pointers to these pieces.
        for (auto& [existing, removal] : replaced) {
            engine::Object::Destroy(existing->gameObject());
            changes.push_back(std::move(removal));
        }
    }
    // With the cut's removals in the same batch, a single undo takes back the pasted pieces and
    // restores the cut ones.
    if (!KeepSource)
        for (PlacementChange& c : PendingCut) changes.push_back(c);
    if (Undo) Undo->RecordBatch(changes);
    // Must be emptied before Close, which would otherwise put the cut pieces back beside their
    // pasted copies.
    PendingCut.clear();
    Close();
}

// Puts the cut pieces back in the reverse of the order in which they were removed. Entries without
// an item are skipped, and the list ends up empty either way, so a second call places nothing.
void ClipboardTool::RestorePendingCut() {
    if (Placement)
        for (auto it = PendingCut.rbegin(); it != PendingCut.rend(); ++it)
            if (it->item()) Placement->PlaceAt(it->item().get(), it->position());
    PendingCut.clear();
}

void ClipboardTool::Cancel() { Close(); }

// Returns the tool to idle from any state and may run repeatedly, as the idle frame update does.
// The pending cut is dealt with first, because the test needs the mode that is reset further down.
void ClipboardTool::Close() {
    if (Mode == ClipboardMode::Paste && !KeepSource && !PendingCut.empty()) RestorePendingCut();
    Active = false;
    ToolVisuals::TintButton(CopyButton.get(), CopyColors, CopyNormalColor);
    ToolVisuals::TintButton(CutButton.get(), CutColors, CutNormalColor);
    ToolVisuals::TintButton(DeleteButton.get(), DeleteColors, DeleteNormalColor);
    // This also destroys the selection box, so its reference is dropped below.
    DestroyRunTimeChildren();
    CornerA = CornerB = Min = Max = Vector2::zero();
    HasCornerA = HasCornerB = false;
    SelectionBox = nullptr;
    Mode = ClipboardMode::None;
    RefreshApplyButton();
    if (Panel) Panel->SetActive(false);
    SetTransformButtonsVisible(false);
    SetTogglesVisible(true);
    if (ModeLabel) {
        const std::string& t = ModeLabel->text();
        // Clears the label only while it shows one of this tool's own texts, so a text set by
        // something else survives the repeated closing of an idle tool.
        if (t == CopyLabel || t == CutLabel || t == CutAlternateLabel || t == DeleteLabel) ModeLabel->SetText("");
    }
}

// Cancels only a paste that follows a cut and still has pieces to return; otherwise it changes
// nothing and returns false. Restoring empties PendingCut, so the Close that follows does not
// restore a second time.
bool ClipboardTool::TryCancelPaste() {
    if (Mode != ClipboardMode::Paste || KeepSource || PendingCut.empty()) return false;
    RestorePendingCut();
    Close();
    return true;
}

// The selection box and the preview pieces: everything under this object but the preview root.
void ClipboardTool::DestroyRunTimeChildren() {
    for (engine::Transform* child : transform()->children()) {
        // The root itself is kept for the next preview; only its active children go.
        if (PreviewRoot && child == PreviewRoot->transform()) {
            for (engine::Transform* piece : child->children())
                if (piece->gameObject()->activeSelf()) engine::Object::Destroy(piece->gameObject());
            continue;
        }
        if (child->gameObject()->activeSelf()) engine::Object::Destroy(child->gameObject());
    }
    // The cached entries refer to the objects just destroyed, and clearing tinted_ makes the next
    // preview colour itself anew.
    preview_.clear();
    frame_ = nullptr;
    tinted_ = false;
}

void ClipboardTool::SetTogglesVisible(bool visible) {
    for (const auto& t : LayerToggles)
        if (t) t->gameObject()->SetActive(visible);
}

void ClipboardTool::SetTransformButtonsVisible(bool visible) {
    for (const auto& b : TransformButtons)
        if (b) b->gameObject()->SetActive(visible);
}

void ClipboardTool::RefreshApplyButton() {
    if (!ApplyButton) return;
    const bool selection = Mode == ClipboardMode::Copy || Mode == ClipboardMode::Cut || Mode == ClipboardMode::Delete;
    // Paste mode enables the button wherever the preview stands; an invalid spot is reported when
    // pasting is tried. The selection modes need both corners.
    ApplyButton->SetInteractable(Active && (Mode == ClipboardMode::Paste || (selection && HasCornerA && HasCornerB)));
}

// --- the frame

// One frame: keep the apply button true; while open, highlight the running operation's button;
// in paste mode follow the pointer (without a pointer cell on the board the frame ends there,
// clicks included); an idle tool closes (which leaves it unchanged); a new press pastes, except
// on touch platforms, where only the apply button does.
void ClipboardTool::Update() {
    RefreshApplyButton();
    if (Active) HighlightRunningOperation();
    if (Active && Mode == ClipboardMode::Paste) {
        // Without its root there is no preview to follow or paste, so the mode ends here.
        if (!PreviewRoot) {
            Mode = ClipboardMode::None;
            Active = false;
            if (Panel) Panel->SetActive(false);
            return;
        }
        // Over the user interface the preview keeps its last place, so reaching for a button does
        // not drag it along.
        if (!EditorPointer::IsPointerOverUi() && !FollowPointer()) return;
    }
    if (!Active || Mode != ClipboardMode::Paste) {
        Close();
        return;
    }
    if (EditorPointer::IsMobilePlatform()) return;
    // A press on the user interface belongs to the control under it and does not paste.
    if (IsNewPress() && !EditorPointer::IsPointerOverUi()) {
        // The press is the paste's: the place tool must not paint with it once this tool closes.
        if (Placement) Placement->IgnorePrimaryUntilRelease();
        PasteClipboard();
    }
}

void ClipboardTool::HighlightRunningOperation() {
    if (Mode == ClipboardMode::Delete && DeleteButton) {
        ToolVisuals::TintButton(DeleteButton.get(), DeleteColors, DeleteActiveColor);
    } else if (KeepSource) {
        // Paste mode no longer says where the records came from; KeepSource does, being true after
        // a copy and false after a cut.
        ToolVisuals::TintButton(CopyButton.get(), CopyColors, CopyActiveColor);
    } else {
        ToolVisuals::TintButton(CutButton.get(), CutColors, CutActiveColor);
    }
}

// --- the preview

void ClipboardTool::BuildPreview() {
    if (!PreviewRoot) return;
    // Rebuilding starts from an empty root, since a transform calls this while the old preview is
    // still shown.
    for (engine::Transform* child : PreviewRoot->transform()->children())
        if (child->gameObject()->activeSelf()) engine::Object::Destroy(child->gameObject());
    preview_.clear();
    frame_ = nullptr;
    tinted_ = false;
    Clipboard.RecomputeBounds();
    // A transform can change the pattern's extent, so the tool's own bounds follow it; the frame
    // and the pointer snapping use them.
    if (!Clipboard.empty()) {
        Min = Clipboard.Min;
        Max = Clipboard.Max;
    }
    const SaveData* layout = SaveController ? SaveController->Layout() : nullptr;
    engine::Transform* root = PreviewRoot->transform();
    preview_.reserve(Clipboard.Records.size());
    // Records come in runs of one item; a content sprite depends on the id and category alone,
    // so the run asks once (a custom image also depends on the name and is always asked).
    struct {
        const std::string* spriteId = nullptr;
        ItemCategory category{};
        SpritePtr sprite;
    } last;
    auto resolve = [&](const PlacedObjectData& r, ItemCategory category) {
        if (r.SpriteId.starts_with(EditorNames::CustomImagePrefix))
            return SpriteIdResolver::Resolve(r.Name, r.SpriteId, category, layout);
        if (!last.spriteId || *last.spriteId != r.SpriteId || last.category != category) {
            last.sprite = SpriteIdResolver::Resolve(r.Name, r.SpriteId, category, layout);
            // Keeps a pointer to the record's string instead of a copy; this holds because the
            // record list does not change during the loop.
            last.spriteId = &r.SpriteId;
            last.category = category;
        }
        return last.sprite;
    };
    for (size_t i = 0; i < Clipboard.Records.size(); ++i) {
        const PlacedObjectData& r = Clipboard.Records[i];
        const ItemDefinition* source = i < ClipboardSources.size() ? ClipboardSources[i].get() : nullptr;
        const auto category = static_cast<ItemCategory>(r.Category);
        SpritePtr sprite = resolve(r, category);
        // When the id resolves to no sprite, the source item's own sprite stands in.
        if (!sprite && source) sprite = source->sprite();

        // Made inactive and enabled only once its piece is switched off, so that the preview
        // never enters the cell map, the records or the dirty mark.
        engine::GameObject* go = engine::GameObject::New(r.Name);
        go->SetActive(false);
        go->transform()->SetParent(root, false);
        // The offset from the root is kept with the entry, so tinting and the grid check can add
        // it to the root position without asking each transform.
        const Vector3 local = Clipboard.LocalPosition(r);
        go->transform()->SetLocalPosition(local);
        go->SetLayer(PlacementUtility::LayerForCategory(category));
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetColor(kPreviewColor);
        renderer->SetSortingOrder(ToolVisuals::PreviewSortingOrder);
        ItemDefinition::Picture png, variant;
        // Pictures come from the source item when there is one; otherwise they are looked up among
        // the layout's custom images, and stay empty if none matches.
        if (source) {
            png = source->mainPng();
            variant = source->variantPng();
        } else if (const CustomImageEntry* entry = SpriteIdResolver::FindCustomImage(r.Name, r.SpriteId, layout)) {
            png = entry->Png;
            variant = entry->VariantPng;
        }
        // A piece copy: it goes with the preview piece, or lives on in the pieces pasted from it.
        ItemDefinition* item = ItemDefinition::SharedCopy(r.Name, sprite, category, r.Layer, png, variant);
        auto* piece = go->AddComponent<GridPiece>();
        piece->SetEnabled(false);
        piece->SetDefinition(item);
        go->SetActive(true);
        preview_.push_back({go, renderer, piece, local});
    }
    engine::GameObject* frame = engine::GameObject::New(std::string(PreviewFrameName));
    frame->transform()->SetParent(root, false);
    frame->transform()->SetLocalPosition(Vector3(0, 0, 0));
    // Min and Max are cell centres, so one is added to cover the outer halves: from 2 to 5 the
    // frame is 4 wide.
    frame->transform()->SetLocalScale(Vector3(Max.x - Min.x + 1.0f, Max.y - Min.y + 1.0f, 0.0f));
    auto* fr = frame->AddComponent<engine::SpriteRenderer>();
    fr->SetSprite(BoxSprite);
    fr->SetColor(kFrameColor);
    fr->SetSortingOrder(ToolVisuals::BoxSortingOrder);
    frame_ = fr;
    TintPreview();
}

// Moves the preview to the pointer and returns true. With no pointer, camera or root, or with the
// pointer's cell off the board, it returns false and leaves the preview where it was.
bool ClipboardTool::FollowPointer() {
    Vector2 screen;
    if (!EditorPointer::TryGetPointerPosition(screen)) return false;
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !PreviewRoot) return false;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // The rounded cell serves only the range check, so a point 0.4 beyond the last column's centre
    // still counts as on the board. Snapping below gets the unrounded position.
    const float rx = engine::Mathf::Round(world.x), ry = engine::Mathf::Round(world.y);
    if (rx < kMinX || rx > kMaxX || ry < kMinY || ry > kMaxY) return false;
    // Size in cells, both ends included: Min.x 2 and Max.x 5 give a width of 4.
    const int width = engine::Mathf::SaturatingToInt(Max.x - Min.x + 1.0f);
    const int height = engine::Mathf::SaturatingToInt(Max.y - Min.y + 1.0f);
    PreviewRoot->transform()->SetPosition(
        Vector3(BoardPattern::SnapCentre(world.x, width), BoardPattern::SnapCentre(world.y, height), 0.0f));
    TintPreview();
    return true;
}

std::vector<Vector3> ClipboardTool::PreviewPositions() const {
    std::vector<Vector3> out;
    if (!PreviewRoot) return out;
    const Vector3 root = PreviewRoot->transform()->position();
    out.reserve(preview_.size());
    for (const PreviewPiece& p : preview_) out.push_back(root + p.local);
    return out;
}

// Pieces keep their offsets from the root, so the tint only changes when the root moves.
void ClipboardTool::TintPreview() {
    if (!PreviewRoot) return;
    const Vector3 root = PreviewRoot->transform()->position();
    // Skips the work while the root stands still. BuildPreview clears tinted_, because its new
    // renderers need colouring even at the same position.
    if (tinted_ && root.x == tintedAt_.x && root.y == tintedAt_.y) return;
    bool allInside = true;
    for (const PreviewPiece& p : preview_) {
        // Each piece is judged alone, so only those outside turn red, while the frame turns red as
        // soon as one is outside.
        const bool inside = IsInsideGrid({root.x + p.local.x, root.y + p.local.y});
        allInside = allInside && inside;
        if (p.renderer) p.renderer->SetColor(inside ? kPreviewColor : kOutsideColor);
    }
    if (frame_) frame_->SetColor(allInside ? kFrameColor : kOutsideFrameColor);
    tinted_ = true;
    tintedAt_ = root;
}

// Applies the same grid test as the tint, so a preview with no red piece can be pasted. An empty
// preview passes.
bool ClipboardTool::CanPasteHere() const {
    if (!PreviewRoot) return false;
    const Vector3 root = PreviewRoot->transform()->position();
    for (const PreviewPiece& p : preview_)
        if (!IsInsideGrid({root.x + p.local.x, root.y + p.local.y})) return false;
    return true;
}

// --- transforms

bool ClipboardTool::CanTransform() const { return Mode == ClipboardMode::Paste && PreviewRoot && !Clipboard.empty(); }

// Changes the records through the given BoardPattern method and rebuilds the preview from them.
// The old root position is then snapped again with the new size, because a turn can swap width and
// height: a 4 × 1 row becomes 1 × 4 and may need another centre.
void ClipboardTool::ApplyTransform(void (BoardPattern::*transform)()) {
    if (!CanTransform()) return;
    (Clipboard.*transform)();
    const Vector3 p = PreviewRoot->transform()->position();
    BuildPreview();
    PreviewRoot->transform()->SetPosition(
        Vector3(BoardPattern::SnapCentre(p.x, Clipboard.Width()), BoardPattern::SnapCentre(p.y, Clipboard.Height()), 0.0f));
    // BuildPreview tinted for the old root position, so the colours are checked again after the
    // move.
    TintPreview();
}

void ClipboardTool::MirrorHorizontal() { ApplyTransform(&BoardPattern::MirrorHorizontal); }
void ClipboardTool::MirrorVertical() { ApplyTransform(&BoardPattern::MirrorVertical); }
void ClipboardTool::RotateClockwise() { ApplyTransform(&BoardPattern::RotateClockwise); }
void ClipboardTool::RotateCounterClockwise() { ApplyTransform(&BoardPattern::RotateCounterClockwise); }

// --- status

void ClipboardTool::ShowStatus(const std::string& text, const Color* color) {
    if (!StatusText) return;
    StatusText->SetText(text);
    if (color) StatusText->SetColor(*color);
    // Stops the earlier timer, which would otherwise blank the new message before its time. A null
    // colour keeps the one in use.
    if (statusReset_) StopCoroutine(statusReset_);
    statusReset_ = StartCoroutine(StatusResetRoutine());
}

engine::IEnumerator ClipboardTool::StatusResetRoutine() {
    co_yield engine::WaitForSeconds{StatusSeconds};
    // The text object is tested again, as it may have gone during the wait. The colour returns to
    // normal so that an error's red does not carry over to a later message shown without a colour.
    if (StatusText) {
        StatusText->SetText("");
        StatusText->SetColor(SuccessColor);
    }
}

} // namespace mireholt
