#include "editor/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mireholt {
namespace {

using engine::Vector2;
using Cells = ShapeGeometry::Cells;
using CellList = std::vector<std::pair<int, int>>;

CellList Ints(const Cells& cells) {
    CellList out;
    for (Vector2 c : cells) out.emplace_back(static_cast<int>(c.x), static_cast<int>(c.y));
    return out;
}

// The rectangle row by row from the top, '#' for a listed cell.
std::string Picture(const Cells& cells, int minX, int minY, int maxX, int maxY) {
    std::set<std::pair<int, int>> on;
    for (auto c : Ints(cells)) on.insert(c);
    std::string out;
    for (int y = maxY; y >= minY; --y) {
        if (y != maxY) out += '/';
        for (int x = minX; x <= maxX; ++x) out += on.count({x, y}) ? '#' : '.';
    }
    return out;
}

Cells ShapeOn(int shape, bool phase, int minX, int minY, int maxX, int maxY) {
    return ShapeGeometry(Vector2(static_cast<float>(minX), static_cast<float>(minY)),
                         Vector2(static_cast<float>(maxX), static_cast<float>(maxY)))
        .Shape(shape, phase);
}

size_t Distinct(const Cells& cells) {
    const CellList list = Ints(cells);
    return std::set<std::pair<int, int>>(list.begin(), list.end()).size();
}

// The worked results on (0, 0)-(6, 4).
struct Worked {
    int shape;
    bool phase;
    const char* picture;
    size_t count;
};

TEST(ShapeGeometryTest, WorkedResultsOnTheSevenByFiveRectangle) {
    const Worked cases[] = {
        {6, false, "...#.../..###../.#####./.#####./#######", 21},
        {6, true, "...#.../..#.#../.##.##./.#...#./#######", 16},
        {8, false, "..###../.#####./#######/.#####./..###..", 23},
        {4, true, "#.#.#.#/.#.#.#./#.#.#.#/.#.#.#./#.#.#.#", 18},
        {4, false, ".#.#.#./#.#.#.#/.#.#.#./#.#.#.#/.#.#.#.", 17},
        {5, true, "#######/......./#######/......./#######", 21},
        {5, false, "#.#.#.#/#.#.#.#/#.#.#.#/#.#.#.#/#.#.#.#", 20},
        {16, false, "...#.../.#####./#######/.#####./...#...", 19},
        {15, false, "...#.../.#####./##...##/.#####./...#...", 16},
    };
    for (const Worked& c : cases) {
        const Cells cells = ShapeOn(c.shape, c.phase, 0, 0, 6, 4);
        EXPECT_EQ(Picture(cells, 0, 0, 6, 4), c.picture) << "shape " << c.shape << " phase " << c.phase;
        EXPECT_EQ(cells.size(), c.count) << "shape " << c.shape << " phase " << c.phase;
        EXPECT_EQ(Distinct(cells), cells.size()) << "shape " << c.shape << " lists a cell twice";
    }
}

// The order of a list is the order of the preview tiles, the undo step and the saved records.
struct Ordered {
    int shape;
    bool phase;
    int minX, minY, maxX, maxY;
    CellList cells;
};

TEST(ShapeGeometryTest, OrderedCellListsOnSmallRectangles) {
    const Ordered cases[] = {
        // Outline: bottom row, top row, left inside, right inside; one-high and one-wide repeat.
        {1, false, 0, 0, 2, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {2, 1}}},
        {1, false, 0, 0, 0, 0, {{0, 0}, {0, 0}}},
        {1, false, 0, 0, 2, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {1, 0}, {2, 0}}},
        {1, false, 0, 0, 0, 2, {{0, 0}, {0, 2}, {0, 1}, {0, 1}}},
        // Filled: columns from the left, bottom to top.
        {2, false, 0, 0, 1, 1, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {2, false, 5, 5, 5, 5, {{5, 5}}},
        // Alternating outline: top row, right column, left column, bottom row.
        {3, true, 0, 0, 2, 2, {{0, 2}, {2, 2}, {0, 1}, {1, 0}}},
        {3, false, 0, 0, 2, 2, {{1, 2}, {2, 1}, {0, 0}, {2, 0}}},
        {3, true, 0, 0, 0, 0, {{0, 0}}},
        // Checkerboard and stripes on a 2 × 2.
        {4, true, 0, 0, 1, 1, {{0, 1}, {1, 0}}},
        {4, false, 0, 0, 1, 1, {{0, 0}, {1, 1}}},
        {5, true, 0, 0, 1, 1, {{0, 1}, {1, 1}}},
        {5, false, 0, 0, 1, 1, {{1, 0}, {1, 1}}},
        // A one-high triangle: each side is its two rounded ends.
        {6, false, 0, 0, 6, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
        // Radii 0.5: a lone cell passes the ellipse and polygon tests; a 2 × 2 ellipse is empty.
        {16, false, 0, 0, 0, 0, {{0, 0}}},
        {15, false, 0, 0, 0, 0, {{0, 0}}},
        {12, false, 0, 0, 0, 0, {{0, 0}}},
        {16, false, 0, 0, 1, 1, {}},
        {15, false, 0, 0, 1, 1, {}},
    };
    for (const Ordered& c : cases)
        EXPECT_EQ(Ints(ShapeOn(c.shape, c.phase, c.minX, c.minY, c.maxX, c.maxY)), c.cells)
            << "shape " << c.shape << " phase " << c.phase << " on (" << c.minX << ", " << c.minY << ")-(" << c.maxX
            << ", " << c.maxY << ")";
}

TEST(ShapeGeometryTest, EveryShapeStaysInsideItsRectangleAndFillsAreSupersetsOfOutlines) {
    const int rects[][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 4, 0}, {0, 0, 0, 4}, {-3, -2, 3, 2}, {1, 0, 7, 4},
                            {-39, -26, 40, 30}};
    for (const auto& r : rects) {
        for (int shape = 1; shape <= ShapeGeometry::ShapeCount; ++shape)
            for (bool phase : {false, true})
                for (auto [x, y] : Ints(ShapeOn(shape, phase, r[0], r[1], r[2], r[3]))) {
                    ASSERT_GE(x, r[0]) << "shape " << shape;
                    ASSERT_LE(x, r[2]) << "shape " << shape;
                    ASSERT_GE(y, r[1]) << "shape " << shape;
                    ASSERT_LE(y, r[3]) << "shape " << shape;
                }
        for (int outline : {9, 11, 13, 15}) {
            const CellList fill = Ints(ShapeOn(outline + 1, false, r[0], r[1], r[2], r[3]));
            const std::set<std::pair<int, int>> filled(fill.begin(), fill.end());
            for (auto c : Ints(ShapeOn(outline, false, r[0], r[1], r[2], r[3])))
                EXPECT_TRUE(filled.count(c)) << "shape " << outline << " lists a cell its fill does not";
        }
    }
    EXPECT_TRUE(ShapeOn(0, false, 0, 0, 3, 3).empty());
    EXPECT_TRUE(ShapeOn(17, false, 0, 0, 3, 3).empty());
}

TEST(ShapeGeometryTest, TheFilledRectangleAndTheOutlineCoverTheRectangleWhole) {
    const Cells filled = ShapeOn(2, false, -39, -26, 40, 30);
    EXPECT_EQ(filled.size(), 80u * 57u);
    EXPECT_EQ(Distinct(ShapeOn(1, false, -39, -26, 40, 30)), 2u * 80u + 2u * 55u);
    // Checkerboards of both phases split the rectangle.
    EXPECT_EQ(ShapeOn(4, true, 0, 0, 6, 4).size() + ShapeOn(4, false, 0, 0, 6, 4).size(), 35u);
}

TEST(ShapeGeometryTest, TheTriangleDependsOnWhereTheRectangleLies) {
    // Halves round to the even neighbour, so moving a rectangle by one column may move a cell of a
    // side relative to the rectangle. The sampled sides are all listed, whatever the position.
    for (int dx = 0; dx < 4; ++dx) {
        const Cells outline = ShapeOn(6, true, dx, 0, dx + 6, 4);
        const CellList ints = Ints(outline);
        EXPECT_EQ(ints.front(), std::make_pair(dx, 0)) << "the left side starts at the bottom left";
        EXPECT_NE(std::find(ints.begin(), ints.end(), std::make_pair(dx + 3, 4)), ints.end()) << "apex at " << dx;
    }
}

TEST(ShapeGeometryTest, LineSamplingFollowsTheSinglePrecisionSum) {
    // Three steps of 1/3 add up to exactly 1: the end is reached.
    EXPECT_EQ(Ints(ShapeGeometry::SampleLine({0, 0}, {2, 2}, 3)), (CellList{{0, 0}, {1, 1}, {2, 2}}));
    // Halves go to the even neighbour: 2.5 → 2.
    EXPECT_EQ(Ints(ShapeGeometry::SampleLine({0, 0}, {0, 5}, 2)), (CellList{{0, 0}, {0, 2}, {0, 5}}));
    // Ten steps of 0.1 overshoot 1 in single precision: the last sample is t = 0.9.
    EXPECT_EQ(Ints(ShapeGeometry::SampleLine({0, 0}, {0, 10}, 10)).back(), std::make_pair(0, 9));
    // No steps: the two ends, once each.
    EXPECT_EQ(Ints(ShapeGeometry::SampleLine({0, 0}, {4, 2}, 0)), (CellList{{0, 0}, {4, 2}}));
    EXPECT_EQ(Ints(ShapeGeometry::SampleLine({1, 1}, {1, 1}, -2)), (CellList{{1, 1}}));
}

TEST(ShapeGeometryTest, PolygonTestsAndVertices) {
    const std::vector<Vector2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(ShapeGeometry::IsInsidePolygon({2, 2}, square));
    EXPECT_TRUE(ShapeGeometry::IsInsidePolygon({4.4f, 2}, square)) << "within 0.45 of an edge";
    EXPECT_FALSE(ShapeGeometry::IsInsidePolygon({4.5f, 2}, square));
    EXPECT_FALSE(ShapeGeometry::IsInsidePolygon({6, 6}, square));
    EXPECT_FLOAT_EQ(ShapeGeometry::DistanceToSegment({2, 3}, {0, 0}, {4, 0}), 3.0f);
    EXPECT_FLOAT_EQ(ShapeGeometry::DistanceToSegment({7, 4}, {0, 0}, {4, 0}), 5.0f);
    EXPECT_FLOAT_EQ(ShapeGeometry::DistanceToSegment({1, 1}, {2, 2}, {2, 2}), std::sqrt(2.0f));

    const ShapeGeometry g({0, 0}, {6, 4});
    EXPECT_EQ(g.Centre(), Vector2(3, 2));
    EXPECT_TRUE(g.PolygonVertices(2, 0).empty());
    EXPECT_TRUE(g.BuildRegularPolygon(2, true, 0).empty());
    const auto hexagon = g.PolygonVertices(6, 30.0f);
    ASSERT_EQ(hexagon.size(), 6u);
    EXPECT_NEAR(hexagon[1].x, 3.0f, 1e-5f) << "the second vertex is at 90 degrees, straight up";
    EXPECT_NEAR(hexagon[1].y, 4.0f, 1e-5f);
    const auto star = g.StarVertices();
    ASSERT_EQ(star.size(), 10u);
    EXPECT_NEAR(star[0].y, 4.0f, 1e-5f) << "the first point is at the top";
    EXPECT_NEAR(star[5].y, 2.0f - 0.45f * 2.0f, 1e-5f) << "odd vertices are the inner ones";

    const Cells block = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_FALSE(ShapeGeometry::IsBoundaryCell({1, 1}, block));
    EXPECT_TRUE(ShapeGeometry::IsBoundaryCell({0, 1}, block));
    EXPECT_EQ(ShapeGeometry::DrawCells(block, false).size(), 8u);
    EXPECT_EQ(ShapeGeometry::DrawCells(block, true).size(), 9u);
}

} // namespace
} // namespace mireholt
