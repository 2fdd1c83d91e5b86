/*
 * Checks how a group of placed pieces is collected from a rectangle, mirrored, turned, snapped to
 * the grid and tested for room on the board. The patterns are plain lists of records built by the
 * helpers below, so no scene or placed piece is needed. Bounds are derived from the records, and
 * the tests recompute them after filling a pattern by hand and before reading them after a
 * transform. Record order is part of the contract: the expected lists compare positions and names
 * in that order.
 */
#include "editor/BoardPattern.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mireholt {
namespace {

using engine::Vector2;
using engine::Vector3;
using Spots = std::vector<std::pair<int, int>>;

// The name doubles as the sprite id; fields not set here keep their defaults.
PlacedObjectData Record(const std::string& name, float x, float y) {
    PlacedObjectData r;
    r.Name = name;
    r.SpriteId = name;
    r.X = x;
    r.Y = y;
    return r;
}

// Records are assigned directly, which leaves the bounds behind, so they are recomputed before the
// pattern is handed out.
BoardPattern Pattern(std::initializer_list<PlacedObjectData> records) {
    BoardPattern p;
    p.Records = records;
    p.RecomputeBounds();
    return p;
}

// The casts cut off fractions, which loses nothing here because the tests use whole coordinates.
// The list keeps record order, so comparing it also checks that nothing was reordered.
Spots Positions(const BoardPattern& p) {
    Spots out;
    for (const auto& r : p.Records) out.emplace_back(static_cast<int>(r.X), static_cast<int>(r.Y));
    return out;
}

TEST(BoardPatternTest, CollectsColumnsFromTheLeftBottomToTopLayerByLayer) {
    // A board of two layers: layer 8 on (0, 0) and (1, 1), layer 10 on (0, 0) and (1, 0).
    const std::map<std::tuple<int, int, int>, std::string> board = {
        {{0, 0, 8}, "a"}, {{1, 1, 8}, "b"}, {{0, 0, 10}, "c"}, {{1, 0, 10}, "d"}, {{5, 5, 8}, "outside"}};
    // Stands in for the board: an empty optional means that nothing lies on that layer of the
    // cell.
    auto at = [&](engine::Vector2Int cell, int layer) -> std::optional<PlacedObjectData> {
        auto it = board.find({cell.x, cell.y, layer});
        if (it == board.end()) return std::nullopt;
        return Record(it->second, static_cast<float>(cell.x), static_cast<float>(cell.y));
    };
    // Corners as dragged: the collection sorts nothing, it takes the bounds it is given.
    const BoardPattern p = BoardPattern::Collect({0, 0}, {1, 1}, {8, 10}, at);
    // Column 0 comes first: (0, 0) gives "a" on layer 8 and "c" on layer 10, and (0, 1) gives
    // nothing. Column 1 then gives "d" at (1, 0) and "b" at (1, 1).
    std::vector<std::string> names;
    for (const auto& r : p.Records) names.push_back(r.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(p.Min, Vector2(0, 0));
    EXPECT_EQ(p.Max, Vector2(1, 1));

    EXPECT_TRUE(BoardPattern::Collect({0, 0}, {1, 1}, {}, at).empty()) << "no layer chosen: nothing";
    // The rectangle covers two rows, but only "d" at (1, 0) is on layer 10. The bounds shrink to
    // that one cell, and the width counts both ends: 1 - 1 + 1 = 1.
    const BoardPattern one = BoardPattern::Collect({1, 0}, {1, 1}, {10}, at);
    ASSERT_EQ(one.Records.size(), 1u);
    EXPECT_EQ(one.Min, Vector2(1, 0)) << "bounds are the records', not the rectangle's";
    EXPECT_EQ(one.Width(), 1);
}

TEST(BoardPatternTest, MirrorsAndTurnsKeepTheLowerLeftCorner) {
    const BoardPattern row = Pattern({Record("a", 0, 0), Record("b", 1, 0), Record("c", 2, 0)});
    // Expected positions follow the records a, b, c. A clockwise turn sends the left end of the
    // row to the top, so "a" goes to (0, 2); a vertical mirror leaves a row one cell high as it
    // was.
    struct Case {
        const char* what;
        void (BoardPattern::*transform)();
        Spots expected;
    } cases[] = {
        {"mirror horizontally", &BoardPattern::MirrorHorizontal, {{2, 0}, {1, 0}, {0, 0}}},
        {"mirror vertically", &BoardPattern::MirrorVertical, {{0, 0}, {1, 0}, {2, 0}}},
        {"turn clockwise", &BoardPattern::RotateClockwise, {{0, 2}, {0, 1}, {0, 0}}},
        {"turn counter-clockwise", &BoardPattern::RotateCounterClockwise, {{0, 0}, {0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the transforms do not add up.
        BoardPattern p = row;
        (p.*c.transform)();
        EXPECT_EQ(Positions(p), c.expected) << c.what;
        p.RecomputeBounds();
        EXPECT_EQ(p.Min, Vector2(0, 0)) << c.what;
    }

    // An L off the origin: round trips give the start again.
    const BoardPattern l = Pattern({Record("a", 5, -3), Record("b", 5, -2), Record("c", 6, -3), Record("d", 7, -3)});
    struct Trip {
        const char* what;
        std::vector<void (BoardPattern::*)()> steps;
    } trips[] = {
        {"mirror twice", {&BoardPattern::MirrorHorizontal, &BoardPattern::MirrorHorizontal}},
        {"flip twice", {&BoardPattern::MirrorVertical, &BoardPattern::MirrorVertical}},
        {"four turns",
         {&BoardPattern::RotateClockwise, &BoardPattern::RotateClockwise, &BoardPattern::RotateClockwise,
          &BoardPattern::RotateClockwise}},
        {"turn and back", {&BoardPattern::RotateClockwise, &BoardPattern::RotateCounterClockwise}},
    };
    // Nothing recomputes the bounds between the steps, so each transform must leave the pattern
    // ready for the next. The L is 3 wide and 2 high and lies off the origin, so mixing up width
    // and height or losing the corner would show.
    for (const Trip& t : trips) {
        BoardPattern p = l;
        for (auto step : t.steps) (p.*step)();
        EXPECT_EQ(Positions(p), Positions(l)) << t.what;
    }
    BoardPattern turned = l;
    turned.RotateClockwise();
    turned.RecomputeBounds();
    EXPECT_EQ(turned.Width(), 2) << "width and height swap";
    EXPECT_EQ(turned.Height(), 3);
    EXPECT_EQ(turned.Records[0].Name, "a") << "records keep their order and names";
}

TEST(BoardPatternTest, TheRootSnapsSoThatEveryPieceLandsOnAWholeCell) {
    // An odd count snaps to a whole number, with halves going to the even one: 2.5 gives 2 and 3.5
    // gives 4. An even count snaps to the half above the rounded-down value, because its centre
    // lies between two cells: 2.9 gives 2.5, -0.1 gives -0.5 and 7.0 gives 7.5.
    struct Case {
        float v;
        int n;
        float expected;
    } cases[] = {{2.5f, 1, 2.0f}, {3.5f, 1, 4.0f}, {-0.5f, 1, -0.0f}, {2.4f, 3, 2.0f}, {2.5f, 2, 2.5f},
                 {2.9f, 2, 2.5f}, {-0.1f, 2, -0.5f}, {7.0f, 4, 7.5f}};
    for (const Case& c : cases)
        EXPECT_EQ(BoardPattern::SnapCentre(c.v, c.n), c.expected) << c.v << " over " << c.n;

    const BoardPattern two = Pattern({Record("a", 0, 0), Record("b", 1, 0)});
    // Each axis snaps by its own size: two wide takes 10.2 to 10.5, one high takes 3.7 to 4. Local
    // offsets of -0.5 and 0.5 in x then land on 10 and 11.
    const Vector3 root = two.SnapRoot({10.2f, 3.7f});
    EXPECT_EQ(root, Vector3(10.5f, 4.0f, 0.0f));
    EXPECT_EQ(two.LocalPosition(two.Records[0]) + root, Vector3(10, 4, 0));
    EXPECT_EQ(two.LocalPosition(two.Records[1]) + root, Vector3(11, 4, 0));
}

TEST(BoardPatternTest, APasteFitsOnlyAboveTheGroundStrip) {
    struct Case {
        Vector2 p;
        bool inside;
    } cases[] = {{{-39, -26}, true}, {{40, 30}, true}, {{-40, 0}, false}, {{41, 0}, false},
                 {{0, -27}, false}, {{0, -29}, false}, {{0, 31}, false}};
    for (const Case& c : cases) EXPECT_EQ(BoardPattern::IsInsideGrid(c.p), c.inside) << c.p;

    const BoardPattern column = Pattern({Record("a", 0, 0), Record("b", 0, 1), Record("c", 0, 2)});
    // The root is the middle of the column. At y = -25 the pieces stand on -26, -25 and -24, the
    // lowest row allowed; at -26 the bottom one would be on -27, and at 30 the top one on 31.
    EXPECT_TRUE(column.FitsAt({0, -25, 0}));
    EXPECT_FALSE(column.FitsAt({0, -26, 0})) << "the bottom piece would stand on the ground strip";
    EXPECT_FALSE(column.FitsAt({40, 30, 0})) << "the top piece would leave the board";
    EXPECT_TRUE(BoardPattern().FitsAt({100, 100, 0})) << "nothing to place always fits";
}

} // namespace
} // namespace mireholt
