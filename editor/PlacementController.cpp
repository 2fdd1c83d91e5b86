/*
 * Turns pointer and touch input into pieces spawned or destroyed on the board, and keeps the undo
 * record and the two labels in step. Update drives it: a cell from the pointer goes through
 * TryGetBlockingHit, then to StrokePrimary or TryErase, which change the board and pass a
 * PlacementChange to RecordChanges. The link between frames is kept in fields: the last stroke
 * cells with StrokeFrame, the pending-step flags that CommitOnRelease reads at the start of the
 * next frame, and the touch timer. Erase mode is shared with the erase button, whose interactable
 * state is read back as a signal. Start must have run first, since it selects the first item and
 * fills the references that the scene left empty.
 */
#include "editor/PlacementController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "editor/BoardGeometry.h"
#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/EditorPointer.h"
#include "editor/EditorTools.h"
#include "editor/PieceOwner.h"
#include "editor/GridPiece.h"
#include "editor/PlacementUtility.h"
#include "editor/UndoManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "shell/AssetCache.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Touch phases in which the finger no longer counts as held; TouchHeldLongEnough stops its timer
// on either.
constexpr int kPhaseEnded = 3;
constexpr int kPhaseCanceled = 4;
// A single touch acts after this long, so that the first finger of a pinch places nothing.
constexpr float kTouchHoldSeconds = 0.025f;
// Draws the preview over pieces with a lower order in the same sorting layer, such as the default
// item's 7.
constexpr int kPreviewSortingOrder = 20;

const Color kPreviewColor(1, 1, 1, 0.5f);
const Color kBlockedPreviewColor(1, 0, 0, 0.5f);
// On a mobile platform the preview still exists and follows the cell, but with zero alpha.
const Color kHiddenPreviewColor(1, 1, 1, 0);
const Color kItemLabelTextColor(0.88f, 0.88f, 0.88f, 0.95f);

// Destroy takes effect at the end of the frame, so an object can still be found after it was given
// up. Queries and erasing test this to avoid handling it twice.
bool Pending(const engine::Object* o) { return engine::Object::IsDestroyPending(o); }

} // namespace

const Color PlacementController::LabelBackgroundColor(0, 0, 0, 0.75f);
const engine::TextMargins PlacementController::LabelTextMargin{0, 4, 12, 4};

// --- set-up

void PlacementController::Start() {
    const std::string key(EditorNames::DefaultItemSpriteKey);
    ItemDefinition::SpritePtr sprite = AssetCache::Load(key);
    auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    // A missing sprite is not fatal: the item is still made and selected, so Update has an item to
    // work with.
    if (ItemDefinition::IsLive(sprite)) {
        item->SetName(sprite->name());
    } else {
        engine::Debug::LogWarning("PlacementController: the default item's sprite '" + key +
                                      "' is missing; the tool starts with an item that shows nothing",
                                  this);
        // The part after the last slash, so "a/b" gives "b". Without a slash rfind returns npos,
        // npos + 1 wraps to 0 and the whole key becomes the name.
        item->SetName(key.substr(key.rfind('/') + 1));
    }
    item->SetSprite(sprite);
    item->SetSortingOrder(7);
    item->SetCategory(ItemCategory::Front);
    SetSelectedItem(item);

    if (EditorPointer::IsMobilePlatform() && EraseButton) {
        EraseButton->gameObject()->SetActive(true);
        // The listener belongs to the button and may outlast this component, so it captures a Ref
        // and tests it at the click instead of keeping a bare this.
        const engine::Ref<PlacementController> self(this);
        EraseButton->onClick().AddListener([self] {
            if (self) self->OnEraseButton();
        });
    }
    // References set in the scene win; these lookups fill the empty ones.
    if (!CameraControl) {
        if (engine::Camera* main = engine::Camera::main()) CameraControl = main->GetComponent<CameraController>();
    }
    if (!Owner) {
        if (engine::GameObject* go = engine::GameObject::Find(EditorNames::WorldSaveControllerObjectName))
            Owner = go->GetComponent<PieceOwner>();
    }
    if (!AreaSelection) AreaSelection = engine::FindAnyObjectByType<AreaSelectionTool>();
}

// --- the frame

// One frame of the tool, in this order: commit a stroke whose button was let go; follow the
// erase button; stand still while another tool or panel holds the pointer (no preview); wait out
// multi-touch and the touch hold; skip the pointer over the interface and the frame without an
// item; show the preview on the pointer's cell (off the board: stop); test the cell; paint or
// erase with the primary button, erase with the right one, on every cell of the line from the
// stroke's cell of the last frame to this one, so that a fast stroke leaves no holes; pick on a
// middle release; show the cell in the coordinate label.
void PlacementController::Update() {
    // Comes before the early returns below, so a stroke released over the interface, or while
    // another tool holds the pointer, is still committed.
    CommitOnRelease();
    // The extra button-down test covers a press and release within one frame: the button is not
    // held then, yet that press must still be ignored.
    if (PrimaryIgnoredUntilRelease && !EditorPointer::IsPointerHeld() && !LegacyInput::GetMouseButtonDown(0))
        PrimaryIgnoredUntilRelease = false;

    // The button's interactable state works as a signal. OnEraseButton disables it as erase mode
    // starts; if something enables it again, erase mode ends here. The other way round, when
    // SetSelectedItem has ended erase mode, the next frame enables the button.
    if (EraseButton) {
        if (!EraseMode) {
            EraseButton->SetInteractable(true);
        } else if (EraseButton->interactable()) {
            EraseMode = false;
        }
    }
    UpdateItemLabel(false);

    if (IsIdle()) {
        if (Ghost) engine::Object::Destroy(Ghost.get());
        return;
    }
    // Must precede the hold test: a second finger resets the timer that TouchHeldLongEnough reads.
    if (HandleMultiTouch()) return;
    if (!TouchHeldLongEnough()) return;
    if (IsPointerOverUi()) return;
    // This raw pointer is good until the middle-button pick below, which may replace the hold on
    // the item; nothing after the pick reads it.
    ItemDefinition* item = CurrentItem.get();
    if (!item) return;

    // A preview destroyed in an idle frame can still be referenced, so one that is on its way out
    // is replaced as well.
    if (!Ghost || Pending(Ghost.get())) {
        engine::GameObject* ghost = engine::GameObject::New(std::string(PreviewObjectName));
        Ghost = ghost;
        GhostRenderer = ghost->AddComponent<engine::SpriteRenderer>();
    }
    StylePreview(kPreviewColor);
    if (GhostRenderer) GhostRenderer->SetSprite(item->sprite());

    Vector2 screen;
    if (!TryGetPointerPosition(screen)) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const Vector3 world = main->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    const engine::Vector2Int at = BoardGeometry::CellOf(world);
    // Off the board the preview stays on its last cell in the plain colour. StrokeFrame is not
    // advanced either, so the stroke's line starts afresh when the pointer comes back.
    if (!BoardGeometry::Contains(at)) return;
    const Vector3 cell = BoardGeometry::WorldOf(at);
    const float x = cell.x, y = cell.y;
    Ghost->transform()->SetPosition(cell);

    engine::GameObject* hit = nullptr;
    // Tested before this frame's strokes, so the colour shows the cell as it was before painting.
    // The strokes query their cells again, because cells handled earlier in the same line may have
    // changed the board.
    IsBlocked = TryGetBlockingHit({x, y}, item->category(), hit);
    StylePreview(IsBlocked ? kBlockedPreviewColor : kPreviewColor);

    // A press and release inside one frame are a stroke of one cell.
    const bool noTouch = LegacyInput::TouchCount() <= 0;
    const bool primaryDown = EditorPointer::IsPointerHeld() || (noTouch && LegacyInput::GetMouseButtonDown(0));
    const bool rightDown = LegacyInput::GetMouseButton(1) || LegacyInput::GetMouseButtonDown(1);
    const engine::Vector2Int here(static_cast<int>(x), static_cast<int>(y));
    const long long frame = engine::Time::frameCount();
    // A gap in the frames breaks the line. With StrokeFrame at 10 and the frame at 12, 10 is not
    // 11, so both cells are forgotten and the stroke resumes at the pointer's cell without filling
    // the way between.
    if (StrokeFrame != frame - 1) PrimaryStrokeCell.reset(), RightStrokeCell.reset();
    StrokeFrame = frame;
    if (primaryDown && !PrimaryIgnoredUntilRelease) {
        const std::optional<engine::Vector2Int> from = PrimaryStrokeCell;
        // Stored before the loop, so the next frame's line starts here even if the loop returns
        // early.
        PrimaryStrokeCell = here;
        for (engine::Vector2Int c : StrokeCells(from, here))
            if (!StrokePrimary(item, c) && c == here) return;
    } else {
        PrimaryStrokeCell.reset();
    }
    if (rightDown) {
        const std::optional<engine::Vector2Int> from = RightStrokeCell;
        RightStrokeCell = here;
        for (engine::Vector2Int c : StrokeCells(from, here)) {
            engine::GameObject* cellHit = nullptr;
            // Cells with nothing to hit are skipped, so the right button can sweep over gaps.
            if (!TryGetBlockingHit(c, item->category(), cellHit)) continue;
            if (!TryErase(cellHit, false) && c == here) return;
        }
    } else {
        RightStrokeCell.reset();
    }
    if (LegacyInput::GetMouseButtonUp(2) && (!CameraControl || !CameraControl->MiddleDragged)) {
        GridPiece* picked = PickPieceAt({x, y});
        // The tool takes a copy, so its current item does not depend on the picked piece staying
        // on the board.
        if (picked && picked->definition()) SetSelectedItem(PlacementUtility::CloneItemDefinition(picked->definition(), nullptr));
    }
    if (CoordinateLabel) CoordinateLabel->SetText(BoardGeometry::CoordinateLabel(at));
}

bool PlacementController::StrokePrimary(ItemDefinition* item, engine::Vector2Int cell) {
    const Vector2 at(static_cast<float>(cell.x), static_cast<float>(cell.y));
    engine::GameObject* hit = nullptr;
    const bool blocked = TryGetBlockingHit(at, item->category(), hit);
    // Erase mode is decided before the blocked test, since a blocked cell is what erasing looks
    // for. An empty cell counts as success and the stroke goes on.
    if (EraseMode) return !hit || TryErase(hit, true);
    // A blocked cell is no refusal. Holding still calls this for the same cell frame after frame,
    // and if the block mask includes the new piece's layer, this test keeps the second piece out.
    if (blocked) return true;
    // Held until the change holds it: the piece may give it up at once for its uncovered look.
    const HeldItem clone = PlacementUtility::SharedItemDefinition(item, ResolveSprite(item));
    engine::GameObject* piece =
        PlacementUtility::SpawnPlacedObject(transform(), Vector3(at.x, at.y, 0.0f), clone.get(), Owner.get());
    // The position is read back from the spawned piece, so the record holds where it really
    // stands.
    RecordChanges({PlacementChange(clone.get(), piece->transform()->position(), false, true)}, true);
    return true;
}

std::vector<engine::Vector2Int> PlacementController::StrokeCells(std::optional<engine::Vector2Int> from,
                                                                 engine::Vector2Int to) {
    if (!from || *from == to) return {to};
    const int dx = to.x - from->x, dy = to.y - from->y;
    // The longer axis sets the number of steps, so it advances one cell per step and the other at
    // most one. The test above rules out equal cells, so n is at least 1 and the division below is
    // sound.
    const int n = std::max(std::abs(dx), std::abs(dy));
    std::vector<engine::Vector2Int> cells;
    cells.reserve(static_cast<size_t>(n));
    // Starts at 1 because the last frame already handled the starting cell. From (2,3) to (6,5),
    // dx is 4, dy is 2 and n is 4. In the default rounding mode halves go to even, so the y
    // offsets 0.5, 1, 1.5 and 2 become 0, 1, 2 and 2, giving (3,3), (4,4), (5,5), (6,5).
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        cells.emplace_back(from->x + static_cast<int>(std::nearbyint(dx * t)),
                           from->y + static_cast<int>(std::nearbyint(dy * t)));
    }
    return cells;
}

bool PlacementController::IsIdle() const { return EditorTools::PointerHeldElsewhere(EditorTools::PointerUser::Place); }

void PlacementController::StylePreview(const Color& color) {
    if (!Ghost || !GhostRenderer) return;
    GhostRenderer->SetColor(EditorPointer::IsMobilePlatform() ? kHiddenPreviewColor : color);
    GhostRenderer->SetSortingOrder(kPreviewSortingOrder);
}

// A hit the rule accepts is recorded, then destroyed (it leaves the board at the end of the
// frame). An object without a piece is left alone and records nothing.
bool PlacementController::TryErase(engine::GameObject* target, bool primary) {
    const ItemCategory category = CurrentItem ? CurrentItem->category() : ItemCategory::Front;
    if (!EraseRuleAccepts(category, target->layer())) return false;
    // A piece already on its way out is reported as handled, so one removal is not recorded twice.
    if (!target->GetComponent<GridPiece>() || Pending(target)) return true;
    // Recording comes before Destroy because it reads the definition and position from the piece.
    RecordRemoval(target, primary);
    engine::Object::Destroy(target);
    return true;
}

// --- strokes

void PlacementController::CommitOnRelease() {
    // Without an undo manager there is nothing to commit, so the flags are dropped and cannot
    // linger until one is set.
    if (!Undo) {
        PendingPrimaryStep = PendingRightStep = false;
        return;
    }
    // A press and release inside one frame is recorded later in Update, so its step is committed
    // here on the next frame. Both buttons share the undo manager's one pending step: releasing
    // one while the other is held commits what both have recorded so far.
    if (PendingPrimaryStep && !EditorPointer::IsPointerHeld()) {
        Undo->CommitStep();
        PendingPrimaryStep = false;
    }
    if (PendingRightStep && !LegacyInput::GetMouseButton(1)) {
        Undo->CommitStep();
        PendingRightStep = false;
    }
}

// Commits at once, whether or not a button is still held; changes recorded later in the same press
// go into a new step.
void PlacementController::CommitPendingStep() {
    if (Undo) Undo->CommitStep();
    PendingPrimaryStep = PendingRightStep = false;
}

void PlacementController::RevertPendingStep() {
    if (Undo) Undo->RevertPendingStep();
    PendingPrimaryStep = false;
}

void PlacementController::RecordRemoval(engine::GameObject* pieceObject, bool primary) {
    // An object without a piece is ignored before a flag is raised, so it leaves no pending step
    // behind.
    auto* piece = pieceObject ? pieceObject->GetComponent<GridPiece>() : nullptr;
    if (!piece) return;
    RecordChanges({PlacementChange(piece->definition(), pieceObject->transform()->position(), true, false)}, primary);
}

void PlacementController::RecordChanges(const std::vector<PlacementChange>& changes, bool primary) {
    if (Undo) Undo->RecordChanges(changes);
    (primary ? PendingPrimaryStep : PendingRightStep) = true;
}

// --- touch

int PlacementController::CountActiveTouches() { return EditorPointer::CountActiveTouches(); }

void PlacementController::ResetTouchHold() {
    // With -1 stored, the next finger seen does not match and starts the timer anew.
    HeldTouchId = -1;
    HeldTouchStart = 0.0f;
}

bool PlacementController::HandleMultiTouch() {
    const int active = CountActiveTouches();
    if (active >= 2) {
        MultiTouchActive = true;
        ResetTouchHold();
        // Takes back what the first finger painted before the second one landed.
        if (PendingPrimaryStep && Undo) RevertPendingStep();
        return true;
    }
    if (MultiTouchActive) {
        // With active counts 1, 2, 1, 0 over four frames, the second reverts, the third stops here
        // and the fourth clears the flag. The finger left over from a pinch therefore does not
        // start painting.
        if (active == 1) return true;
        MultiTouchActive = false;
        ResetTouchHold();
    }
    return false;
}

bool PlacementController::TouchHeldLongEnough() {
    if (LegacyInput::TouchCount() <= 0) {
        ResetTouchHold();
        return true;
    }
    const LegacyTouch first = LegacyInput::GetTouch(0);
    // The frame in which a finger lifts does not act, so a tap shorter than the hold time places
    // nothing.
    if (first.Phase == kPhaseEnded || first.Phase == kPhaseCanceled) {
        ResetTouchHold();
        return false;
    }
    // Unscaled time keeps the hold length independent of the game's time scale.
    const float now = engine::Time::unscaledTime();
    if (first.FingerId != HeldTouchId) {
        HeldTouchId = first.FingerId;
        HeldTouchStart = now;
    }
    // A finger first seen at 10.000 s fails then and at 10.016, and passes at 10.033, where 0.033
    // exceeds 0.025.
    return now - HeldTouchStart >= kTouchHoldSeconds;
}

// --- pointer and board queries

bool PlacementController::TryGetPointerPosition(Vector2& screenPosition) {
    return EditorPointer::TryGetPointerPosition(screenPosition);
}

bool PlacementController::IsPointerOverUi() { return EditorPointer::IsPointerOverUi(); }

int32_t PlacementController::GetBlockMask(ItemCategory category) const {
    switch (category) {
        case ItemCategory::Front: return FrontMask;
        case ItemCategory::Back: return BackMask;
        case ItemCategory::Middle: return MiddleMask;
        case ItemCategory::Overlay: return OverlayMask;
        default: return DetailMask;
    }
}

// Pieces answer from the board index, the piece placed last first; the ground strip is the one
// thing on the board that blocks through its colliders.
bool PlacementController::TryGetBlockingHit(Vector2 position, ItemCategory category, engine::GameObject*& hit) {
    // Cleared first, because StrokePrimary tests hit itself to learn whether there is something to
    // erase.
    hit = nullptr;
    // NaN and infinity have no cell, so they count as not blocked before a cell is computed.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return false;
    const int mask = GetBlockMask(category);
    if (GridPiece* piece = GridPiece::Board().LastOnLayers(BoardGeometry::CellOf({position.x, position.y, 0}), mask)) {
        hit = piece->gameObject();
        return true;
    }
    // The physics query runs just when the category's mask includes the ground layer.
    const int groundMask = mask & BoardGeometry::LayerBit(BoardGeometry::GroundLayer);
    if (!groundMask) return false;
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(position, groundMask)) {
        // A collider can still answer in the frame its object was given up.
        if (Pending(c->gameObject())) continue;
        hit = c->gameObject();
        return true;
    }
    return false;
}

bool PlacementController::IsCellBlocked(Vector2 position, ItemCategory category) {
    engine::GameObject* hit = nullptr;
    return TryGetBlockingHit(position, category, hit);
}

bool PlacementController::EraseRuleAccepts(ItemCategory category, int layer) {
    // The block mask decides what a cell's hit is; this rule decides whether that hit may go. A
    // category can therefore be blocked by a piece it may not erase.
    const int expected = ItemCategories::Layer(category);
    using G = BoardGeometry;
    if (layer == G::GroundLayer) return false;
    return layer == expected || (expected == G::FrontLayer && layer == G::MiddleLayer) ||
           (expected == G::MiddleLayer && layer == G::FrontLayer);
}

int PlacementController::CategoryPickRank(ItemCategory category) { return ItemCategories::PickRank(category); }

int PlacementController::GetPickPriority(GridPiece* piece) {
    const ItemDefinition* d = piece->definition();
    engine::SpriteRenderer* r = piece->GetRenderer();
    // Rank and order are simply added, so order can outweigh category: with ranks 5 apart, an
    // order 6 higher wins. A piece without a definition ranks as Front, one without a renderer
    // adds 0.
    return CategoryPickRank(d ? d->category() : ItemCategory::Front) + (r ? r->sortingOrder() : 0);
}

GridPiece* PlacementController::PickPieceAt(Vector2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return nullptr;
    GridPiece* best = nullptr;
    // Starting at the lowest int lets pieces with negative priorities be picked too.
    int bestPriority = std::numeric_limits<int>::min();
    const BoardIndex::CellView list = GridPiece::Board().At(BoardGeometry::CellOf({position.x, position.y, 0}));
    // The piece placed last wins a tie.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GridPiece* piece = *it;
        // Without a definition there is nothing for the eyedropper to copy.
        if (!GridPiece::IsLivePiece(piece) || !piece->definition()) continue;
        const int priority = GetPickPriority(piece);
        // The strict comparison and the backward walk belong together: with >= the oldest piece
        // would win a tie.
        if (priority > bestPriority) {
            best = piece;
            bestPriority = priority;
        }
    }
    return best;
}

// --- single items

engine::GameObject* PlacementController::PlaceAt(ItemDefinition* item, Vector3 position) {
    ItemDefinition* clone = PlacementUtility::SharedItemDefinition(item, ResolveSprite(item));
    return PlacementUtility::SpawnPlacedObject(transform(), position, clone, Owner.get());
}

void PlacementController::RemoveAt(ItemDefinition* item, Vector3 position) {
    if (!item) return;
    GridPiece* piece = nullptr;
    // The name and category must both match, so other pieces stacked in the cell stay.
    if (GridPiece::FindByName(position, item->name(), item->category(), piece)) engine::Object::Destroy(piece->gameObject());
}

ItemDefinition::SpritePtr PlacementController::ResolveSprite(ItemDefinition* item) {
    if (!item) return nullptr;
    const std::string& name = item->name();
    // The name's prefix alone separates custom items from catalogue items, so renaming an item can
    // change which sprite it gets.
    if (!name.starts_with(EditorNames::CustomImagePrefix)) return item->sprite();
    if (item->mainPng() && !item->mainPng()->empty()) {
        ItemDefinition::SpritePtr s = CustomSpriteCache::GetSprite(name, item->mainPng());
        // If the bytes give no live sprite, the search goes on to the layout's picture.
        if (ItemDefinition::IsLive(s)) return s;
    }
    using Answer = PieceOwner::CustomImageAnswer;
    ItemDefinition::Picture png, variant;
    // No owner is treated like no layout: the item's own sprite is returned as it is, even none.
    // With a layout, a picture that is absent, empty or unusable falls through to the item's live
    // sprite and then to the fallback.
    const Answer answer = Owner ? Owner->FindCustomImage(name, png, variant) : Answer::NoLayout;
    if (answer == Answer::NoLayout) return item->sprite();
    if (answer == Answer::Found && png && !png->empty()) {
        ItemDefinition::SpritePtr s = CustomSpriteCache::GetSprite(name, png);
        if (ItemDefinition::IsLive(s)) return s;
    }
    if (ItemDefinition::IsLive(item->sprite())) return item->sprite();
    return AssetCache::Load(EditorNames::CustomImageFallbackSpriteKey);
}

// --- item choice and labels

void PlacementController::SetSelectedItem(ItemDefinition* item) {
    CurrentItem = item;
    currentHold_ = item;  // an eyedropper copy lives while it is the current item
    // A null item leaves erase mode as it was. The button itself is enabled by the next Update.
    if (item) EraseMode = false;
    UpdateItemLabel(true);
}

void PlacementController::OnEraseButton() {
    EraseMode = true;
    // Needed for erase mode to last: Update ends the mode as soon as it finds the button
    // interactable.
    if (EraseButton) EraseButton->SetInteractable(false);
    UpdateItemLabel(false);
}

std::string PlacementController::ItemLabelTextNow() const {
    if (EraseMode) return std::string(EraseModeLabelText);
    if (CurrentItem) return CurrentItem->name();
    return std::string(NoItemLabelText);
}

void PlacementController::UpdateItemLabel(bool force) {
    EnsureItemLabel();
    if (!ItemLabel) return;
    const std::string text = ItemLabelTextNow();
    // Update calls this in each frame, so unchanged content returns before the text is set and
    // measured. The text is compared as well as the item, because the same item can be renamed.
    if (!force && CurrentItem.get() == LabelItem.get() && EraseMode == LabelErase && text == LabelText) return;
    ItemLabel->SetText(text);
    SizeItemLabelBox(text);
    LabelItem = CurrentItem;
    LabelErase = EraseMode;
    LabelText = text;
}

void PlacementController::SizeItemLabelBox(const std::string& text) {
    if (!ItemLabel || !ItemLabelBackground) return;
    const Vector2 size = ItemLabel->GetPreferredValues(text);
    // Text 100 wide gives a box of 110; 20 wide gives 30, raised to 42; 600 wide gives 610, cut to
    // 520.
    ItemLabelBackground->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                                   engine::Mathf::Clamp(size.x + 10.0f, 42.0f, 520.0f));
    float height = engine::Mathf::Max(28.0f, size.y + 8.0f);
    // Never taller than the bar it sits in.
    if (auto* bar = dynamic_cast<engine::RectTransform*>(ItemLabelBackground->parent())) {
        // A rect height of zero, as before a layout has been computed, falls back to the size
        // delta.
        const float barHeight = bar->rect().height > 0 ? bar->rect().height : bar->sizeDelta().y;
        // Text 24 high asks for 32; in a bar of 30 it gets 26. A bar of 8 or less is ignored, as
        // its limit would squash the box to 4 or less.
        if (barHeight > 8) height = engine::Mathf::Min(height, barHeight - 4.0f);
    }
    ItemLabelBackground->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

void PlacementController::FitItemLabel(const std::string& text) { SizeItemLabelBox(text); }

// The label is styled once, when it is found or made.
void PlacementController::EnsureItemLabel() {
    if (ItemLabel || !CoordinateLabel) return;
    engine::Transform* coordinate = CoordinateLabel->transform();
    engine::Transform* parent = coordinate->parent();
    // The prepared panel is looked for beside the coordinate label's parent, one level above the
    // label itself.
    if (parent && dynamic_cast<engine::RectTransform*>(parent->parent())) {
        if (engine::Transform* panel = parent->parent()->Find(ItemLabelPanelName)) {
            // The true argument includes inactive children, so a hidden label is found instead of
            // a second one being made.
            if (auto* text = panel->gameObject()->GetComponentInChildren<engine::TMP_Text>(true)) {
                ItemLabel = text;
                StyleItemLabel();
                return;
            }
        }
    }
    // Without a panel the coordinate label serves as the pattern, so the new label inherits its
    // font and material. Passing false keeps the local placement under the parent.
    engine::GameObject* clone = engine::Instantiate(CoordinateLabel->gameObject(), parent, false);
    clone->SetName(std::string(ItemLabelObjectName));
    ItemLabel = clone->GetComponent<engine::TMP_Text>();
    auto* cloneRect = dynamic_cast<engine::RectTransform*>(clone->transform());
    auto* coordinateRect = dynamic_cast<engine::RectTransform*>(coordinate);
    if (cloneRect && coordinateRect) {
        cloneRect->SetAnchorMin(coordinateRect->anchorMin());
        cloneRect->SetAnchorMax(coordinateRect->anchorMax());
        cloneRect->SetPivot(coordinateRect->pivot());
        // Placed 160 units left of the coordinate label with the same anchors and pivot, so both
        // move together when the parent is resized.
        cloneRect->SetAnchoredPosition(coordinateRect->anchoredPosition() - Vector2(160.0f, 0.0f));
        cloneRect->SetSizeDelta({300.0f, coordinateRect->sizeDelta().y});
    }
    StyleItemLabel();
}

void PlacementController::StyleItemLabel() {
    if (!ItemLabel) return;
    engine::TMP_Text& label = *ItemLabel;
    auto* own = dynamic_cast<engine::RectTransform*>(label.transform());
    auto* box = dynamic_cast<engine::RectTransform*>(label.transform()->parent());
    // A label without a rect parent acts as its own box, and the stretching below is then skipped.
    if (!box) box = own;
    if (box) {
        ItemLabelBackground = box;
        engine::Image* image = box->GetComponent<engine::Image>();
        if (!image) image = box->gameObject()->AddComponent<engine::Image>();
        image->SetColor(LabelBackgroundColor);
        // Keeps the background from catching the pointer, as the text does below.
        image->SetRaycastTarget(false);
        ItemLabelBackgroundImage = image;
    }
    // Anchors from corner to corner with zero offsets make the text fill its box, so
    // SizeItemLabelBox needs to resize just the box.
    if (own && own != box) own->SetLayout({0, 0}, {1, 1}, own->pivot(), {0, 0}, {0, 0});
    label.SetFontSize(std::min(label.fontSize(), 20.0f));
    // The size adapts between 12 and 20; text that does not fit even at 12 ends in an ellipsis.
    label.SetEnableAutoSizing(true);
    label.SetFontSizeMin(12.0f);
    label.SetFontSizeMax(20.0f);
    label.SetOverflowMode(engine::TextOverflowModes::Ellipsis);
    label.SetColor(kItemLabelTextColor);
    label.SetAlignment(engine::TextAlignmentOptions::Right);
    label.SetMargin(LabelTextMargin);
    label.SetRaycastTarget(false);
}

} // namespace mireholt
