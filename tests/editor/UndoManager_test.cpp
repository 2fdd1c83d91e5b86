// Undo and redo replay steps through the place tool and bring the board back exactly.
#include "editor/UndoManager.h"

#include <gtest/gtest.h>

#include "PlacementFixture.h"
#include "editor/PlacementUtility.h"
#include "shell/KeyBindings.h"

namespace mireholt {
namespace {

using engine::KeyCode;
using engine::Vector3;

// Splits an edit in two halves: Placed and Removed change the board at once and return the
// matching change, and Record turns such changes into a committed step. Tests can so leave a step
// pending, batch it or never record it.
class UndoManagerTest : public PlacementFixture {
protected:
    void SetUp() override {
        PlacementFixture::SetUp();
        stone_ = Item("Stone", ItemCategory::Front);
        wall_ = Item("Stone Wall", ItemCategory::Back, 1);
        Step();  // everything starts
    }
    static Vector3 At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y), 0}; }
    // Places through the tool and records the change as the place tool does.
    PlacementChange Placed(ItemDefinition* item, int x, int y) {
        engine::GameObject* go = tool_->PlaceAt(item, At(x, y));
        // The definition is read from the new piece and not from the argument, because the piece
        // carries its own copy and the history must refer to that one. The last two flags are
        // removed and placed, in that order.
        return PlacementChange(go->GetComponent<GridPiece>()->definition(), go->transform()->position(), false, true);
    }
    // The named piece must stand in the cell, as the change is built from the piece that the
    // lookup finds.
    PlacementChange Removed(ItemDefinition* item, int x, int y) {
        GridPiece* piece = nullptr;
        EXPECT_TRUE(GridPiece::FindByName(At(x, y), item->name(), item->category(), piece));
        // Built before the destroy call, since it takes both definition and position from the
        // piece.
        PlacementChange change(piece->definition(), piece->transform()->position(), true, false);
        engine::Object::Destroy(piece->gameObject());
        return change;
    }
    // RecordChanges gathers the changes in the pending step, CommitStep closes it, and the frame
    // afterwards completes destructions that are still waiting.
    void Record(std::vector<PlacementChange> changes) {
        undo_->RecordChanges(changes);
        undo_->CommitStep();
        Step();
    }

    ItemDefinition* stone_ = nullptr;
    ItemDefinition* wall_ = nullptr;
};

// The links are made when the manager starts, which the frame run at the end of SetUp has brought
// about. An empty list reports -1 as its newest index.
TEST_F(UndoManagerTest, StartFindsThePlaceToolByNameAndTheClipboard) {
    EXPECT_EQ(undo_->Placement.get(), tool_);
    EXPECT_EQ(undo_->Clipboard.get(), clipboard_);
    EXPECT_TRUE(undo_->IsUndoEmpty());
    EXPECT_TRUE(undo_->IsRedoEmpty());
    EXPECT_EQ(undo_->NewestUndoIndex(), -1);
}

TEST_F(UndoManagerTest, ElevenStepsKeepTheNewestTen) {
    // Stones go to x = 0 to 10, one step each. The eleventh commit pushes out the step for x = 0,
    // so the steps for x = 1 to 10 remain.
    for (int i = 0; i < 11; ++i) Record({Placed(stone_, i, 0)});
    ASSERT_EQ(undo_->UndoSteps.size(), 10u);
    EXPECT_EQ(undo_->NewestUndoIndex(), 9);
    for (int i = 0; i < 10; ++i) undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}})) << "the oldest step can no longer be undone";
    // The undo list is empty by now, so this eleventh call must leave both the board and the ten
    // redo steps as they are.
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}}));
    EXPECT_EQ(undo_->RedoSteps.size(), 10u);
}

// A capacity below zero must act like zero and not upset the trimming. The two halves cover both
// ways in: a committed pending step at -3 and a direct batch at 0.
TEST_F(UndoManagerTest, ANegativeCapacityKeepsNothing) {
    undo_->Capacity = -3;
    Record({Placed(stone_, 0, 0)});
    EXPECT_TRUE(undo_->IsUndoEmpty());
    undo_->Capacity = 0;
    undo_->RecordBatch({Placed(stone_, 1, 0)});
    EXPECT_TRUE(undo_->IsUndoEmpty());
}

// Declared ahead because the case table's function pointer names this class before it is defined.
class UndoStrokeTest;

// The stroke is a plain function pointer, so the lambdas in the table must not capture anything.
// The label also becomes the test's name, which limits it to letters, digits and underscores and
// requires it to be unique.
struct StrokeCase {
    const char* label;
    // Builds the stroke on a board that holds a Stone Wall at (0, 0) and returns its changes.
    std::vector<PlacementChange> (*stroke)(UndoStrokeTest&);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StrokeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.label; }

class UndoStrokeTest : public UndoManagerTest, public testing::WithParamInterface<StrokeCase> {
public:
    // The fixture's steps, reachable from the case table.
    PlacementChange P(ItemDefinition* item, int x, int y) { return Placed(item, x, y); }
    PlacementChange R(ItemDefinition* item, int x, int y) { return Removed(item, x, y); }
    void Next() { Step(); }
    ItemDefinition* stone() const { return stone_; }
    ItemDefinition* wall() const { return wall_; }
};

// Each stroke is recorded as one step; undo must give back the board before it and redo the
// board after it, also when the step touched one cell several times.
TEST_P(UndoStrokeTest, UndoAndRedoGiveBackTheBoardExactly) {
    // Placed without recording, so that the stroke becomes the only step in the history and undo
    // has to stop at a board with the wall on it.
    tool_->PlaceAt(wall_, At(0, 0));
    Step();
    const Standing before = Board();
    // The stroke changes the board but records nothing, so both snapshots are taken before the
    // undo manager hears of it.
    std::vector<PlacementChange> changes = GetParam().stroke(*this);
    Step();
    const Standing after = Board();
    undo_->RecordChanges(changes);
    undo_->CommitStep();
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);

    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), before) << GetParam().label;
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), after) << GetParam().label;
    undo_->Undo();
    undo_->Redo();  // both in one frame: removals still pending are not found twice
    Step();
    EXPECT_EQ(Board(), after) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, UndoStrokeTest,
    testing::Values(
        StrokeCase{"PlaceThenEraseOneCell",
                   [](UndoStrokeTest& s) {
                       // Before and after are the same board here, yet the step holds two changes.
                       // Undone oldest first, it would look for the stone, find none, and then put
                       // it back for good; the erase has to be reversed before the placement.
                       std::vector<PlacementChange> c{s.P(s.stone(), 3, 3)};
                       s.Next();
                       c.push_back(s.R(s.stone(), 3, 3));
                       return c;
                   }},
        StrokeCase{"PlaceEraseAndPlaceAgain",
                   [](UndoStrokeTest& s) {
                       std::vector<PlacementChange> c{s.P(s.stone(), 3, 3)};
                       // The frame lets the placed piece settle before it is erased, and the next
                       // one lets the erased piece leave the cell before another arrives.
                       s.Next();
                       c.push_back(s.R(s.stone(), 3, 3));
                       s.Next();
                       // Three changes leave one stone. Undo must end with none and redo with
                       // exactly one, not one for each placement.
                       c.push_back(s.P(s.stone(), 3, 3));
                       return c;
                   }},
        StrokeCase{"EraseAWallAndPaintOverIt",
                   [](UndoStrokeTest& s) {
                       // Here the step removes a piece that stood before it, so undo must both
                       // take the stone away and bring the wall back.
                       std::vector<PlacementChange> c{s.R(s.wall(), 0, 0)};
                       s.Next();
                       c.push_back(s.P(s.stone(), 0, 0));
                       return c;
                   }},
        StrokeCase{"AcrossCellsWithOneTakenBack",
                   [](UndoStrokeTest& s) {
                       // Only the stone at (2, 0) survives the stroke. Redo must not leave the one
                       // at (1, 0) behind, although the step placed it.
                       std::vector<PlacementChange> c{s.P(s.stone(), 1, 0), s.P(s.stone(), 2, 0)};
                       s.Next();
                       c.push_back(s.R(s.stone(), 1, 0));
                       return c;
                   }}),
    [](const testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.label); });

// Undoing takes the stone away, puts one back and takes that away again; redoing plays the three
// steps forward, one frame each.
TEST_F(UndoManagerTest, PlaceRemoveAndPlaceAgainAsThreeStepsUndoesCleanly) {
    Record({Placed(stone_, 5, 5)});
    Record({Removed(stone_, 5, 5)});
    Record({Placed(stone_, 5, 5)});
    // All three in one frame: the pieces taken away are still in the cell until the frame ends.
    undo_->Undo();
    EXPECT_TRUE(Board().empty()) << "a piece on its way out no longer counts";
    // Reverses the removal, so a new stone joins the old one that is still waiting to be
    // destroyed. The next undo has to pick the new stone; if it found the old one, the new one
    // would stay on the board.
    undo_->Undo();
    undo_->Undo();
    Step();
    EXPECT_TRUE(Board().empty());
    EXPECT_EQ(undo_->RedoSteps.size(), 3u);
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 5, 5, 8}}));
    undo_->Redo();
    Step();
    EXPECT_TRUE(Board().empty());
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 5, 5, 8}}));
    EXPECT_EQ(saves_->recordCount(), 1u) << "the saved records follow the board";
}

TEST_F(UndoManagerTest, UndoDuringAStrokeCommitsItFirstAndUndoesIt) {
    Record({Placed(stone_, 0, 0)});
    // Neither of these two recordings is committed, so they gather in one pending step. Undo
    // closes that step and reverts it whole, which leaves the earlier stone at (0, 0) and a redo
    // step with two changes.
    undo_->RecordChanges({Placed(stone_, 1, 0)});
    undo_->RecordChanges({Placed(stone_, 2, 0)});
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}}));
    EXPECT_FALSE(undo_->Pending.has_value());
    ASSERT_EQ(undo_->RedoSteps.size(), 1u);
    EXPECT_EQ(undo_->RedoSteps.back().Count(), 2);
}

TEST_F(UndoManagerTest, ANewChangeAfterAnUndoDropsTheRedoSteps) {
    Record({Placed(stone_, 0, 0)});
    undo_->Undo();
    Step();
    EXPECT_FALSE(undo_->IsRedoEmpty());
    undo_->RecordChanges({});
    EXPECT_FALSE(undo_->IsRedoEmpty()) << "an empty recording changes nothing";
    // The redo list is emptied as soon as a change is recorded, without waiting for the commit.
    // Redo then has nothing to replay and the stone at (0, 0) stays away.
    undo_->RecordChanges({Placed(stone_, 1, 1)});
    EXPECT_TRUE(undo_->IsRedoEmpty());
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 1, 1, 8}}));
}

// Every placement holds a copy of its item (one per look); the copies must go once neither the
// board nor the history needs them, or memory grows with every edit.
TEST_F(UndoManagerTest, AnItemCopyLivesWhileTheBoardOrTheHistoryHoldsIt) {
    Record({Placed(stone_, 0, 0)});
    GridPiece* piece = nullptr;
    ASSERT_TRUE(GridPiece::FindByName(At(0, 0), "Stone", ItemCategory::Front, piece));
    // This handle does not keep the copy alive. It turns false once the copy is destroyed, which
    // lets the test watch the copy's life from outside.
    const engine::Ref<ItemDefinition> first = piece->definition();
    undo_->Undo();
    Step();
    EXPECT_TRUE(first) << "the redo step still needs the copy";
    Record({Placed(wall_, 1, 0)});  // drops the redo step
    EXPECT_FALSE(first);

    // Ten wall steps follow the stone's, which fills the capacity of ten and pushes the stone's
    // step out. From then on only the piece on the board holds its copy.
    Record({Placed(stone_, 0, 2)});
    for (int i = 1; i < 11; ++i) Record({Placed(wall_, i, 2)});
    ASSERT_TRUE(GridPiece::FindByName(At(0, 2), "Stone", ItemCategory::Front, piece));
    const engine::Ref<ItemDefinition> trimmed = piece->definition();
    EXPECT_TRUE(trimmed) << "its step was trimmed, but the piece is on the board";
    engine::Object::Destroy(piece->gameObject());
    Step();
    EXPECT_FALSE(trimmed);
    EXPECT_TRUE(stone_) << "a shared item is never destroyed by its holders";
    EXPECT_EQ(stone_->holdCount(), 0);
}

TEST_F(UndoManagerTest, AnEyedropperCopyGoesWhenAnotherItemIsChosen) {
    // The handle is no holder, so the tool's selection is all that keeps this copy. Choosing the
    // wall gives it up.
    const engine::Ref<ItemDefinition> picked = PlacementUtility::CloneItemDefinition(stone_, nullptr);
    tool_->SetSelectedItem(picked.get());
    tool_->SetSelectedItem(wall_);
    EXPECT_TRUE(picked) << "destroyed at the end of the frame, not at once";
    Step();
    EXPECT_FALSE(picked);
    EXPECT_EQ(tool_->CurrentItem.get(), wall_);
}

TEST_F(UndoManagerTest, WithBothListsEmptyNothingHappens) {
    undo_->Undo();
    undo_->Redo();
    EXPECT_TRUE(undo_->IsUndoEmpty());
    EXPECT_TRUE(undo_->IsRedoEmpty());
    // Batching is a static state shared by all pieces, so a call that returns early must not leave
    // it switched on.
    EXPECT_FALSE(GridPiece::IsBatching());
}

TEST_F(UndoManagerTest, ChangesOfDeadItemsAreNotRecordedAndAStepWithNothingToReplayIsDropped) {
    // Held as a handle: a raw pointer to a destroyed item must not be touched.
    const engine::Ref<ItemDefinition> gone = Item("Brick", ItemCategory::Front);
    engine::Object::DestroyImmediate(gone.get());
    // The change is dropped before a pending step is opened, so Pending stays without a value
    // instead of holding an empty step.
    undo_->RecordChanges({PlacementChange(gone.get(), At(0, 0), false, true)});
    EXPECT_FALSE(undo_->Pending.has_value());
    undo_->RecordBatch({PlacementChange(gone.get(), At(0, 0), false, true)});
    EXPECT_TRUE(undo_->IsUndoEmpty());

    // The item dies after recording: the step replays nothing and is dropped.
    ItemDefinition* brick = Item("Brick", ItemCategory::Front);
    // The item is alive now, so the step is accepted. By the time of the undo nothing in it can be
    // replayed, and it goes to neither list.
    undo_->RecordBatch({PlacementChange(brick, At(0, 0), false, true)});
    engine::Object::DestroyImmediate(brick);
    undo_->Undo();
    EXPECT_TRUE(undo_->IsUndoEmpty());
    EXPECT_TRUE(undo_->IsRedoEmpty());

    // Neither flag: skipped by every replay.
    undo_->RecordBatch({PlacementChange(stone_, At(0, 0), false, false)});
    undo_->Undo();
    EXPECT_TRUE(undo_->IsRedoEmpty());
}

TEST_F(UndoManagerTest, ARemovalThatFindsNothingStillMovesItsStep) {
    // Records a placement that never took place, so the undo finds (9, 9) empty. Its item is
    // alive, which is why the step still moves to the redo list, and redo then really places the
    // stone.
    undo_->RecordBatch({PlacementChange(stone_, At(9, 9), false, true)});
    undo_->Undo();
    EXPECT_EQ(undo_->RedoSteps.size(), 1u);
    Step();
    undo_->Redo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 9, 9, 8}}));
}

// The pending step holds four changes: stone placed at (3, 0), stone removed, wall removed at (4,
// 0), stone placed there. Taken back oldest first, the stone at (3, 0) would be restored after the
// attempt to remove it and would remain beside the wall.
TEST_F(UndoManagerTest, RevertingThePendingStepTakesItBackNewestFirstAndRecordsNothing) {
    tool_->PlaceAt(wall_, At(4, 0));
    Step();
    undo_->RecordChanges({Placed(stone_, 3, 0)});
    Step();
    undo_->RecordChanges({Removed(stone_, 3, 0)});
    undo_->RecordChanges({Removed(wall_, 4, 0)});
    Step();
    undo_->RecordChanges({Placed(stone_, 4, 0)});
    Step();
    undo_->RevertPendingStep();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone Wall", 4, 0, 10}}));
    EXPECT_FALSE(undo_->Pending.has_value());
    EXPECT_TRUE(undo_->IsUndoEmpty());
    EXPECT_TRUE(undo_->IsRedoEmpty());
    // With nothing pending the call must be harmless and leave batching off.
    undo_->RevertPendingStep();
    EXPECT_FALSE(GridPiece::IsBatching());
}

TEST_F(UndoManagerTest, RecordBatchClosesThePendingStepFirst) {
    undo_->RecordChanges({Placed(stone_, 0, 0)});
    // The two stones are placed while the argument is built, before the call begins. The earlier
    // stone still gets a step of its own, so the steps count one and two changes.
    undo_->RecordBatch({Placed(stone_, 1, 0), Placed(stone_, 2, 0)});
    ASSERT_EQ(undo_->UndoSteps.size(), 2u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 1);
    EXPECT_EQ(undo_->UndoSteps[1].Count(), 2);
    undo_->CommitStep();
    EXPECT_EQ(undo_->UndoSteps.size(), 2u) << "an empty or missing pending step leaves no trace";
}

TEST_F(UndoManagerTest, MovingStepsBetweenTheListsDoesNotReplayThem) {
    Record({Placed(stone_, 0, 0)});
    // Only the bookkeeping moves: the stone stays on the board although its step now counts as
    // undone.
    undo_->MoveUndoToRedo();
    Step();
    EXPECT_EQ(Board().size(), 1u);
    EXPECT_EQ(undo_->NewestRedoIndex(), 0);
    // The undo list is empty, so this second move must not add anything to the redo list.
    undo_->MoveUndoToRedo();
    EXPECT_EQ(undo_->RedoSteps.size(), 1u);
    undo_->MoveRedoToUndo();
    EXPECT_EQ(undo_->NewestUndoIndex(), 0);
    EXPECT_TRUE(undo_->IsRedoEmpty());
}

TEST_F(UndoManagerTest, WithoutAPlaceToolAStepIsDroppedWithAWarning) {
    Record({Placed(stone_, 0, 0)});
    undo_->Placement = nullptr;
    // The capture has to exist before the undo, or it would miss the warning. The step cannot be
    // replayed without the tool and so leaves the undo list without reaching the redo list.
    engine::LogCapture log;
    undo_->Undo();
    EXPECT_FALSE(GridPiece::IsBatching());
    EXPECT_EQ(log.Count(engine::LogType::Warning, "UndoManager"), 1);
    EXPECT_TRUE(undo_->IsUndoEmpty());
    EXPECT_TRUE(undo_->IsRedoEmpty());
}

// Three committed steps give the tests room to read each key press from the list sizes. The bound
// keys differ from Z and Y, so the fixed shortcuts and the bindings can be pressed separately or
// together.
class UndoKeysTest : public UndoManagerTest {
protected:
    void SetUp() override {
        UndoManagerTest::SetUp();
        keys_ = engine::GameObject::New("KeyBindings")->AddComponent<KeyBindings>();
        keys_->Undo = KeyCode::U;
        keys_->Redo = KeyCode::O;
        for (int i = 0; i < 3; ++i) Record({Placed(stone_, i, 0)});
    }
    KeyBindings* keys_ = nullptr;
};

TEST_F(UndoKeysTest, CtrlZAndCtrlYUndoAndRedoWithEitherCtrl) {
    // Both keys go down in the same frame, and Ctrl must already count for Z. They are released in
    // the next frame so that later presses are new ones.
    Frame({KeyDown(KeyCode::LeftControl), KeyDown(KeyCode::Z)});
    Frame({KeyUp(KeyCode::Z), KeyUp(KeyCode::LeftControl)});
    EXPECT_EQ(undo_->UndoSteps.size(), 2u);
    Frame({KeyDown(KeyCode::RightControl), KeyDown(KeyCode::Y)});
    Frame({KeyUp(KeyCode::Y), KeyUp(KeyCode::RightControl)});
    EXPECT_EQ(undo_->UndoSteps.size(), 3u);
    Frame({KeyDown(KeyCode::Z)});
    EXPECT_EQ(undo_->UndoSteps.size(), 3u) << "Z alone does nothing";
}

TEST_F(UndoKeysTest, TheBoundKeysActAndCtrlZWithTheBoundKeyUndoesOneStep) {
    Frame({KeyDown(KeyCode::U)});
    Frame({KeyUp(KeyCode::U)});
    EXPECT_EQ(undo_->UndoSteps.size(), 2u);
    Frame({KeyDown(KeyCode::O)});
    Frame({KeyUp(KeyCode::O)});
    EXPECT_EQ(undo_->UndoSteps.size(), 3u);
    // The shortcut and the bound key arrive in one frame and must count as one request: three
    // steps become two, not one.
    Frame({KeyDown(KeyCode::LeftControl), KeyDown(KeyCode::Z), KeyDown(KeyCode::U)});
    EXPECT_EQ(undo_->UndoSteps.size(), 2u);
    EXPECT_EQ(undo_->RedoSteps.size(), 1u);
    // Left Ctrl has not been released since the previous frame, so Y acts as Ctrl+Y here.
    Frame({KeyUp(KeyCode::Z), KeyUp(KeyCode::U), KeyDown(KeyCode::Y), KeyDown(KeyCode::O)});
    EXPECT_EQ(undo_->UndoSteps.size(), 3u) << "Ctrl+Y and the bound redo key redo one step";
}

} // namespace
} // namespace mireholt
