/*
 * Checks how pieces enter and leave the shared index of board cells, and how their records follow
 * them in the document of the world save controller. A placed piece is registered under its
 * rounded cell, takes its layer and look from its category, and gets a record once a layout is
 * loaded. Destroy takes effect in the engine's pass at the end of a frame, so the tests call Step
 * before they expect the board to change. Batches hold back the dirty mark until the outermost one
 * ends. The index, the batch depth and the back stamp are static, so pieces share them.
 */
#include "editor/GridPiece.h"

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/AnimatedTileTicker.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using engine::Vector2Int;
using engine::Vector3;

class GridPieceTest : public EditorFixture {};

// Halves go to the even neighbour: 0.5 becomes 0, while 1.5 and 2.5 both become 2. Rounding halves
// up would put 2.5 in cell 3. The z of 9 in one case shows that depth has no part in the cell.
TEST(GridPieceCells, PositionsRoundToTheEvenNeighbour) {
    struct Case {
        Vector3 position;
        Vector2Int cell;
    };
    const Case cases[] = {
        {{0.5f, 1.5f, 0}, {0, 2}},   {{-0.5f, 2.5f, 0}, {0, 2}},  {{1.5f, -1.5f, 0}, {2, -2}},
        {{2.5f, -2.5f, 9}, {2, -2}}, {{-39.0f, 30.0f, 0}, {-39, 30}}, {{0.49f, -0.51f, 0}, {0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridPiece::CellOfPosition(c.position), c.cell) << c.position.x << ", " << c.position.y;
}

TEST_F(GridPieceTest, ASpawnedPieceRegistersAndKeepsItsRecordInTheLiveDocument) {
    WorldSaveController* owner = MakeController();
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 3.0f, 4.0f, owner);

    EXPECT_TRUE(piece->isInitialised());
    EXPECT_TRUE(piece->isRegistered());
    EXPECT_EQ(piece->cell(), Vector2Int(3, 4));
    EXPECT_EQ(PiecesIn({3, 4}), 1u);
    EXPECT_EQ(piece->gameObject()->transform()->parent(), root_->transform());
    EXPECT_TRUE(owner->IsDirty());

    ASSERT_EQ(owner->data()->PlacedObjects->size(), 1u);
    const auto& record = owner->data()->PlacedObjects->front();
    // This compares the values of the record; the next line compares the pointers. Because the
    // controller and the list share one record, a change made through either is seen by both.
    EXPECT_EQ(*record, (PlacedObjectData{"Stone", "Stone", 0, 7, 3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(owner->RecordOf(piece), record) << "the controller keeps the very record of the list";
}

TEST_F(GridPieceTest, SpawnedObjectsCarryTheirCategorysLayerAndRendererAndStandInTheirCell) {
    struct Case {
        ItemCategory category;
        int layer;
        float alpha;
    };
    // The value 7 names no category and falls back to the layer of Detail, 11. Overlay is the one
    // category drawn at half opacity.
    const Case cases[] = {
        {ItemCategory::Front, 8, 1.0f},   {ItemCategory::Back, 10, 1.0f},   {ItemCategory::Middle, 9, 1.0f},
        {ItemCategory::Detail, 11, 1.0f}, {ItemCategory::Overlay, 12, 0.5f}, {static_cast<ItemCategory>(7), 11, 1.0f},
    };
    // The pieces stand 3 cells apart, so the probes around one of them cannot meet its neighbour.
    float x = -30.0f;
    for (const Case& c : cases) {
        GridPiece* piece = Place(Item("Stone", c.category, 3), x, 0.0f);
        engine::GameObject* go = piece->gameObject();
        SCOPED_TRACE(ItemCategories::Name(c.category));
        EXPECT_EQ(go->layer(), c.layer);
        EXPECT_EQ(go->name(), "Stone");
        EXPECT_FLOAT_EQ(piece->GetRenderer()->color().a, c.alpha);
        EXPECT_EQ(piece->GetRenderer()->sortingOrder(), 3);
        GridPiece* found = nullptr;
        // 0.49 off the centre still rounds to the piece's cell, and 0.51 off it to the next: for
        // the piece at -30, -29.51 gives -30 and -29.49 gives -29.
        EXPECT_TRUE(GridPiece::TryGetAt({x + 0.49f, 0.49f, 0}, 1 << c.layer, found));
        EXPECT_EQ(found, piece);
        EXPECT_FALSE(GridPiece::TryGetAt({x, 0.0f, 0}, ~(1 << c.layer), found)) << "found on its own layer only";
        EXPECT_FALSE(GridPiece::TryGetAt({x + 0.51f, 0.0f, 0}, 1 << c.layer, found)) << "in its own cell only";
        x += 3.0f;
    }
}

TEST_F(GridPieceTest, ADestroyedPieceIsSkippedAtOnceAndLeavesMapAndRecordsAtTheEndOfTheFrame) {
    WorldSaveController* owner = MakeController();
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 1.0f, 1.0f, owner);
    // Placing the piece marked the world dirty. The mark is cleared so that the one expected at
    // the end can only come from the removal.
    owner->ClearDirty();

    Destroy(piece);
    GridPiece* found = nullptr;
    EXPECT_FALSE(GridPiece::TryGetAt({1, 1, 0}, ~0, found)) << "a piece destroyed this frame is not found again";
    EXPECT_FALSE(GridPiece::FindByName({1, 1, 0}, "Stone", ItemCategory::Front, found));
    // Lookups and registration differ within this frame: TryGetAt and FindByName pass over a piece
    // that waits for destruction, while the cell and the document still hold it.
    EXPECT_EQ(PiecesIn({1, 1}), 1u) << "it is still registered until the destroy pass";
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 1u);

    // The destroy pass runs in this step. It takes the piece out of its cell, drops the cell once
    // it is empty, and removes the record.
    Step();
    EXPECT_TRUE(GridPiece::Board().At({1, 1}).empty()) << "an emptied cell leaves the index";
    EXPECT_EQ(GridPiece::Board().OccupiedCells(), 0u);
    EXPECT_TRUE(owner->data()->PlacedObjects->empty());
    EXPECT_EQ(owner->recordCount(), 0u);
    EXPECT_TRUE(owner->IsDirty());
}

TEST_F(GridPieceTest, ABatchMarksTheWorldDirtyOnceWhenItsOutermostEndComes) {
    WorldSaveController* owner = MakeController();
    // Two begins give a depth of 2, so the first end leaves 1 and the second reaches 0, where the
    // held back mark is handed to the controller.
    GridPiece::BeginBatch();
    GridPiece::BeginBatch();
    for (int i = 0; i < 3; ++i) Place(Item("Stone", ItemCategory::Front), static_cast<float>(i), 0.0f, owner);
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 3u) << "records are kept piece by piece";
    EXPECT_TRUE(GridPiece::PendingDirty());
    // This clears the controller's own flag but not the pending one kept by GridPiece, so the
    // dirty mark seen after the last end must come from the pending flag.
    owner->ClearDirty();

    GridPiece::EndBatch();
    EXPECT_EQ(GridPiece::BatchDepth(), 1);
    EXPECT_FALSE(owner->IsDirty()) << "an inner end marks nothing";
    EXPECT_TRUE(GridPiece::PendingDirty());

    GridPiece::EndBatch();
    EXPECT_EQ(GridPiece::BatchDepth(), 0);
    EXPECT_TRUE(owner->IsDirty());
    EXPECT_FALSE(GridPiece::PendingDirty());

    owner->ClearDirty();
    // The depth stays at 0 and does not go to -1; otherwise the next BeginBatch would only bring
    // it back to 0 and open no batch.
    GridPiece::EndBatch();
    EXPECT_EQ(GridPiece::BatchDepth(), 0) << "an unmatched end is ignored";
    GridPiece::BeginBatch();
    GridPiece::EndBatch();
    EXPECT_FALSE(owner->IsDirty()) << "a batch without changes marks nothing";
}

TEST_F(GridPieceTest, PiecesDestroyedInABatchThatEndsInTheSameFrameMarkTheWorldThemselves) {
    WorldSaveController* owner = MakeController();
    GridPiece* a = Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f, owner);
    GridPiece* b = Place(Item("Brick", ItemCategory::Front), 1.0f, 0.0f, owner);
    owner->ClearDirty();

    GridPiece::BeginBatch();
    Destroy(a);
    Destroy(b);
    // The batch is over before the destroy pass runs, so it has no change to report. The pieces
    // leave the board later, outside any batch, and each removal has to mark the world by itself.
    GridPiece::EndBatch();
    EXPECT_FALSE(owner->IsDirty()) << "nothing left the board yet";
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 2u);

    Step();
    EXPECT_TRUE(owner->IsDirty());
    EXPECT_TRUE(owner->data()->PlacedObjects->empty());
    EXPECT_TRUE(GridPiece::Board().Empty());
}

// Bulk removals (an undo, a cleared area, the board going away) take records out in one pass;
// the document must still read right at every moment and keep its order.
TEST_F(GridPieceTest, RemovalsInABatchLeaveTheDocumentInOrderWhenReadAndAtTheEnd) {
    WorldSaveController* owner = MakeController();
    // The document is held directly, since reading through owner->data() may itself bring the list
    // up to date. Checks made through this pointer show what is already in the document without
    // such a read.
    const std::shared_ptr<SaveData> document = owner->data();
    std::vector<GridPiece*> pieces;
    for (int i = 0; i < 6; ++i) pieces.push_back(Place(Item("Stone", ItemCategory::Front), static_cast<float>(i), 0.0f, owner));
    std::vector<WorldSaveController::Record> kept;
    // The records of pieces 1, 3 and 5 are noted before the removals, as the list that must
    // remain, in this order.
    for (int i : {1, 3, 5}) kept.push_back(owner->RecordOf(pieces[i]));

    GridPiece::BeginBatch();
    // DestroyImmediate takes the pieces out while the batch is still open, where Destroy would
    // wait until after its end. They go in the order 4, 0, 2, so the removals do not follow the
    // order of the list.
    engine::Object::DestroyImmediate(pieces[4]->gameObject());
    engine::Object::DestroyImmediate(pieces[0]->gameObject());
    EXPECT_EQ(owner->recordCount(), 4u);
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 4u) << "read during the batch";
    engine::Object::DestroyImmediate(pieces[2]->gameObject());
    GridPiece::EndBatch();
    EXPECT_EQ(*document->PlacedObjects, kept) << "the batch end applies them to the document itself";

    // Switching a piece off takes its record out just as destroying it does. Records 1 and 5 are
    // left, and once piece 5 is destroyed only record 1 remains.
    pieces[3]->SetEnabled(false);  // outside a batch, a piece that stays: at once
    EXPECT_EQ(document->PlacedObjects->size(), 2u);
    Destroy(pieces[5]);
    Step();
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 1u) << "destroyed pieces' records go when the document is read";
}

TEST_F(GridPieceTest, DestroyingTheObjectsRootDropsEveryRecord) {
    WorldSaveController* owner = MakeController();
    for (int i = 0; i < 5; ++i) Place(Item("Stone", ItemCategory::Front), static_cast<float>(i), 1.0f, owner);
    // The pieces are children of this root, so destroying it takes the five of them along in one
    // pass.
    engine::Object::Destroy(root_);
    Step();
    EXPECT_EQ(owner->recordCount(), 0u);
    EXPECT_TRUE(owner->data()->PlacedObjects->empty());
    EXPECT_TRUE(GridPiece::Board().Empty());
}

TEST_F(GridPieceTest, RemovingAPieceOfACellKeepsTheOthersInRegistrationOrder) {
    WorldSaveController* owner = MakeController();
    GridPiece* back = Place(Item("Stone Wall", ItemCategory::Back, 1), 5.0f, 5.0f, owner);
    GridPiece* front = Place(Item("Stone", ItemCategory::Front), 5.0f, 5.0f, owner);
    GridPiece* detail = Place(Item("Torch", ItemCategory::Detail, 6), 5.0f, 5.0f, owner);
    Destroy(front);
    Step();
    std::vector<GridPiece*> all;
    // The cell's list and the document's records are kept apart from each other, so the order is
    // checked in both.
    GridPiece::QueryCell({5, 5, 0}, ~0, &all);
    EXPECT_EQ(all, (std::vector<GridPiece*>{back, detail}));
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 2u);
    EXPECT_EQ((*owner->data()->PlacedObjects)[0], owner->RecordOf(back));
    EXPECT_EQ((*owner->data()->PlacedObjects)[1], owner->RecordOf(detail));
}

TEST_F(GridPieceTest, QueriesFilterByLayerMaskNameAndCategory) {
    GridPiece* back = Place(Item("Stone Wall", ItemCategory::Back, 1), 2.0f, -3.0f);
    GridPiece* front = Place(Item("Stone", ItemCategory::Front), 2.0f, -3.0f);
    GridPiece* overlay = Place(Item("Mark", ItemCategory::Overlay, 6), 2.0f, -3.0f);

    // The list starts out with a piece in it to show that QueryCell replaces the contents and does
    // not append to them.
    std::vector<GridPiece*> out{overlay};
    // The position (2.2, -2.8) rounds to cell (2, -3), and bit 8 is the layer of Front. The two
    // bits of the next query, 10 and 12, are those of Back and Overlay.
    GridPiece::QueryCell({2.2f, -2.8f, 0}, 1 << 8, &out);
    EXPECT_EQ(out, std::vector<GridPiece*>{front});
    GridPiece::QueryCell({2, -3, 0}, (1 << 10) | (1 << 12), &out);
    EXPECT_EQ(out, (std::vector<GridPiece*>{back, overlay}));
    GridPiece::QueryCell({2, -3, 0}, 1 << 9, &out);
    EXPECT_TRUE(out.empty());
    GridPiece::QueryCell({2, -3, 0}, ~0, nullptr);  // a missing list is ignored

    GridPiece* found = nullptr;
    EXPECT_TRUE(GridPiece::TryGetAt({2, -3, 0}, ~0, found));
    EXPECT_EQ(found, back) << "the first registered";
    EXPECT_FALSE(GridPiece::TryGetAt({3, -3, 0}, ~0, found));
    // A failed lookup sets the result to null, so the piece found before does not linger in the
    // variable.
    EXPECT_EQ(found, nullptr);

    EXPECT_TRUE(GridPiece::FindByName({2, -3, 0}, "Stone", ItemCategory::Front, found));
    EXPECT_EQ(found, front);
    EXPECT_FALSE(GridPiece::FindByName({2, -3, 0}, "Stone", ItemCategory::Back, found)) << "same name, other category";
    EXPECT_FALSE(GridPiece::FindByName({2, -3, 0}, "stone", ItemCategory::Front, found)) << "names compare exactly";
}

TEST_F(GridPieceTest, BackPiecesRaiseTheStampAndAreFoundAroundAPosition) {
    // The stamp is static and may already have counted in earlier tests, so the expectations are
    // relative to this first reading.
    const int start = GridPiece::BackChangeStamp();
    Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f);
    EXPECT_EQ(GridPiece::BackChangeStamp(), start);
    GridPiece* wall = Place(Item("Stone Wall", ItemCategory::Back, 1), 1.0f, 0.0f);
    EXPECT_EQ(GridPiece::BackChangeStamp(), start + 1);

    EXPECT_TRUE(GridPiece::HasBackPieceAt({1.2f, 0.3f, 0}));
    EXPECT_FALSE(GridPiece::HasBackPieceAt({0, 0, 0}));
    const engine::Bounds around(Vector3(0, 0, 0), Vector3(2, 2, 0));  // cells -1 … 1 each way
    EXPECT_TRUE(GridPiece::HasBackPieceNear(around, {0, 0, 0}));
    // The wall at (1, 0) is the one back piece on the board. Seen from (0, 0) it is a neighbour;
    // seen from its own cell nothing else is left to find.
    EXPECT_FALSE(GridPiece::HasBackPieceNear(around, {1, 0, 0})) << "the position's own cell does not count";
    std::vector<GridPiece*> backs;
    GridPiece::CollectBackPieces(around, &backs);
    EXPECT_EQ(backs, std::vector<GridPiece*>{wall});

    Destroy(wall);
    Step();
    // Removing a back piece raises the stamp as adding one does, so whoever compares stamps
    // notices both.
    EXPECT_EQ(GridPiece::BackChangeStamp(), start + 2);
    GridPiece::CollectBackPieces(around, &backs);
    EXPECT_TRUE(backs.empty());
}

TEST_F(GridPieceTest, APieceFindsTheControllerWhenNoneIsGiven) {
    WorldSaveController* owner = MakeController();
    // With no controller passed in, the piece looks up the one in the scene, and its record goes
    // to that document.
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f, nullptr);
    EXPECT_EQ(piece->owner(), owner);
    EXPECT_EQ(GridPiece::CurrentOwner(), owner);
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 1u);
}

TEST_F(GridPieceTest, UntilALayoutIsLoadedPiecesKeepNoRecordsAndMarkNothing) {
    // The false argument gives a controller without a loaded layout. In that state neither placing
    // nor destroying a piece touches the document or its dirty mark.
    WorldSaveController* owner = MakeController(false);
    GridPiece* piece = Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f, owner);
    Destroy(piece);
    Step();
    EXPECT_TRUE(owner->data()->PlacedObjects->empty());
    EXPECT_FALSE(owner->IsDirty());
}

TEST_F(GridPieceTest, APieceMadeFromSceneDataIsInitialisedByItsStart) {
    WorldSaveController* owner = MakeController();
    engine::GameObject* go = engine::GameObject::New("Stone");
    go->transform()->SetParent(root_->transform(), false);
    // The position is set before the piece is added, because adding the component registers it at
    // once, ahead of any Step.
    go->transform()->SetPosition({4, 4, 0});
    go->SetLayer(8);
    go->AddComponent<engine::SpriteRenderer>();
    auto* piece = go->AddComponent<GridPiece>();
    // The definition has to be there before the first Step: the piece initialises itself in its
    // start, and initialising needs a definition. Its record is made then, not when it is
    // registered.
    piece->SetDefinition(Item("Stone", ItemCategory::Front));
    EXPECT_TRUE(piece->isRegistered());
    EXPECT_FALSE(piece->isInitialised());
    EXPECT_TRUE(owner->data()->PlacedObjects->empty());

    Step();
    EXPECT_TRUE(piece->isInitialised());
    EXPECT_EQ(owner->data()->PlacedObjects->size(), 1u);
}

TEST_F(GridPieceTest, APieceWithoutAControllerWarnsOnceWhenItStarts) {
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::New("Stone");
    go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<GridPiece>()->SetDefinition(Item("Stone", ItemCategory::Front));
    // Two frames are run so that a warning repeated in the second would be counted.
    Step(2);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no world save controller"), 1);
    EXPECT_TRUE(go->GetComponent<GridPiece>()->isInitialised()) << "it works on without records";
}

TEST_F(GridPieceTest, InitWithoutADefinitionChangesNothing) {
    engine::GameObject* go = engine::GameObject::New("Empty");
    auto* piece = go->AddComponent<GridPiece>();
    // Without a definition Init leaves the piece uninitialised, so it can still be initialised
    // later on.
    piece->Init(nullptr, nullptr);
    EXPECT_FALSE(piece->isInitialised());
    EXPECT_EQ(piece->definition(), nullptr);
}

TEST_F(GridPieceTest, TheFirstInitialisedPieceMakesOnePersistentTicker) {
    // This relies on no ticker being left over from an earlier test, as the ticker is reached
    // through a static function and lives outside the loaded scene.
    EXPECT_EQ(GridPiece::Ticker(), nullptr);
    Place(Item("Stone", ItemCategory::Front), 0.0f, 0.0f);
    AnimatedTileTicker* ticker = GridPiece::Ticker();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->gameObject()->name(), EditorNames::TickerHostName);
    // The ticker's object belongs to the scene that survives scene loads, so opening another scene
    // does not destroy it. The second piece finds it there and makes no other.
    EXPECT_EQ(ticker->gameObject()->scene().handle(), engine::World::Get().dontDestroyOnLoadScene());
    Place(Item("Brick", ItemCategory::Front), 1.0f, 0.0f);
    EXPECT_EQ(GridPiece::Ticker(), ticker);
}

} // namespace
} // namespace mireholt
