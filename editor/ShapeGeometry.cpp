/*
 * Lists the cells of a shape inside a rectangle of whole-numbered cells, working from the corners
 * min_ and max_. Shape picks the builder: 1 to 5 walk the rectangle directly, 6 to 8 sample their
 * slanted sides with SampleLine and fill or trace between them, and 9 to 16 test each cell of the
 * rectangle, then let DrawCells thin the result to its edge when not filled. Nothing is stored
 * between calls, so the loops alone fix the order of the list.
 */
#include "editor/ShapeGeometry.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "engine/math/Mathf.h"

namespace mireholt {
namespace {

using engine::Mathf;
using engine::Vector2;
using Cells = ShapeGeometry::Cells;

constexpr float kDegreesToRadians = 0.017453292f;
// Just under half a cell: a flat top edge at y = 3.6 takes in row 4 at distance 0.4, while one at
// y = 3.5 leaves it out.
constexpr float kEdgeDistance = 0.45f;

Vector2 RoundCell(Vector2 v) { return {Mathf::Round(v.x), Mathf::Round(v.y)}; }

// Cosine and sine computed wide and rounded once, so the vertices do not hang on one libm's
// single-precision routines.
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

// The listed cells of shapes 6 to 8 are whole-numbered, so approximate equality is exact equality
// of their integer values; a set keeps the "not listed before" test linear.
class UniqueCells {
public:
    explicit UniqueCells(Cells& out) : out_(out) {}
    void Add(Vector2 c) {
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(Mathf::RoundToInt(c.x))) << 32) |
                             static_cast<uint32_t>(Mathf::RoundToInt(c.y));
        if (seen_.insert(key).second) out_.push_back(c);
    }

private:
    Cells& out_;
    std::unordered_set<uint64_t> seen_;
};

} // namespace

float ShapeGeometry::HalfWidth() const { return (max_.x - min_.x) * 0.5f; }
float ShapeGeometry::HalfHeight() const { return (max_.y - min_.y) * 0.5f; }

Vector2 ShapeGeometry::Centre() const { return {(max_.x + min_.x) * 0.5f, (max_.y + min_.y) * 0.5f}; }

// The floor of 0.5 matters for a one-wide or one-high rectangle: with a radius of 0, EllipseCells
// would divide 0 by 0, and the NaN would fail its test for every cell.
Vector2 ShapeGeometry::Radii() const { return {Mathf::Max(HalfWidth(), 0.5f), Mathf::Max(HalfHeight(), 0.5f)}; }

// Sizes run between cell centres, so cells 0 to 4 by 0 to 2 give (2 - 1) * (2 - 1) + 2 = 3 steps.
// Cells 0 to 3 by 0 to 2 give 2.5, and a one-high rectangle of cells 0 to 6 gives 0, which
// SampleLine treats apart.
float ShapeGeometry::TriangleSteps() const {
    const float cx = max_.x - HalfWidth();
    return (Mathf::Abs(max_.y - min_.y) - 1.0f) * (Mathf::Abs(max_.x - cx) - 1.0f) + 2.0f;
}

Cells ShapeGeometry::Shape(int shape, bool phase) const {
    switch (shape) {
        case 1: return Outline();
        case 2: return Filled();
        case 3: return AlternateOutline(phase);
        case 4: return Checkerboard(phase);
        case 5: return Stripes(phase);
        case 6: return Triangle(true, phase);
        case 7: return Triangle(false, phase);
        case 8: return Diamond(phase);
        case 9: return BuildStar(false);
        case 10: return BuildStar(true);
        case 11: return BuildRegularPolygon(6, false, 30.0f);
        case 12: return BuildRegularPolygon(6, true, 30.0f);
        case 13: return BuildRegularPolygon(8, false, 22.5f);
        case 14: return BuildRegularPolygon(8, true, 22.5f);
        case 15: return BuildEllipse(false);
        case 16: return BuildEllipse(true);
        default: return {};
    }
}

// Bottom row, top row, left column inside, right column inside.
Cells ShapeGeometry::Outline() const {
    Cells out;
    for (float x = min_.x; x <= max_.x; x += 1.0f) out.emplace_back(x, min_.y);
    for (float x = min_.x; x <= max_.x; x += 1.0f) out.emplace_back(x, max_.y);
    for (float y = min_.y + 1.0f; y <= max_.y - 1.0f; y += 1.0f) out.emplace_back(min_.x, y);
    for (float y = min_.y + 1.0f; y <= max_.y - 1.0f; y += 1.0f) out.emplace_back(max_.x, y);
    return out;
}

Cells ShapeGeometry::Filled() const {
    Cells out;
    for (float x = min_.x; x <= max_.x; x += 1.0f)
        for (float y = min_.y; y <= max_.y; y += 1.0f) out.emplace_back(x, y);
    return out;
}

// Top row, right column, left column, bottom row; every other position, the first when phase.
Cells ShapeGeometry::AlternateOutline(bool phase) const {
    Cells out;
    // The switch carries on through all four runs without a reset, so neighbours near a corner can
    // both be on or both off. With cells 0 to 2 each way and phase true, (0, 2) and (0, 1) are
    // both listed.
    bool on = phase;
    auto visit = [&](float x, float y) {
        if (on) out.emplace_back(x, y);
        on = !on;
    };
    for (float x = min_.x; x <= max_.x; x += 1.0f) visit(x, max_.y);
    for (float y = min_.y + 1.0f; y <= max_.y - 1.0f; y += 1.0f) visit(max_.x, y);
    for (float y = min_.y + 1.0f; y <= max_.y - 1.0f; y += 1.0f) visit(min_.x, y);
    for (float x = min_.x; x <= max_.x; x += 1.0f) visit(x, min_.y);
    return out;
}

Cells ShapeGeometry::Checkerboard(bool phase) const {
    Cells out;
    bool on = phase;
    // An even number of rows brings the switch back to its starting value at the end of a column,
    // so an extra flip is needed to offset the next one. The flip also comes before the first
    // column: with two rows and phase true, the bottom left cell is off and the one above it on.
    const bool evenRows = std::fmod(max_.y - min_.y, 2.0f) != 0.0f;
    for (float x = min_.x; x <= max_.x; x += 1.0f) {
        if (evenRows) on = !on;
        for (float y = min_.y; y <= max_.y; y += 1.0f) {
            if (on) out.emplace_back(x, y);
            on = !on;
        }
    }
    return out;
}

Cells ShapeGeometry::Stripes(bool rows) const {
    Cells out;
    bool on = false;
    if (rows) {
        // Here the flip does the opposite job, giving each column the same start so that the cells
        // line up in rows. Three rows list the first and third, two rows only the second, so the
        // top row is in either way; the other branch does likewise with the rightmost column.
        const bool oddRows = std::fmod(max_.y - min_.y, 2.0f) == 0.0f;
        for (float x = min_.x; x <= max_.x; x += 1.0f) {
            if (oddRows) on = !on;
            for (float y = min_.y; y <= max_.y; y += 1.0f) {
                if (on) out.emplace_back(x, y);
                on = !on;
            }
        }
    } else {
        const bool oddColumns = std::fmod(max_.x - min_.x, 2.0f) == 0.0f;
        for (float y = min_.y; y <= max_.y; y += 1.0f) {
            if (oddColumns) on = !on;
            for (float x = min_.x; x <= max_.x; x += 1.0f) {
                if (on) out.emplace_back(x, y);
                on = !on;
            }
        }
    }
    return out;
}

Cells ShapeGeometry::Triangle(bool apexUp, bool outline) const {
    const float cx = max_.x - HalfWidth();
    const float steps = TriangleSteps();
    const float baseY = apexUp ? min_.y : max_.y;
    const float apexY = apexUp ? max_.y : min_.y;
    const Cells left = SampleLine({min_.x, baseY}, {cx, apexY}, steps);
    const Cells right = SampleLine({max_.x, baseY}, {cx, apexY}, steps);
    Cells out;
    UniqueCells list(out);
    if (!outline) {
        // Both sides start at the base and take the same steps, so points of equal index bound one
        // row; the shorter list ends the fill. Several samples can fall on one row, hence the
        // UniqueCells.
        for (size_t i = 0; i < left.size() && i < right.size(); ++i)
            for (float x = left[i].x; x <= right[i].x; x += 1.0f) list.Add({x, left[i].y});
    } else {
        for (Vector2 p : left) list.Add(p);
        for (Vector2 p : right) list.Add(p);
        // Index 0 is the rounded base corner on either side, so this closes the base.
        if (!left.empty() && !right.empty())
            for (float x = left[0].x; x <= right[0].x; x += 1.0f) list.Add({x, left[0].y});
    }
    return out;
}

Cells ShapeGeometry::Diamond(bool outline) const {
    const float cx = max_.x - HalfWidth();
    const float cy = max_.y - HalfHeight();
    const float steps = TriangleSteps();
    const Vector2 top(cx, max_.y), bottom(cx, min_.y), left(min_.x, cy), right(max_.x, cy);
    const Cells l1 = SampleLine(top, left, steps);
    const Cells l2 = SampleLine(top, right, steps);
    const Cells l3 = SampleLine(bottom, left, steps);
    const Cells l4 = SampleLine(bottom, right, steps);
    Cells out;
    UniqueCells list(out);
    if (!outline) {
        // Both left-hand lines run from the centre column to the left corner, so equal indexes
        // give the lower and upper end of a column. The next loop does the same on the right, and
        // UniqueCells drops the centre column it meets again.
        for (size_t i = 0; i < l3.size() && i < l1.size(); ++i)
            for (float y = l3[i].y; y <= l1[i].y; y += 1.0f) list.Add({l1[i].x, y});
        for (size_t i = 0; i < l4.size() && i < l2.size(); ++i)
            for (float y = l4[i].y; y <= l2[i].y; y += 1.0f) list.Add({l2[i].x, y});
    } else {
        for (const Cells* line : {&l1, &l2, &l3, &l4})
            for (Vector2 p : *line) list.Add(p);
    }
    return out;
}

Cells ShapeGeometry::SampleLine(Vector2 a, Vector2 b, float steps) {
    Cells out;
    // A negative step would move t away from 1, and the loop below would not end.
    if (steps <= 0.0f) {
        const Vector2 ra = RoundCell(a), rb = RoundCell(b);
        out.push_back(ra);
        if (!(rb == ra)) out.push_back(rb);
        return out;
    }
    const Vector2 d = b - a;
    const float step = 1.0f / steps;
    float t = 0.0f;
    // Runs at least once, so the start is always listed. The end is listed only if some t rounds
    // to it: with 2.5 steps t is 0, 0.4 and 0.8, and the next, 1.2, is past the end.
    do {
        const float c = Mathf::Clamp01(t);
        const Vector2 p = RoundCell(d * c + a);
        if (out.empty() || !(p == out.back())) out.push_back(p);
        t += step;
    } while (t <= 1.0f);
    return out;
}

Cells ShapeGeometry::RasterizePolygon(const std::vector<Vector2>& vertices) const {
    Cells out;
    for (float x = min_.x; x <= max_.x; x += 1.0f)
        for (float y = min_.y; y <= max_.y; y += 1.0f)
            if (IsInsidePolygon({x, y}, vertices)) out.emplace_back(x, y);
    return out;
}

float ShapeGeometry::DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 e = b - a;
    const float lengthSquared = e.sqrMagnitude();
    Vector2 closest = a;
    // An edge of no length would divide by zero here; its start then stands for the whole edge.
    if (!(lengthSquared <= Mathf::Epsilon)) {
        const float t = Mathf::Clamp01(Vector2::Dot(p - a, e) / lengthSquared);
        closest = a + e * t;
    }
    return Vector2::Distance(p, closest);
}

bool ShapeGeometry::IsInsidePolygon(Vector2 p, const std::vector<Vector2>& vertices) {
    const size_t n = vertices.size();
    if (n == 0) return false;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if (DistanceToSegment(p, vertices[j], vertices[i]) <= kEdgeDistance) return true;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 vi = vertices[i], vj = vertices[j];
        // The first test passes only edges whose ends lie on different sides of p.y, so the
        // divisor is not zero. A vertex exactly at p.y counts as below, so two edges meeting there
        // are not miscounted.
        if ((vi.y > p.y) != (vj.y > p.y) && p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x) inside = !inside;
    }
    return inside;
}

bool ShapeGeometry::IsBoundaryCell(Vector2 cell, const Cells& set) {
    static const Vector2 kOffsets[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (Vector2 o : kOffsets) {
        const Vector2 n = cell + o;
        bool found = false;
        for (Vector2 c : set)
            if (c.Equals(n)) {
                found = true;
                break;
            }
        if (!found) return true;
    }
    return false;
}

Cells ShapeGeometry::DrawCells(const Cells& raw, bool filled) {
    if (filled) return raw;
    // Raw cells are whole-numbered and distinct: a set of their integer values answers the
    // neighbour test of IsBoundaryCell without scanning the list for each of the eight.
    std::unordered_set<uint64_t> set;
    auto key = [](float x, float y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(x))) << 32) |
               static_cast<uint32_t>(static_cast<int32_t>(y));
    };
    for (Vector2 c : raw) set.insert(key(c.x, c.y));
    static const Vector2 kOffsets[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    Cells out;
    for (Vector2 c : raw) {
        // Diagonal neighbours count, so cells at inner corners stay in the outline. Of a 3 by 3
        // block only the centre is dropped.
        for (Vector2 o : kOffsets)
            if (!set.count(key(c.x + o.x, c.y + o.y))) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

std::vector<Vector2> ShapeGeometry::PolygonVertices(int count, float startAngle) const {
    std::vector<Vector2> vertices;
    if (count < 3) return vertices;
    const Vector2 c = Centre(), r = Radii();
    const float stepDegrees = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // A start of 30 gives the hexagon a vertex at 90 degrees, straight up; 22.5 gives the
        // octagon flat sides at top, bottom, left and right.
        const float angle = (static_cast<float>(i) * stepDegrees + startAngle) * kDegreesToRadians;
        vertices.emplace_back(Cos(angle) * r.x + c.x, Sin(angle) * r.y + c.y);
    }
    return vertices;
}

std::vector<Vector2> ShapeGeometry::StarVertices() const {
    std::vector<Vector2> vertices;
    const Vector2 c = Centre(), r = Radii();
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i * 36 + 90) * kDegreesToRadians;
        // Odd vertices are the notches between the five points; vertex 0, at 90 degrees, is the
        // top point.
        const float f = i % 2 == 1 ? 0.45f : 1.0f;
        vertices.emplace_back(Cos(angle) * r.x * f + c.x, Sin(angle) * r.y * f + c.y);
    }
    return vertices;
}

Cells ShapeGeometry::BuildRegularPolygon(int count, bool filled, float startAngle) const {
    if (count < 3) return {};
    return DrawCells(RasterizePolygon(PolygonVertices(count, startAngle)), filled);
}

Cells ShapeGeometry::BuildStar(bool filled) const { return DrawCells(RasterizePolygon(StarVertices()), filled); }

Cells ShapeGeometry::EllipseCells() const {
    const Vector2 c = Centre(), r = Radii();
    Cells out;
    for (float x = min_.x; x <= max_.x; x += 1.0f)
        for (float y = min_.y; y <= max_.y; y += 1.0f) {
            const float dy = (y - c.y) / r.y;
            const float dx = (x - c.x) / r.x;
            // With cells 0 to 2 each way the radii are 1: side middles give 1 and stay, corners
            // give 2 and go, leaving a plus.
            if (dy * dy + dx * dx <= 1.0f) out.emplace_back(x, y);
        }
    return out;
}

Cells ShapeGeometry::BuildEllipse(bool filled) const { return DrawCells(EllipseCells(), filled); }

} // namespace mireholt
