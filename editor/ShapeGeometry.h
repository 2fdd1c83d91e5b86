#pragma once
#include <vector>

#include "engine/math/Vector2.h"

namespace mireholt {

// The cells of the shape tool's sixteen shapes inside a rectangle of cells, as pure functions of
// the rectangle and the pattern phase. Every list is ordered: the tool makes its preview tiles,
// its undo step and its records in list order, and a cell may be listed twice (the outline of a
// one-high rectangle). All arithmetic is single precision in the order written, rounding halves
// to even, so the quirks of the sampling (holes in tall triangles, apexes not reached, results
// that depend on where the rectangle lies) are part of the result.
//
//  1 rectangle outline       5 stripes (phase: rows, else columns)   9/10 star outline / filled
//  2 filled rectangle        6 triangle, apex up (phase: outline)   11/12 hexagon
//  3 every other outline     7 triangle, apex down                  13/14 octagon
//  4 checkerboard            8 diamond                              15/16 ellipse
class ShapeGeometry {
public:
    using Cells = std::vector<engine::Vector2>;
    static constexpr int ShapeCount = 16;

    // Min and Max are whole-numbered with Min <= Max component-wise.
    ShapeGeometry(engine::Vector2 min, engine::Vector2 max) : min_(min), max_(max) {}

    // The cells of shape 1 to 16; nothing for any other number.
    Cells Shape(int shape, bool phase) const;
    // Shapes 3 to 8 read the phase.
    static bool IsPatterned(int shape) { return shape >= 3 && shape <= 8; }
    // Shapes 2 and 9 to 16 hand their cells to the tool to place with the current item's sprite.
    static bool KeepsCells(int shape) { return shape == 2 || (shape >= 9 && shape <= 16); }

    // The rounded points from a to b in `steps` equal parts (a running single-precision sum);
    // consecutive repeats dropped. steps <= 0: the two rounded ends.
    static Cells SampleLine(engine::Vector2 a, engine::Vector2 b, float steps);
    // The rectangle's cells inside the polygon, x outer and y inner.
    Cells RasterizePolygon(const std::vector<engine::Vector2>& vertices) const;
    // Within 0.45 of an edge, or inside by the even-odd rule.
    static bool IsInsidePolygon(engine::Vector2 p, const std::vector<engine::Vector2>& vertices);
    // All raw cells (filled) or only those with a neighbour of the eight missing from them.
    static Cells DrawCells(const Cells& raw, bool filled);
    static bool IsBoundaryCell(engine::Vector2 cell, const Cells& set);
    // count below 3: nothing.
    Cells BuildRegularPolygon(int count, bool filled, float startAngle) const;
    Cells BuildStar(bool filled) const;
    Cells BuildEllipse(bool filled) const;

    // The same values on their own.
    std::vector<engine::Vector2> PolygonVertices(int count, float startAngle) const;
    std::vector<engine::Vector2> StarVertices() const;
    // ((maxX + minX) / 2, (maxY + minY) / 2).
    engine::Vector2 Centre() const;
    Cells EllipseCells() const;
    static float DistanceToSegment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b);

    engine::Vector2 min() const { return min_; }
    engine::Vector2 max() const { return max_; }

private:
    Cells Outline() const;
    Cells Filled() const;
    Cells AlternateOutline(bool phase) const;
    Cells Checkerboard(bool phase) const;
    Cells Stripes(bool rows) const;
    Cells Triangle(bool apexUp, bool outline) const;
    Cells Diamond(bool outline) const;
    float HalfWidth() const;
    float HalfHeight() const;
    // The radii of shapes 9 to 16: the half sizes, at least 0.5.
    engine::Vector2 Radii() const;
    // The line step count of shapes 6 to 8 (a float, may be <= 0 or fractional).
    float TriangleSteps() const;

    engine::Vector2 min_;
    engine::Vector2 max_;
};

} // namespace mireholt
