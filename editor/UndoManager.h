#pragma once
#include <optional>
#include <vector>

#include "editor/ClipboardTool.h"
#include "editor/PlacementChange.h"
#include "editor/PlacementChangeSet.h"
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

class PlacementController;

// Undo and redo of board edits. The changes of one user action form one step: the place tool
// records change by change while the pointer is down and commits at release; the clipboard and
// the shape tool record whole steps. The newest Capacity steps are kept. Undo applies a step's
// inverse changes newest first; redo applies the changes again in recording order; both go
// through the place tool's single-item operations inside one GridPiece batch. Ctrl+Z, Ctrl+Y and
// the bound undo and redo keys work whatever has the focus. Main thread only.
class UndoManager : public engine::MonoBehaviour {
public:
    // Committed steps, oldest first; never an empty one.
    std::vector<PlacementChangeSet> UndoSteps;
    // Undone steps, the most recently undone last; emptied by every newly recorded change.
    std::vector<PlacementChangeSet> RedoSteps;
    // Undo steps kept; a negative value counts as 0.
    int Capacity = 10;
    // The place tool, found by name at start.
    engine::Ref<PlacementController> Placement;
    // The clipboard, whose unpasted cut an undo puts back first; found at start.
    engine::Ref<ClipboardTool> Clipboard;
    // The step being recorded.
    std::optional<PlacementChangeSet> Pending;

    // Adds the changes whose item is live to the pending step (opened when needed); when any was
    // added, the redo steps go.
    void RecordChanges(const std::vector<PlacementChange>& changes);
    // Opens the pending step when there is none.
    void BeginStep();
    // Closes the pending step: kept as an undo step when it holds a change, else dropped.
    void CommitStep();
    // Drops the pending step after taking its changes back on the board (newest first); records
    // nothing and leaves the redo steps.
    void RevertPendingStep();
    // Commits any pending step, then records the changes whose item is live as one step of their
    // own (nothing for none); the redo steps go.
    void RecordBatch(const std::vector<PlacementChange>& changes);
    // An action in progress is committed first and is the one undone. A press that only puts an
    // unpasted cut back undoes nothing. A step of which nothing could be replayed is dropped.
    void Undo();
    void Redo();
    bool IsUndoEmpty() const { return UndoSteps.empty(); }
    bool IsRedoEmpty() const { return RedoSteps.empty(); }
    // Drops every undo and redo step with a change of the named item (a deleted custom image),
    // so that neither can bring a piece of it back.
    void DropStepsOf(std::string_view itemName);
    // Drops the oldest steps beyond the capacity.
    void TrimToCapacity();
    // count - 1: -1 when empty.
    int NewestUndoIndex() const { return static_cast<int>(UndoSteps.size()) - 1; }
    int NewestRedoIndex() const { return static_cast<int>(RedoSteps.size()) - 1; }
    // Move the newest step to the end of the other list without replaying it; nothing when the
    // source is empty.
    void MoveUndoToRedo();
    void MoveRedoToUndo();

    void Start() override;
    // The keyboard shortcuts: Ctrl+Z, the bound undo key, Ctrl+Y, the bound redo key; the first
    // that matches acts.
    void Update() override;

    std::string TypeName() const override { return "UndoManager"; }

private:
    enum class Direction { Back, Again };
    // Applies the step (inverted and newest first going back); whether any change was applied.
    bool Replay(const PlacementChangeSet& step, Direction direction);
    static std::optional<PlacementChangeSet> LiveChanges(const std::vector<PlacementChange>& changes);
};

} // namespace mireholt
