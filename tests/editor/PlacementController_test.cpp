// The place tool driven by the pointer, as the user paints, erases and picks on the board.
#include "editor/PlacementController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>
#include <string>

#include "editor/CameraController.h"
#include "PlacementFixture.h"
#include "engine/core/ObjectQueries.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "support/TestNames.h"

namespace mireholt {
namespace {

using engine::Vector2;
using engine::Vector3;

// Drives the tool with simulated pointer frames and reads the result from the board, the undo
// history and the labels. Starts with a Front item named Stone selected. Destroyed pieces are only
// pending until the next Step, so tests that remove something Step before they count.
class PlacementControllerTest : public PlacementFixture {
protected:
    void SetUp() override {
        PlacementFixture::SetUp();
        Step();  // starts everything; the tool takes its default item
        stone_ = Item("Stone", ItemCategory::Front);
        // Selected after the first Step because the tool takes its default item at start; from
        // here on, a placed piece reads "Stone" on layer 8.
        tool_->SetSelectedItem(stone_);
    }
    // A piece placed directly (not through the pointer), on its own layer.
    GridPiece* Put(ItemDefinition* item, int x, int y) {
        // PlaceAt neither asks whether the cell is blocked nor records an undo step. Tests can
        // therefore stack several pieces in one cell, and an undo count taken afterwards covers
        // pointer strokes alone.
        engine::GameObject* go = tool_->PlaceAt(item, {static_cast<float>(x), static_cast<float>(y), 0});
        return go->GetComponent<GridPiece>();
    }
    // Null while no preview is shown, for instance when another tool is active, so tests check it
    // before reading its transform.
    engine::GameObject* Preview() const { return tool_->Ghost.get(); }
    engine::Color PreviewColor() const { return tool_->GhostRenderer->color(); }
    size_t PieceCount() const { return Board().size(); }

    ItemDefinition* stone_ = nullptr;
};

TEST_F(PlacementControllerTest, StartTakesTheDefaultItemAndItsReferences) {
    ASSERT_TRUE(tool_->CurrentItem);
    EXPECT_EQ(tool_->Owner.get(), saves_);
    EXPECT_EQ(tool_->AreaSelection.get(), selection_);
    EXPECT_FALSE(tool_->CameraControl) << "the main camera has no controller here";
    // The default item, created at start, was a Front item of sorting order 7 named after its sprite.
    PlacementController* fresh = engine::GameObject::New("Other")->AddComponent<PlacementController>();
    // The default item is taken when the component starts, so a fresh controller needs one Step
    // before CurrentItem can be read.
    Step();
    ASSERT_TRUE(fresh->CurrentItem);
    EXPECT_EQ(fresh->CurrentItem->category(), ItemCategory::Front);
    EXPECT_EQ(fresh->CurrentItem->sortingOrder(), 7);
    EXPECT_EQ(fresh->CurrentItem->name(), "Dirt");
}

// One pointer position in world units and the outcome expected for it. The label counts from the
// board's corner: it is the rounded cell plus 40 across and plus 30 up, so world (2.5, 1.5) rounds
// to cell (2, 2) and reads "42, 32".
struct CellCase {
    float worldX, worldY;
    bool accepted;
    const char* coordinates;  // the label when accepted
};

// GoogleTest finds this by argument-dependent lookup and prints the position when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.worldX << ", " << c.worldY; }

// WithParamInterface adds the parameter to the existing fixture, so these cases run on the same
// board and camera as the plain tests.
class PointerCellTest : public PlacementControllerTest, public testing::WithParamInterface<CellCase> {};

// The camera is centred on the world point, so the pointer at the screen's centre is exactly on it.
TEST_P(PointerCellTest, RoundsHalvesToEvenAndKeepsToTheBoard) {
    const CellCase c = GetParam();
    camera_->transform()->SetPosition({c.worldX, c.worldY, -10});
    // A marker no cell can produce, so a label left untouched can be told apart from one rewritten
    // with the same coordinates.
    coordinate_->SetText("before");
    Frame({MoveTo(640, 360)});
    if (c.accepted) {
        EXPECT_EQ(coordinate_->text(), c.coordinates);
        // The preview sits on the rounded cell, not under the exact pointer position, with z at 0.
        EXPECT_EQ(Preview()->transform()->position(),
                  Vector3(engine::Mathf::Round(c.worldX), engine::Mathf::Round(c.worldY), 0));
    } else {
        EXPECT_EQ(coordinate_->text(), "before") << "off the board the frame stops before the label";
    }
}

// Test names must be unique and hold only characters GoogleTest accepts, so each is built from
// both coordinates and made readable together with the case's index.
INSTANTIATE_TEST_SUITE_P(Edges, PointerCellTest,
                         testing::Values(CellCase{40.5f, 0, true, "80, 30"}, CellCase{-39.5f, 0, false, ""},
                                         CellCase{-39.0f, 0, true, "1, 30"}, CellCase{0, 30.5f, true, "40, 60"},
                                         CellCase{0, -29.5f, false, ""}, CellCase{0, -29.0f, true, "40, 1"},
                                         CellCase{2.5f, 1.5f, true, "42, 32"}),
    [](const testing::TestParamInfo<CellCase>& info) { return testsupport::ReadableName(testsupport::NumberName(info.param.worldX) + "_" + testsupport::NumberName(info.param.worldY), info.index); });

// The press places the first piece and each move adds one, all gathered in a pending step that
// reaches the undo history only on release. One Undo then takes back all five pieces, and one Redo
// restores them.
TEST_F(PlacementControllerTest, ADragAcrossFiveFreeCellsPlacesFiveOnOneUndoStep) {
    Frame({MoveToCell(0, 0), Press(0)});
    for (int x = 1; x <= 4; ++x) Frame({MoveToCell(x, 0)});
    Frame({MoveToCell(4, 0)});  // still held on an occupied cell: nothing more
    EXPECT_EQ(PieceCount(), 5u);
    EXPECT_TRUE(tool_->PendingPrimaryStep);
    EXPECT_TRUE(undo_->IsUndoEmpty()) << "the step waits for the release";
    Frame({Release(0)});
    EXPECT_FALSE(tool_->PendingPrimaryStep);
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 5);
    // The save component keeps one record for each piece placed, in line with the board.
    EXPECT_EQ(saves_->recordCount(), 5u);
    undo_->Undo();
    Step();
    EXPECT_EQ(PieceCount(), 0u);
    undo_->Redo();
    Step();
    EXPECT_EQ(PieceCount(), 5u);
    // Redo must bring back the same pieces and not just the right number: same name, same row, and
    // layer 8, where Front items stand.
    for (const auto& [name, x, y, layer] : Board()) {
        EXPECT_EQ(name, "Stone");
        EXPECT_EQ(y, 0);
        EXPECT_EQ(layer, 8);
    }
}

// The previous cell is left out because the frame before already handled it, and the target is
// included. Without a previous cell, or when the pointer has not left it, the target alone comes
// back, so a press still acts on its own cell.
TEST(StrokeCellsTest, EveryCellOfTheLineAfterTheLastOne) {
    using engine::Vector2Int;
    using Cells = std::vector<Vector2Int>;
    struct Case {
        // Empty at the first cell of a stroke, when there is nothing to draw a line from.
        std::optional<Vector2Int> from;
        Vector2Int to;
        Cells cells;
    } cases[] = {
        {std::nullopt, {3, 4}, {{3, 4}}},
        {Vector2Int{3, 4}, {3, 4}, {{3, 4}}},
        {Vector2Int{0, 0}, {4, 0}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {Vector2Int{0, 0}, {-2, -2}, {{-1, -1}, {-2, -2}}},
        {Vector2Int{0, 0}, {4, 2}, {{1, 0}, {2, 1}, {3, 2}, {4, 2}}},
        {Vector2Int{5, 0}, {5, 3}, {{5, 1}, {5, 2}, {5, 3}}},
    };
    // The shallow line from (0, 0) to (4, 2) shows the rounding: at x = 1 the height is 0.5 and
    // goes to 0, at x = 3 it is 1.5 and goes to 2. That gives (1, 0), (2, 1), (3, 2), (4, 2), the
    // same half-to-even rule as for the pointer.
    for (const Case& c : cases) EXPECT_EQ(PlacementController::StrokeCells(c.from, c.to), c.cells) << c.to;
}

TEST_F(PlacementControllerTest, AFastStrokeLeavesNoHoleAndStaysOneUndoStep) {
    // 37 pixels a frame over 36-pixel cells, then one jump of six cells up and across.
    Frame({MoveTo(ScreenOf(0, 0).x, ScreenOf(0, 0).y), Press(0)});
    // Five moves of 37 pixels make 185, a little over five cells of 36, so the pointer lands in
    // cells 1 to 5 in turn, slightly further off centre each time.
    for (int i = 1; i <= 5; ++i) Frame({MoveTo(ScreenOf(0, 0).x + 37.0f * i, ScreenOf(0, 0).y)});
    Frame({MoveToCell(11, 6)});
    Frame({Release(0)});
    // Built by hand from both parts of the stroke: cells 0 to 5 along the bottom, then the
    // diagonal (6, 1) to (11, 6) filled in by the single jump. Together that is the 12 changes
    // expected below. It is sorted because the comparison with Board() depends on order.
    Standing expected;
    for (int x = 0; x <= 5; ++x) expected.emplace_back("Stone", x, 0, 8);
    for (int i = 1; i <= 6; ++i) expected.emplace_back("Stone", 5 + i, i, 8);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Board(), expected);
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 12);
    undo_->Undo();
    Step();
    EXPECT_EQ(PieceCount(), 0u);

    // The right button erases along its line too.
    for (int x = 0; x <= 5; ++x) Put(stone_, x, 0);
    Step();
    Frame({MoveToCell(0, 0), Press(1)});
    // The pointer reports only cells 0 and 5, so the four pieces between them can go only if
    // erasing follows the line as painting does.
    Frame({MoveToCell(5, 0)});
    Frame({Release(1)});
    EXPECT_EQ(PieceCount(), 0u);
}

// Both events arrive before the tool runs, so the button is already up when it looks. The press
// must still count, once: one piece, and one undo step holding one change.
TEST_F(PlacementControllerTest, APressReleasedInTheSameFramePlacesOnePiece) {
    Frame({MoveToCell(2, 3), Press(0), Release(0)});
    EXPECT_EQ(Board(), Pieces({{"Stone", 2, 3, 8}}));
    Frame();
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 1);
}

// After IgnorePrimaryUntilRelease the whole drag is dead, not just its first cell. The release
// ends the waiting, and the next press paints as usual.
TEST_F(PlacementControllerTest, APressThatBelongedToAnotherToolPaintsNothingUntilReleased) {
    tool_->IgnorePrimaryUntilRelease();
    Frame({MoveToCell(0, 0), Press(0)});
    Frame({MoveToCell(1, 0)});
    Frame({MoveToCell(2, 0)});
    EXPECT_EQ(PieceCount(), 0u);
    Frame({Release(0)});
    Frame({MoveToCell(4, 0), Press(0)});
    Frame({Release(0)});
    EXPECT_EQ(Board(), Pieces({{"Stone", 4, 0, 8}}));
}

TEST_F(PlacementControllerTest, ABlockedCellTurnsThePreviewRedAndPlacesNothing) {
    // The ground strip's layer blocks every category and is never erased.
    auto* ground = engine::GameObject::New("Ground");
    ground->SetLayer(BoardGeometry::GroundLayer);
    ground->transform()->SetPosition({0, 0, 0});
    // The ground is found through its collider and layer and carries no GridPiece, unlike the
    // objects that fill the other layers.
    ground->AddComponent<engine::BoxCollider2D>();
    Frame({MoveToCell(0, 0), Press(0)});
    EXPECT_TRUE(tool_->IsBlocked);
    EXPECT_EQ(PreviewColor(), engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(PieceCount(), 0u);
    // The right button goes down while the left is still held, so erasing is tried on the very
    // cell that refused the placement. The ground must survive it and leave no undo step.
    Frame({Press(1)});
    Frame({Release(1), Release(0)});
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_FALSE(engine::Object::IsDestroyPending(ground));
    EXPECT_TRUE(undo_->IsUndoEmpty());

    // A Middle piece blocks a Front item, and the right button still erases it.
    Put(Item("Rope", ItemCategory::Middle, 4), 2, 0);
    Step();
    Frame({MoveToCell(2, 0), Press(0)});
    EXPECT_TRUE(tool_->IsBlocked);
    EXPECT_EQ(PieceCount(), 1u);
    Frame({Press(1)});
    Frame({Release(1), Release(0)});
    EXPECT_EQ(PieceCount(), 0u);
    // The one step is the removal; the refused placement added none.
    EXPECT_EQ(undo_->UndoSteps.size(), 1u);

    // The blocked state is worked out anew for the cell under the pointer, so a free cell turns
    // the preview back to half-transparent white.
    Frame({MoveToCell(3, 0)});
    EXPECT_FALSE(tool_->IsBlocked);
    EXPECT_EQ(PreviewColor(), engine::Color(1, 1, 1, 0.5f));
}

// Which object blocks a point for a category: the cell's pieces on the category's mask, the one
// placed last first, then the ground strip.
TEST_F(PlacementControllerTest, BlockingAnswersByCellLayerMaskAndTheGround) {
    GridPiece* rope = Put(Item("Rope", ItemCategory::Middle, 4), 0, 0);
    GridPiece* fog = Put(Item("Fog", ItemCategory::Overlay, 1), 0, 0);
    GridPiece* wall = Put(Item("Stone Wall", ItemCategory::Back, 1), 1, 0);
    auto* ground = engine::GameObject::New("Ground");
    ground->SetLayer(BoardGeometry::GroundLayer);
    ground->transform()->SetPosition({3, 0, 0});
    ground->AddComponent<engine::BoxCollider2D>();
    // Put after the ground and on top of it, so the two compete in cell (3, 0): a Detail item is
    // told about the Candle, while a Front or Back item, whose mask leaves out Detail pieces, is
    // told about the ground.
    GridPiece* onGround = Put(Item("Candle", ItemCategory::Detail, 6), 3, 0);
    Step();

    // A point that is not a number belongs to no cell; the lookup must answer "not blocked" for
    // it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2 point;
        ItemCategory category;
        // Null means the point is free for that category.
        engine::GameObject* blocker;
    } cases[] = {
        {{0, 0}, ItemCategory::Front, rope->gameObject()},   // Middle pieces block Front items
        {{0, 0}, ItemCategory::Middle, rope->gameObject()},
        {{0, 0}, ItemCategory::Overlay, fog->gameObject()},
        {{0, 0}, ItemCategory::Back, nullptr},
        {{0, 0}, ItemCategory::Detail, nullptr},
        {{0.49f, -0.49f}, ItemCategory::Front, rope->gameObject()},
        {{0.5f, 0}, ItemCategory::Front, rope->gameObject()},  // an edge counts in the even cell
        {{1, 0}, ItemCategory::Back, wall->gameObject()},
        {{1.5f, 0}, ItemCategory::Back, nullptr},
        {{1, 0}, ItemCategory::Front, nullptr},
        {{3, 0}, ItemCategory::Detail, onGround->gameObject()},  // the piece, newer than the ground
        {{3, 0}, ItemCategory::Front, ground},
        {{3, 0}, ItemCategory::Back, ground},
        {{3.5f, 0.5f}, ItemCategory::Overlay, ground},  // the collider's edge
        {{2, 0}, ItemCategory::Front, nullptr},
        {{nan, 0}, ItemCategory::Front, nullptr},
    };
    // Pieces are matched by rounded cell, not by outline. At (0.5, 0) the x rounds to 0 and hits
    // the Rope, while at (1.5, 0) it rounds to 2 and misses the wall in cell 1. The ground answers
    // up to its collider's edge, so (3.5, 0.5) still hits it.
    for (const Case& c : cases) {
        engine::GameObject* hit = nullptr;
        EXPECT_EQ(tool_->TryGetBlockingHit(c.point, c.category, hit), c.blocker != nullptr)
            << c.point.x << ", " << c.point.y << " for " << ItemCategories::Name(c.category);
        EXPECT_EQ(hit, c.blocker) << c.point.x << ", " << c.point.y << " for " << ItemCategories::Name(c.category);
    }

    // A mask without the ground layer is not blocked by the ground.
    tool_->FrontMask = BoardGeometry::LayerBit(BoardGeometry::FrontLayer);
    EXPECT_FALSE(tool_->IsCellBlocked({3, 0}, ItemCategory::Front));
}

// Destroy only marks an object until the next Step, so the lookup has to pass over marked ones
// itself. Otherwise a cell cleared and repainted within one frame would refuse the new piece.
TEST_F(PlacementControllerTest, APieceDestroyedThisFrameNoLongerBlocks) {
    GridPiece* rope = Put(Item("Rope", ItemCategory::Middle, 4), 0, 0);
    GridPiece* stone = Put(stone_, 0, 0);
    auto* ground = engine::GameObject::New("Ground");
    ground->SetLayer(BoardGeometry::GroundLayer);
    ground->transform()->SetPosition({1, 0, 0});
    ground->AddComponent<engine::BoxCollider2D>();
    Step();
    engine::GameObject* hit = nullptr;
    ASSERT_TRUE(tool_->TryGetBlockingHit({0, 0}, ItemCategory::Front, hit));
    // Both pieces are on the Front mask; the Stone answers first because it was placed last.
    EXPECT_EQ(hit, stone->gameObject());
    engine::Object::Destroy(stone->gameObject());
    ASSERT_TRUE(tool_->TryGetBlockingHit({0, 0}, ItemCategory::Front, hit));
    EXPECT_EQ(hit, rope->gameObject()) << "the one below it answers this frame";
    engine::Object::Destroy(rope->gameObject());
    EXPECT_FALSE(tool_->TryGetBlockingHit({0, 0}, ItemCategory::Front, hit));
    // The out parameter still held the Rope from the query before, so this shows that a miss
    // resets it to null.
    EXPECT_EQ(hit, nullptr);
    engine::Object::Destroy(ground);
    EXPECT_FALSE(tool_->IsCellBlocked({1, 0}, ItemCategory::Front)) << "nor does a ground cell";

    // The painting stroke of the same frame fills the cell again.
    Frame({MoveToCell(0, 0), Press(0), Release(0)});
    // Only the new Stone stands; the two pieces destroyed above are gone and do not show up beside
    // it.
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}}));
}

// Each category erases its own layer: Front 8, Middle 9, Back 10, Detail 11, Overlay 12. Front and
// Middle also erase each other. A category outside the enum, here 7, is treated like Detail, and
// layer 13 is refused.
TEST(EraseRuleTest, OwnLayerAndFrontMiddlePairsButNeverTheGround) {
    struct Case {
        ItemCategory category;
        int layer;
        bool erases;
    };
    const Case cases[] = {
        {ItemCategory::Front, 8, true},    {ItemCategory::Front, 9, true},    {ItemCategory::Front, 10, false},
        {ItemCategory::Middle, 9, true},   {ItemCategory::Middle, 8, true},   {ItemCategory::Middle, 11, false},
        {ItemCategory::Back, 10, true},    {ItemCategory::Back, 8, false},    {ItemCategory::Detail, 11, true},
        {ItemCategory::Detail, 12, false}, {ItemCategory::Overlay, 12, true}, {ItemCategory::Overlay, 8, false},
        {static_cast<ItemCategory>(7), 11, true},                             {ItemCategory::Front, 13, false},
        {ItemCategory::Detail, 13, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementController::EraseRuleAccepts(c.category, c.layer), c.erases)
            << static_cast<int>(c.category) << " on layer " << c.layer;
}

// Erasing passes two gates: the selected item's block mask decides what can be hit, then the erase
// rule decides whether the hit may go. Here the mask already stops a Back item from reaching the
// Rope, and the wall passes both.
TEST_F(PlacementControllerTest, TheRightButtonErasesByTheRule) {
    Put(Item("Rope", ItemCategory::Middle, 4), 0, 0);
    Put(Item("Stone Wall", ItemCategory::Back, 1), 1, 0);
    Step();
    // A Back item's mask holds only layer 10 and the ground: the Rope cannot even be hit.
    tool_->SetSelectedItem(Item("Dirt Wall", ItemCategory::Back, 1));
    Frame({MoveToCell(0, 0), Press(1)});
    Frame({Release(1)});
    EXPECT_EQ(PieceCount(), 2u);
    Frame({MoveToCell(1, 0), Press(1)});
    Frame({Release(1)});
    EXPECT_EQ(Board(), Pieces({{"Rope", 0, 0, 9}}));
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    // A removal is stored as a change flagged as removed, which is how Undo can tell it from a
    // placement.
    EXPECT_TRUE(undo_->UndoSteps[0].changes()[0].removed());
}

TEST_F(PlacementControllerTest, EraseModeOnAnotherCategorysPieceRemovesNothingAndStopsTheFrame) {
    // A Detail mask that also sees Front pieces: the hit is there, the rule refuses it.
    tool_->DetailMask |= BoardGeometry::LayerBit(BoardGeometry::FrontLayer);
    Put(stone_, 0, 0);
    tool_->SetSelectedItem(Item("Torch", ItemCategory::Detail, 6));
    Step();
    // Turning the mode on also disables the button, and the mode lasts only while the button stays
    // that way.
    tool_->OnEraseButton();
    EXPECT_TRUE(tool_->EraseMode);
    EXPECT_FALSE(eraseButton_->interactable());
    // Writes a known label first, cell (3, 3) giving "43, 33", so the next frame can show that it
    // was not rewritten.
    Frame({MoveToCell(3, 3)});
    EXPECT_EQ(coordinate_->text(), "43, 33");
    Frame({MoveToCell(0, 0), Press(0)});
    EXPECT_EQ(coordinate_->text(), "43, 33") << "a refused erase stops before the label";
    Frame({Release(0)});
    EXPECT_EQ(PieceCount(), 1u);
    // With the button up no erase is attempted, so the frame runs through to the label for cell
    // (0, 0).
    EXPECT_EQ(coordinate_->text(), "40, 30");
}

// In erase mode the left button erases as well, so both buttons aim at the same piece in one
// frame. The removal must be recorded once, or Undo would bring back two Stones in the cell.
TEST_F(PlacementControllerTest, EraseModeWithBothButtonsRecordsOneRemoval) {
    Put(stone_, 0, 0);
    Step();
    tool_->OnEraseButton();
    Frame({MoveToCell(0, 0), Press(0), Press(1)});
    Frame({Release(0), Release(1)});
    EXPECT_EQ(PieceCount(), 0u);
    ASSERT_EQ(undo_->UndoSteps.size(), 1u);
    EXPECT_EQ(undo_->UndoSteps[0].Count(), 1);
    undo_->Undo();
    Step();
    EXPECT_EQ(Board(), Pieces({{"Stone", 0, 0, 8}}));
}

// Being on a piece layer is not enough: off the ground layer an object counts only if it carries a
// GridPiece. The erase attempt must not leave an open right-button step behind either.
TEST_F(PlacementControllerTest, AColliderWithoutAPieceNeitherBlocksNorIsErased) {
    auto* stray = engine::GameObject::New("Stray");
    stray->SetLayer(8);
    stray->AddComponent<engine::BoxCollider2D>();
    EXPECT_FALSE(tool_->IsCellBlocked({0, 0}, ItemCategory::Front)) << "off the ground layer only pieces block";
    Frame({MoveToCell(0, 0), Press(1)});
    Frame({Release(1)});
    EXPECT_FALSE(engine::Object::IsDestroyPending(stray));
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_TRUE(undo_->IsUndoEmpty());
    EXPECT_FALSE(tool_->PendingRightStep);
}

TEST_F(PlacementControllerTest, TheEraseButtonEndsEraseModeWhenItIsInteractableAgain) {
    tool_->OnEraseButton();
    Step();
    EXPECT_TRUE(tool_->EraseMode);
    EXPECT_EQ(itemText_->text(), PlacementController::EraseModeLabelText);
    // The tool watches the button's state each frame, so making it interactable again, from
    // wherever that is done, ends the mode at the next Step and puts the item's name back on the
    // label.
    eraseButton_->SetInteractable(true);
    Step();
    EXPECT_FALSE(tool_->EraseMode);
    EXPECT_EQ(itemText_->text(), "Stone");
}

// Picks with a full middle click, press and release in separate frames, and reads back which item
// the tool then holds.
class EyedropperTest : public PlacementControllerTest {
protected:
    // Middle click on the cell; returns the picked item's name.
    std::string PickAt(int x, int y) {
        Frame({MoveToCell(x, y), Press(2)});
        Frame({Release(2)});
        return tool_->CurrentItem ? tool_->CurrentItem->name() : "<none>";
    }
};

// Rank is compared before sorting order: Rope with 4 beats Mark with 30, and Fog with 1 beats the
// wall with 900. Order counts only inside a rank, where Torch with 8 beats Candle with 6.
TEST_F(EyedropperTest, FrontPiecesWinOverOverlayAndTheHigherSortingOrderWithinARank) {
    Put(Item("Mark", ItemCategory::Overlay, 30), 0, 0);
    Put(Item("Rope", ItemCategory::Middle, 4), 0, 0);
    Step();
    EXPECT_EQ(PickAt(0, 0), "Rope");
    Put(Item("Stone Wall", ItemCategory::Back, 900), 1, 0);
    Put(Item("Fog", ItemCategory::Overlay, 1), 1, 0);
    Step();
    EXPECT_EQ(PickAt(1, 0), "Fog") << "Overlay pieces beat Back pieces whatever their order";
    Put(Item("Candle", ItemCategory::Detail, 6), 2, 0);
    Put(Item("Torch", ItemCategory::Detail, 8), 2, 0);
    Step();
    EXPECT_EQ(PickAt(2, 0), "Torch");
}

TEST_F(EyedropperTest, ATieGoesToThePiecePlacedLastAndADestroyedPieceIsPassedOver) {
    Put(Item("Candle", ItemCategory::Detail, 6), 0, 0);
    GridPiece* crystal = Put(Item("Crystal", ItemCategory::Detail, 6), 0, 0);
    GridPiece* torch = Put(Item("Torch", ItemCategory::Detail, 8), 0, 0);
    Step();
    // Torch wins by its order of 8. Once it is destroyed, Candle and Crystal tie at 6 and Crystal,
    // placed later, is picked.
    EXPECT_EQ(tool_->PickPieceAt({0, 0}), torch);
    engine::Object::Destroy(torch->gameObject());
    EXPECT_EQ(tool_->PickPieceAt({0.3f, -0.4f}), crystal) << "destroyed this frame: no longer picked";
    EXPECT_EQ(tool_->PickPieceAt({0.5f, 0}), crystal) << "a point on the edge counts in the even cell";
    EXPECT_EQ(tool_->PickPieceAt({1.5f, 0}), nullptr);
    EXPECT_EQ(tool_->PickPieceAt({std::numeric_limits<float>::quiet_NaN(), 0}), nullptr);
    Step();
    EXPECT_EQ(PickAt(0, 0), "Crystal");
}

TEST_F(EyedropperTest, APickClonesTheItemEndsEraseModeAndRelabels) {
    GridPiece* piece = Put(Item("Torch", ItemCategory::Detail, 8), 0, 0);
    Step();
    tool_->OnEraseButton();
    EXPECT_EQ(PickAt(0, 0), "Torch");
    EXPECT_FALSE(tool_->EraseMode);
    // The tool must not share the item with the piece, or a change to the selection would alter a
    // piece already standing.
    EXPECT_NE(tool_->CurrentItem.get(), piece->definition()) << "a clone, not the piece's own item";
    EXPECT_EQ(tool_->CurrentItem->sortingOrder(), 8);
    EXPECT_EQ(itemText_->text(), "Torch");
}

TEST_F(EyedropperTest, AMiddleDragThatPannedPicksNothing) {
    auto* camControl = engine::GameObject::New("Cam")->AddComponent<CameraController>();
    // Disabled so that the controller's own update leaves MiddleDragged as the test sets it.
    camControl->SetEnabled(false);
    tool_->CameraControl = camControl;
    Put(Item("Torch", ItemCategory::Detail, 8), 0, 0);
    Step();
    camControl->MiddleDragged = true;
    // The click is ignored after a pan, so the item selected before it stays.
    EXPECT_EQ(PickAt(0, 0), "Stone");
    camControl->MiddleDragged = false;
    EXPECT_EQ(PickAt(0, 0), "Torch");
}

TEST_F(PlacementControllerTest, AnotherToolOrPanelKeepsTheToolStillWithoutAPreview) {
    // The clipboard's own frame closes a tool opened without an operation: it stands still here.
    clipboard_->SetEnabled(false);
    // Each entry switches one flag that should hold the tool back. They are set one at a time, so
    // a failure names the condition that was not respected.
    const std::pair<const char*, std::function<void(bool)>> holders[] = {
        {"clipboard", [&](bool on) { clipboard_->Active = on; }},
        {"shape tool", [&](bool on) { shapes_->Active = on; }},
        {"selection mode", [&](bool on) { selection_->Active = on; }},
        {"move mode", [&](bool on) { hud_->MoveMode = on; }},
        {"statistics", [&](bool on) { hud_->StatisticsOpen = on; }},
        {"pause menu", [&](bool on) { hud_->PauseMenuOpen = on; }},
    };
    Frame({MoveToCell(5, 5)});
    ASSERT_TRUE(Preview());
    for (const auto& [label, set] : holders) {
        set(true);
        // A whole press and release happens while the flag is on, so no stroke is left open to go
        // on painting once it is off.
        Frame({MoveToCell(0, 0), Press(0)});
        Frame({Release(0)});
        EXPECT_FALSE(Preview()) << label;
        EXPECT_EQ(PieceCount(), 0u) << label;
        set(false);
        Frame({MoveToCell(5, 5)});
        EXPECT_TRUE(Preview()) << label << ": the preview comes back the next frame";
    }
}

// Without an item the tool stops before it moves the preview, which therefore stays in cell (2, 2)
// although the pointer has gone to (0, 0).
TEST_F(PlacementControllerTest, NoItemShowsItsLabelStopsPlacingAndLeavesThePreview) {
    Frame({MoveToCell(2, 2)});
    const Vector3 where = Preview()->transform()->position();
    tool_->SetSelectedItem(nullptr);
    EXPECT_EQ(itemText_->text(), PlacementController::NoItemLabelText);
    Frame({MoveToCell(0, 0), Press(0)});
    Frame({Release(0)});
    EXPECT_EQ(PieceCount(), 0u);
    ASSERT_TRUE(Preview());
    EXPECT_EQ(Preview()->transform()->position(), where);
}

TEST_F(PlacementControllerTest, TheItemLabelIsFoundBesideTheCoordinatesAndStyledOnce) {
    EXPECT_EQ(tool_->ItemLabel.get(), itemText_);
    ASSERT_TRUE(tool_->ItemLabelBackground);
    EXPECT_EQ(tool_->ItemLabelBackground->gameObject()->name(), "ItemLabelPanel");
    ASSERT_TRUE(tool_->ItemLabelBackgroundImage);
    EXPECT_EQ(tool_->ItemLabelBackgroundImage->color(), PlacementController::LabelBackgroundColor);
    EXPECT_FALSE(tool_->ItemLabelBackgroundImage->raycastTarget());
    EXPECT_EQ(itemText_->alignment(), engine::TextAlignmentOptions::Right);
    EXPECT_EQ(itemText_->overflowMode(), engine::TextOverflowModes::Ellipsis);
    EXPECT_EQ(itemText_->margin(), PlacementController::LabelTextMargin);
    EXPECT_LE(itemText_->fontSize(), 20.0f);

    // Styled once: a colour the scene gives later stays.
    itemText_->SetColor(engine::Color(0, 1, 0, 1));
    tool_->SetSelectedItem(Item("Brick", ItemCategory::Front));
    Step();
    EXPECT_EQ(itemText_->color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(itemText_->text(), "Brick");

    // The box fits the text within 42 to 520 wide and at least 28 high.
    const float w = tool_->ItemLabelBackground->rect().width;
    EXPECT_GE(w, 42.0f);
    EXPECT_LE(w, 520.0f);
    EXPECT_GE(tool_->ItemLabelBackground->rect().height, 28.0f);
    // Checks both ends of the width clamp: 400 wide letters are cut to 520, and an empty text
    // still keeps the minimum of 42.
    tool_->FitItemLabel(std::string(400, 'W'));
    EXPECT_FLOAT_EQ(tool_->ItemLabelBackground->rect().width, 520.0f);
    tool_->FitItemLabel("");
    EXPECT_FLOAT_EQ(tool_->ItemLabelBackground->rect().width, 42.0f);
}

// Repeats the placing tests with fingers. ScreenOf turns a cell into the screen point a touch
// reports, so events can be written in cells.
class TouchTest : public PlacementControllerTest {
protected:
    void SetUp() override {
        PlacementControllerTest::SetUp();
        engine::InputSystem::SetDevicesPresent(true, true, true);
        Step();
    }
    static engine::InputEvent Began(int id, int x, int y) { return engine::InputEvent::TouchBegan(id, ScreenOf(x, y)); }
    static engine::InputEvent Moved(int id, int x, int y) { return engine::InputEvent::TouchMoved(id, ScreenOf(x, y)); }
    static engine::InputEvent Ended(int id, int x, int y) { return engine::InputEvent::TouchEnded(id, ScreenOf(x, y)); }
};

// The short hold leaves time for a second finger to land before anything is placed. Once it has
// passed, the finger paints without waiting again, so the move to the next cell places at once.
TEST_F(TouchTest, AFingerPlacesOnlyAfterBeingHeldBriefly) {
    Frame({Began(1, 0, 0)});
    EXPECT_EQ(PieceCount(), 0u);
    Step();  // 1/60 s held
    EXPECT_EQ(PieceCount(), 0u);
    Step();  // 2/60 s ≥ 0.025 s
    EXPECT_EQ(PieceCount(), 1u);
    Frame({Moved(1, 1, 0)});
    EXPECT_EQ(PieceCount(), 2u);
    Frame({Ended(1, 1, 0)});
    Step();
    EXPECT_EQ(undo_->UndoSteps.size(), 1u);
    // -1 stands for no finger held; a stale id here could tie the next stroke to a finger already
    // lifted.
    EXPECT_EQ(tool_->HeldTouchId, -1);
}

TEST_F(TouchTest, ASecondFingerRevertsTheStrokeAndNothingHappensUntilAllAreLifted) {
    Frame({Began(1, 0, 0)});
    // Two steps of 1/60 s pass the hold time, so the stroke is really painting when the second
    // finger arrives.
    Step(2);
    Frame({Moved(1, 1, 0)});
    ASSERT_EQ(PieceCount(), 2u);
    // A second finger means a gesture, not painting. The pending step is reverted and dropped
    // instead of being committed, which is why the undo history stays empty.
    Frame({Began(2, 5, 5)});
    EXPECT_TRUE(tool_->MultiTouchActive);
    EXPECT_FALSE(tool_->PendingPrimaryStep);
    Step();
    EXPECT_EQ(PieceCount(), 0u) << "the stroke's pieces are taken back";
    EXPECT_TRUE(undo_->IsUndoEmpty());
    Frame({Ended(2, 5, 5)});
    Frame({Moved(1, 3, 0)});
    // Longer than the hold time, so only the wait for every finger to lift can be keeping the
    // remaining one from placing.
    Step(3);
    EXPECT_EQ(PieceCount(), 0u) << "one finger left: still waiting";
    Frame({Ended(1, 3, 0)});
    Step();
    EXPECT_FALSE(tool_->MultiTouchActive);
    Frame({Began(3, 4, 0)});
    Step(2);
    EXPECT_EQ(PieceCount(), 1u) << "a new single touch places again";
}

class SingleItemTest : public PlacementControllerTest {};

// No Step runs between the two calls, so RemoveAt has to find a piece that was created in the same
// frame.
TEST_F(SingleItemTest, PlaceAtThenRemoveAtInOneFrameDestroysTheNewPiece) {
    engine::GameObject* go = tool_->PlaceAt(stone_, {3, 3, 0});
    EXPECT_EQ(go->transform()->parent(), controllerObject_->transform());
    EXPECT_NE(go->GetComponent<GridPiece>()->definition(), stone_) << "the piece holds a clone";
    EXPECT_EQ(go->GetComponent<GridPiece>()->owner(), saves_);
    tool_->RemoveAt(stone_, {3, 3, 0});
    EXPECT_TRUE(engine::Object::IsDestroyPending(go));
    Step();
    EXPECT_EQ(PieceCount(), 0u);
}

// The first three calls each differ in one respect: the category, the case of the name, the cell.
// None may remove the Stone. The last is off centre, but (0.4, -0.3) rounds to cell (0, 0).
TEST_F(SingleItemTest, RemoveAtMatchesNameAndCategory) {
    Put(stone_, 0, 0);
    Step();
    tool_->RemoveAt(Item("Stone", ItemCategory::Back), {0, 0, 0});
    tool_->RemoveAt(Item("stone", ItemCategory::Front), {0, 0, 0});
    tool_->RemoveAt(stone_, {1, 0, 0});
    Step();
    EXPECT_EQ(PieceCount(), 1u);
    tool_->RemoveAt(stone_, {0.4f, -0.3f, 0});
    Step();
    EXPECT_EQ(PieceCount(), 0u) << "by the position's rounded cell";
}

// A 32 × 32 PNG of one colour.
std::shared_ptr<const std::vector<uint8_t>> Picture(uint8_t r) {
    // The red value marks which picture was used. PNG is lossless, so it comes back exactly when
    // the bytes are decoded.
    auto tex = engine::Texture2D::Create(32, 32);
    std::vector<engine::Color32> px(32 * 32, engine::Color32{r, 10, 20, 255});
    tex->SetPixels32(px);
    tex->Apply();
    return std::make_shared<const std::vector<uint8_t>>(engine::ImageConversion::EncodeToPNG(*tex));
}

// Walks down the sources for a custom item: its own PNG bytes, the layout's entry of the same
// name, then the fallback sprite. An item whose name lacks the custom prefix skips all of these
// and shows its own sprite, even if that is null.
TEST_F(SingleItemTest, ResolveSpriteOfCatalogueAndCustomItems) {
    EXPECT_EQ(tool_->ResolveSprite(nullptr), nullptr);
    EXPECT_EQ(tool_->ResolveSprite(stone_), stone_->sprite());
    ItemDefinition* bare = Item("Nothing Here", ItemCategory::Front);
    EXPECT_EQ(tool_->ResolveSprite(bare), nullptr) << "a catalogue item shows its own sprite, even none";

    const std::string name = std::string(EditorNames::CustomImagePrefix) + "3";
    ItemDefinition* custom = Item(name, ItemCategory::Front);
    custom->SetMainPng(Picture(200));
    auto own = tool_->ResolveSprite(custom);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->texture()->GetPixel32(5, 5).r, 200);

    // Empty bytes: the layout's entry of that name gives the picture.
    custom->SetMainPng(std::make_shared<const std::vector<uint8_t>>());
    auto entry = std::make_shared<CustomImageEntry>();
    entry->Name = name;
    entry->Png = Picture(90);
    // A null entry ahead of the real one: the search must step over it.
    saves_->data()->CustomImages->push_back(nullptr);
    saves_->data()->CustomImages->push_back(entry);
    auto fromEntry = tool_->ResolveSprite(custom);
    ASSERT_TRUE(fromEntry);
    EXPECT_EQ(fromEntry->texture()->GetPixel32(5, 5).r, 90);

    // No entry and no sprite: the fallback sprite.
    entry->Name = name + "0";
    // The entry's name now merely starts with the item's name, so it must not match; names are
    // compared whole.
    EXPECT_EQ(tool_->ResolveSprite(custom), AssetCache::Load(EditorNames::CustomImageFallbackSpriteKey));
    EXPECT_TRUE(AssetCache::Load(EditorNames::CustomImageFallbackSpriteKey)) << "the content has the fallback";
    // Without an owner the item's own sprite (none).
    tool_->Owner = nullptr;
    EXPECT_EQ(tool_->ResolveSprite(custom), nullptr);
}

TEST_F(SingleItemTest, BlockMasksByCategory) {
    EXPECT_EQ(tool_->GetBlockMask(ItemCategory::Front), tool_->FrontMask);
    EXPECT_EQ(tool_->GetBlockMask(ItemCategory::Back), tool_->BackMask);
    EXPECT_EQ(tool_->GetBlockMask(ItemCategory::Middle), tool_->MiddleMask);
    EXPECT_EQ(tool_->GetBlockMask(ItemCategory::Detail), tool_->DetailMask);
    EXPECT_EQ(tool_->GetBlockMask(ItemCategory::Overlay), tool_->OverlayMask);
    // An out-of-range category falls back to the Detail mask, in line with the erase rule, which
    // treats such a category as Detail too.
    EXPECT_EQ(tool_->GetBlockMask(static_cast<ItemCategory>(9)), tool_->DetailMask);
}

} // namespace
} // namespace mireholt
