/*
 * Builds a pattern from board records and does the arithmetic for mirroring, turning and placing
 * it. Collect fills Records and the bounds, and the mirrors and turns compute new positions from
 * those bounds. Centre, LocalPosition and FitsAt read the stored Min and Max, so a change to
 * Records needs RecomputeBounds before them.
 */
#include "editor/BoardPattern.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace mireholt {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

BoardPattern BoardPattern::Collect(Vector2 min, Vector2 max, const std::vector<int>& layers, const RecordAt& recordAt) {
    BoardPattern pattern;
    const int x0 = Mathf::SaturatingToInt(min.x), x1 = Mathf::SaturatingToInt(max.x);
    const int y0 = Mathf::SaturatingToInt(min.y), y1 = Mathf::SaturatingToInt(max.y);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int layer : layers)
                if (std::optional<PlacedObjectData> r = recordAt({x, y}, layer)) pattern.Records.push_back(std::move(*r));
    pattern.RecomputeBounds();
    return pattern;
}

void BoardPattern::RecomputeBounds() {
    if (Records.empty()) {
        Min = Max = Vector2::zero();
        return;
    }
    // Starting from a record rather than zero keeps the origin out of the bounds of a pattern that
    // lies away from it.
    Min = Max = Vector2(Records.front().X, Records.front().Y);
    for (const PlacedObjectData& r : Records) {
        Min = {Mathf::Min(Min.x, r.X), Mathf::Min(Min.y, r.Y)};
        Max = {Mathf::Max(Max.x, r.X), Mathf::Max(Max.y, r.Y)};
    }
}

// Positions are cell centres, hence the extra 1: records at x 3 and 5 span three cells.
int BoardPattern::Width() const { return Mathf::SaturatingToInt(Max.x - Min.x + 1.0f); }
int BoardPattern::Height() const { return Mathf::SaturatingToInt(Max.y - Min.y + 1.0f); }

Vector2 BoardPattern::Centre() const { return (Min + Max) / 2.0f; }

Vector3 BoardPattern::LocalPosition(const PlacedObjectData& record) const {
    const Vector2 c = Centre();
    return {record.X - c.x, record.Y - c.y, 0.0f};
}

void BoardPattern::MirrorHorizontal() {
    RecomputeBounds();
    for (PlacedObjectData& r : Records) r.X = Min.x + Max.x - r.X;
}

void BoardPattern::MirrorVertical() {
    RecomputeBounds();
    for (PlacedObjectData& r : Records) r.Y = Min.y + Max.y - r.Y;
}

// With w = 3, the bottom-right record (dx 2, dy 0) moves to the bottom-left corner, and the
// bottom-left one goes to two cells above Min.y.
void BoardPattern::RotateClockwise() {
    RecomputeBounds();
    const float w = Max.x - Min.x + 1.0f;
    for (PlacedObjectData& r : Records) {
        const float dx = r.X - Min.x, dy = r.Y - Min.y;
        r.X = Min.x + dy;
        r.Y = Min.y + w - 1.0f - dx;
    }
}

void BoardPattern::RotateCounterClockwise() {
    RecomputeBounds();
    const float h = Max.y - Min.y + 1.0f;
    for (PlacedObjectData& r : Records) {
        const float dx = r.X - Min.x, dy = r.Y - Min.y;
        r.X = Min.x + h - 1.0f - dy;
        r.Y = Min.y + dx;
    }
}

// For v = 4.4, three cells snap to 4 and cover 3 to 5, while two snap to 4.5 and cover 4 and 5.
float BoardPattern::SnapCentre(float v, int n) { return n % 2 != 0 ? Mathf::Round(v) : Mathf::Floor(v) + 0.5f; }

Vector3 BoardPattern::SnapRoot(Vector2 world) const {
    return {SnapCentre(world.x, Width()), SnapCentre(world.y, Height()), 0.0f};
}

bool BoardPattern::IsInsideGrid(Vector2 p) {
    return p.x >= PasteMinX && p.x <= PasteMaxX && p.y >= PasteMinY && p.y <= PasteMaxY;
}

bool BoardPattern::FitsAt(Vector3 root) const {
    // An empty pattern fits at any root.
    for (const PlacedObjectData& r : Records) {
        const Vector3 local = LocalPosition(r);
        if (!IsInsideGrid({root.x + local.x, root.y + local.y})) return false;
    }
    return true;
}

} // namespace mireholt
