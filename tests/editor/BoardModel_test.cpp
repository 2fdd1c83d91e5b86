// The board as numbers, and the index of pieces by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "editor/BoardCells.h"
#include "editor/BoardGeometry.h"
#include "editor/BoardIndex.h"
#include "editor/ItemCategory.h"

namespace mireholt {
namespace {

using engine::Vector2Int;
using engine::Vector3;
using G = BoardGeometry;

// Pasting is allowed on fewer rows than the board has. The board spans x from -39 to 40 and y from
// -29 to 30, but a paste needs y of at least -26. So (0, -27) is on the board yet refused, while
// (0, -26) passes both checks.
TEST(BoardGeometry, CellsPasteRowsAndStoredPositions) {
    struct Case {
        Vector2Int cell;
        bool onBoard, pasteable;
    };
    for (const Case& c : {Case{{-39, -29}, true, false}, Case{{40, 30}, true, true}, Case{{-40, 0}, false, false},
                          Case{{41, 0}, false, false}, Case{{0, 31}, false, false}, Case{{0, -30}, false, false},
                          Case{{0, -27}, true, false}, Case{{0, -26}, true, true}, Case{{-39, -26}, true, true}}) {
        EXPECT_EQ(G::Contains(c.cell), c.onBoard) << c.cell;
        EXPECT_EQ(G::InPasteRange(c.cell), c.pasteable) << c.cell;
    }
    // Both ends count: 40 - (-39) + 1 = 80 columns and 30 - (-29) + 1 = 60 rows.
    EXPECT_EQ(G::Width * G::Height, 4800);
    // The tolerance pushes the edge outward and its own end still counts, so 40.001 passes with
    // 0.001 and 40.002 does not.
    EXPECT_TRUE(G::ContainsPosition(40.001f, -29.001f, 0.001f));
    EXPECT_FALSE(G::ContainsPosition(40.002f, 0, 0.001f));
    EXPECT_FALSE(G::ContainsPosition(0, -29.002f, 0.001f));
}

TEST(BoardGeometry, CellsWorldPositionsLabelsAndIndices) {
    struct Case {
        Vector3 world;
        Vector2Int cell;
        std::string label;
    };
    // Labels count from 1 at the lower left corner, so x gains 40 and y gains 30: cell (12, -4)
    // reads "52, 26". The z of 5 in the second case must not change the cell.
    for (const Case& c : {Case{{-39, -29, 0}, {-39, -29}, "1, 1"}, Case{{40, 30, 5}, {40, 30}, "80, 60"},
                          Case{{0.5f, 1.5f, 0}, {0, 2}, "40, 32"}, Case{{-0.5f, -1.5f, 0}, {0, -2}, "40, 28"},
                          Case{{12.49f, -3.51f, 0}, {12, -4}, "52, 26"}}) {
        // Rounding halves away from zero would send 0.5 to 1 and -0.5 to -1, and the third and
        // fourth cases would fail.
        EXPECT_EQ(G::CellOf(c.world), c.cell) << c.world.x << ", " << c.world.y << ": halves go to the even neighbour";
        EXPECT_EQ(G::CoordinateLabel(c.cell), c.label);
        EXPECT_EQ(G::CellOf(G::WorldOf(c.cell)), c.cell);
    }
    // Every board cell has its own slot in a row-major array.
    std::vector<int> seen(G::CellCount, 0);
    for (int y = G::MinY; y <= G::MaxY; ++y)
        for (int x = G::MinX; x <= G::MaxX; ++x) {
            const size_t i = G::IndexOf({x, y});
            // An assert, not an expect, because the next line writes to this slot and an index
            // past the end would corrupt memory.
            ASSERT_LT(i, seen.size());
            ++seen[i];
            EXPECT_EQ(G::CellAtIndex(i), Vector2Int(x, y));
        }
    // As many cells are visited as there are slots, so two cells sharing a slot would leave
    // another slot at 0 and lower this count.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), G::CellCount);
}

TEST(BoardGeometry, CategoriesStandOnTheirNamedLayers) {
    // The last pair casts a raw 9 instead of naming a category, and the lookup must still answer,
    // with the Detail layer.
    const std::pair<ItemCategory, int> cases[] = {{ItemCategory::Front, G::FrontLayer},   {ItemCategory::Middle, G::MiddleLayer},
                                                  {ItemCategory::Back, G::BackLayer},     {ItemCategory::Detail, G::DetailLayer},
                                                  {ItemCategory::Overlay, G::OverlayLayer}, {static_cast<ItemCategory>(9), G::DetailLayer}};
    for (const auto& [category, layer] : cases) EXPECT_EQ(ItemCategories::Layer(category), layer);
    EXPECT_EQ(ItemCategories::PaletteTab(ItemCategory::Overlay), 4);
    EXPECT_NE(G::GroundLayer, G::OverlayLayer);
}

// Values stand for pieces: the index keeps them per cell, on and off the board.
TEST(BoardCells, KeepsEachCellsValuesInOrderOnAndOffTheBoard) {
    BoardCells<int, 2> cells;
    struct Step {
        bool add;
        Vector2Int cell;
        int value;
        bool changed;
    };
    // The steps build on each other. Cell (0, 0) collects 1, 2, 3, refuses the second 2, loses 1
    // and then gains 4 at the end, which leaves 2, 3, 4. A repeated add and a removal of something
    // absent both return false.
    const Step steps[] = {
        {true, {0, 0}, 1, true},    {true, {0, 0}, 2, true},     {true, {0, 0}, 3, true},  // spills past 2
        {true, {0, 0}, 2, false},   {true, {40, 30}, 7, true},   {true, {500, -9}, 8, true},
        {true, {500, -9}, 9, true}, {false, {0, 0}, 1, true},    {false, {0, 0}, 1, false},
        {false, {1, 0}, 2, false},  {false, {500, -9}, 8, true}, {true, {0, 0}, 4, true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(s.add ? cells.Add(s.cell, s.value) : cells.Remove(s.cell, s.value), s.changed)
            << (s.add ? "add " : "remove ") << s.value << " at " << s.cell;

    // Copies the range so that it compares with a vector. A cell that was never used must give an
    // empty range, on the board or off it.
    auto values = [&](Vector2Int c) {
        auto v = cells.At(c);
        return std::vector<int>(v.begin(), v.end());
    };
    EXPECT_EQ(values({0, 0}), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(values({40, 30}), (std::vector<int>{7}));
    EXPECT_EQ(values({500, -9}), (std::vector<int>{9}));
    EXPECT_TRUE(values({1, 1}).empty());
    EXPECT_TRUE(values({-1000, 1000}).empty());
    // Three values at (0, 0) and one in each of the other two cells.
    EXPECT_EQ(cells.Count(), 5u);
    EXPECT_EQ(cells.OccupiedCells(), 3u);

    std::vector<Vector2Int> walked;
    cells.ForEachCell([&](Vector2Int c, auto) { walked.push_back(c); });
    EXPECT_EQ(walked, (std::vector<Vector2Int>{{0, 0}, {40, 30}, {500, -9}})) << "board rows first, then off the board";

    cells.Remove({500, -9}, 9);
    cells.Remove({40, 30}, 7);
    EXPECT_EQ(cells.OccupiedCells(), 1u) << "an emptied cell no longer counts";
    cells.Clear();
    EXPECT_TRUE(cells.Empty());
    EXPECT_EQ(cells.OccupiedCells(), 0u);
    EXPECT_TRUE(values({0, 0}).empty());
    EXPECT_TRUE(cells.Add({0, 0}, 1)) << "usable after a clear";
}

class BoardIndexTest : public EditorFixture {};

// The board's questions answer the same for a crowded cell and for a cell off the board.
TEST_F(BoardIndexTest, QueriesAnswerForCrowdedCellsAndCellsOffTheBoard) {
    const BoardIndex& board = GridPiece::Board();
    for (Vector2Int cell : {Vector2Int{3, 3}, Vector2Int{200, -150}}) {
        SCOPED_TRACE(testing::Message() << cell);
        const float x = static_cast<float>(cell.x), y = static_cast<float>(cell.y);
        std::vector<GridPiece*> placed;
        // The stones share one cell and one category, so only their names and their order tell
        // them apart.
        for (int i = 0; i < 6; ++i) placed.push_back(Place(Item("Stone " + std::to_string(i), ItemCategory::Detail), x, y));
        GridPiece* back = Place(Item("Moss", ItemCategory::Back), x, y);

        EXPECT_EQ(board.At(cell).size(), 7u);
        EXPECT_EQ(board.FindByName(cell, "Stone 4", ItemCategory::Detail), placed[4]);
        EXPECT_EQ(board.FindByName(cell, "Stone 4", ItemCategory::Front), nullptr) << "the category must match too";
        // Layers are passed as bit masks, so a layer number has to be shifted before the call.
        EXPECT_EQ(board.FirstOnLayers(cell, 1 << G::BackLayer), back);
        EXPECT_TRUE(board.HasBackPieceInCell(cell));
        std::vector<GridPiece*> details;
        board.QueryCell(cell, 1 << G::DetailLayer, details);
        EXPECT_EQ(details, placed) << "in registration order";

        // The index must forget the piece at once, before the Step that ends the frame, or a
        // lookup in the same frame would return a dying piece.
        Destroy(placed[4]);
        EXPECT_EQ(board.FindByName(cell, "Stone 4", ItemCategory::Detail), nullptr) << "destroyed this frame";
        Step();
        placed.erase(placed.begin() + 4);
        // The same vector is passed again while it still holds six pieces. Five are expected, so
        // the query has to replace the old content and not append to it.
        board.QueryCell(cell, 1 << G::DetailLayer, details);
        EXPECT_EQ(details, placed);
    }
    // Both rounds add to one board: each cell keeps five stones and the moss, and 2 × 6 = 12.
    EXPECT_EQ(board.PieceCount(), 12u);
    EXPECT_EQ(board.OccupiedCells(), 2u);
}

} // namespace
} // namespace mireholt
