/*
 * Keeps board edits as steps in two lists used as stacks and replays them through the place tool.
 * Changes gather in Pending until a commit moves them to UndoSteps; undo and redo then pass a step
 * from one list to the other, with Replay doing the board work between. Newly recorded changes
 * empty RedoSteps, because an undone step no longer fits a board that has moved on. Undo, Redo and
 * RecordBatch all commit the pending step first, so the lists stay in the order of the user's
 * actions.
 */
#include "editor/UndoManager.h"

#include <algorithm>
#include <string>

#include "editor/EditorNames.h"
#include "editor/GridPieceBatch.h"
#include "editor/PlacementController.h"
#include "engine/core/ObjectQueries.h"
#include "shell/KeyBindings.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

bool LiveItem(const PlacementChange& change) { return static_cast<bool>(change.item()); }

} // namespace

// Gives nothing instead of an empty step, so RecordBatch can leave both lists as they are and
// UndoSteps gains no step without changes.
std::optional<PlacementChangeSet> UndoManager::LiveChanges(const std::vector<PlacementChange>& changes) {
    PlacementChangeSet step;
    for (const PlacementChange& c : changes)
        if (LiveItem(c)) step.Add(c);
    if (step.Count() == 0) return std::nullopt;
    return step;
}

void UndoManager::Start() {
    // When the object is not found, Placement stays unset and Replay refuses every step.
    if (engine::GameObject* go = engine::GameObject::Find(EditorNames::PlacementControllerObjectName))
        Placement = go->GetComponent<PlacementController>();
    Clipboard = engine::FindAnyObjectByType<ClipboardTool>();
}

void UndoManager::Update() {
    using engine::KeyCode;
    const bool ctrl = LegacyInput::GetKey(KeyCode::LeftControl) || LegacyInput::GetKey(KeyCode::RightControl);
    const engine::Ref<KeyBindings> keys = KeyBindings::Instance();
    // One chain, so a frame runs at most one action: with undo bound to Z, pressing Ctrl+Z still
    // undoes a single step. Without a KeyBindings instance the Ctrl shortcuts go on working.
    if (ctrl && LegacyInput::GetKeyDown(KeyCode::Z)) {
        Undo();
    } else if (keys && KeyBindings::IsDown(keys->Undo)) {
        Undo();
    } else if (ctrl && LegacyInput::GetKeyDown(KeyCode::Y)) {
        Redo();
    } else if (keys && KeyBindings::IsDown(keys->Redo)) {
        Redo();
    }
}

void UndoManager::BeginStep() {
    if (!Pending) Pending.emplace();
}

void UndoManager::RecordChanges(const std::vector<PlacementChange>& changes) {
    bool added = false;
    for (const PlacementChange& c : changes) {
        if (!LiveItem(c)) continue;
        // Opened only once a live change turns up, so a call with none neither starts a step nor
        // costs the user the redo steps.
        BeginStep();
        Pending->Add(c);
        added = true;
    }
    if (added) RedoSteps.clear();
}

void UndoManager::CommitStep() {
    if (!Pending) return;
    if (Pending->Count() > 0) {
        UndoSteps.push_back(std::move(*Pending));
        TrimToCapacity();
    }
    // Moving the set out leaves the optional engaged, so the reset is what really closes the step.
    Pending.reset();
}

// One matching change drops the whole step, along with its changes of other items. A change whose
// item is gone has no name to compare and does not match.
void UndoManager::DropStepsOf(std::string_view itemName) {
    auto hasItem = [itemName](const PlacementChangeSet& step) {
        for (const PlacementChange& change : step.changes())
            if (change.item().get() && change.item()->name() == itemName) return true;
        return false;
    };
    std::erase_if(UndoSteps, hasItem);
    std::erase_if(RedoSteps, hasItem);
}

void UndoManager::TrimToCapacity() {
    // Clamped before the cast, since a negative Capacity would otherwise become a huge unsigned
    // number and nothing would be trimmed. With Capacity 10 and 12 steps, the first 2 go.
    const size_t keep = static_cast<size_t>(std::max(0, Capacity));
    if (UndoSteps.size() > keep) UndoSteps.erase(UndoSteps.begin(), UndoSteps.end() - static_cast<std::ptrdiff_t>(keep));
}

void UndoManager::RecordBatch(const std::vector<PlacementChange>& changes) {
    // Runs even when the batch turns out to have no live change, and puts an unfinished step
    // before the batch in the list.
    CommitStep();
    std::optional<PlacementChangeSet> step = LiveChanges(changes);
    if (!step) return;
    UndoSteps.push_back(std::move(*step));
    TrimToCapacity();
    RedoSteps.clear();
}

// Going back, a placed change is taken away and a removed one put back, newest first, so that a
// step which placed and removed the same item at one cell comes back to where it started.
// Going again, the changes repeat in recording order. A removal that finds no piece does nothing
// on the board but still counts as applied.
bool UndoManager::Replay(const PlacementChangeSet& step, Direction direction) {
    if (!Placement) {
        engine::Debug::LogWarning("UndoManager: no place tool to replay the step through; it is dropped", this);
        return false;
    }
    PlacementController& place = *Placement;
    bool applied = false;
    // Lives until the return, so the whole replay falls inside one batch.
    GridPieceBatch batch;
    auto apply = [&](const PlacementChange& c) {
        ItemDefinition* item = c.item().get();
        if (!item) return;
        const bool placed = c.placed();
        if (!placed && !c.removed()) return;
        // Going back over "remove A, place B" at one cell takes B away first and then puts A back;
        // going again removes A and places B. A change that is neither placed nor removed was
        // skipped above and does not count as applied.
        const bool takeAway = direction == Direction::Back ? placed : !placed;
        if (takeAway) {
            place.RemoveAt(item, c.position());
        } else {
            place.PlaceAt(item, c.position());
        }
        applied = true;
    };
    const std::vector<PlacementChange>& changes = step.changes();
    if (direction == Direction::Back) {
        std::for_each(changes.rbegin(), changes.rend(), apply);
    } else {
        std::for_each(changes.begin(), changes.end(), apply);
    }
    return applied;
}

void UndoManager::RevertPendingStep() {
    if (!Pending) return;
    PlacementChangeSet step = std::move(*Pending);
    // Closed before the board is touched, so nothing that runs during the replay finds the
    // reverted step still open.
    Pending.reset();
    if (step.Count() == 0) return;
    Replay(step, Direction::Back);
}

void UndoManager::Undo() {
    CommitStep();
    // Returns before a step is popped, so a cancelled paste leaves both lists as the commit left
    // them.
    if (Clipboard && Clipboard->TryCancelPaste()) return;
    if (UndoSteps.empty()) return;
    PlacementChangeSet step = std::move(UndoSteps.back());
    // While Replay runs the step is in neither list; it reaches the redo list only if something
    // was applied.
    UndoSteps.pop_back();
    if (step.Count() == 0) return;
    if (Replay(step, Direction::Back)) RedoSteps.push_back(std::move(step));
}

void UndoManager::Redo() {
    // Recording a change has already emptied RedoSteps, so a redo in the middle of an edit
    // normally just commits that edit.
    CommitStep();
    if (RedoSteps.empty()) return;
    PlacementChangeSet step = std::move(RedoSteps.back());
    RedoSteps.pop_back();
    if (step.Count() == 0) return;
    if (Replay(step, Direction::Again)) UndoSteps.push_back(std::move(step));
}

void UndoManager::MoveUndoToRedo() {
    if (UndoSteps.empty()) return;
    RedoSteps.push_back(std::move(UndoSteps.back()));
    UndoSteps.pop_back();
}

void UndoManager::MoveRedoToUndo() {
    if (RedoSteps.empty()) return;
    UndoSteps.push_back(std::move(RedoSteps.back()));
    RedoSteps.pop_back();
}

} // namespace mireholt
