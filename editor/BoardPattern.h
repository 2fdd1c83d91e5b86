#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "editor/BoardGeometry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "saves/PlacedObjectData.h"

namespace mireholt {

// A copied rectangle of the board as saved-layout records, in collection order (columns from the
// left, bottom to top, then layer by layer), and the plain geometry of pasting it: its bounds,
// mirror and quarter turns in place, where each record lands under a preview root and whether
// every one of them lands on the rows a paste may use. Only X and Y ever change.
class BoardPattern {
public:
    // Engine layers in the order a cell's records are collected: Front, Back, Middle, Overlay, Detail.
    static constexpr int CollectionLayers[5] = {BoardGeometry::FrontLayer, BoardGeometry::BackLayer,
                                                BoardGeometry::MiddleLayer, BoardGeometry::OverlayLayer,
                                                BoardGeometry::DetailLayer};
    // What a paste may cover: the board without its ground strip.
    static constexpr int PasteMinX = BoardGeometry::MinX, PasteMaxX = BoardGeometry::MaxX;
    static constexpr int PasteMinY = BoardGeometry::PasteMinY, PasteMaxY = BoardGeometry::PasteMaxY;

    using RecordAt = std::function<std::optional<PlacedObjectData>(engine::Vector2Int cell, int layer)>;

    std::vector<PlacedObjectData> Records;
    // Component-wise bounds of the records' X and Y; zero for none.
    engine::Vector2 Min;
    engine::Vector2 Max;

    // For x from (int)min.x to (int)max.x, y likewise, each layer in order: the cell's record on
    // that layer, when it has one. The bounds are those of the records found.
    static BoardPattern Collect(engine::Vector2 min, engine::Vector2 max, const std::vector<int>& layers,
                                const RecordAt& recordAt);

    bool empty() const { return Records.empty(); }
    void RecomputeBounds();
    // Width and height of the bounds in cells.
    int Width() const;
    int Height() const;
    // The middle of the bounds; a preview piece lies at (X, Y) minus it under its root.
    engine::Vector2 Centre() const;
    engine::Vector3 LocalPosition(const PlacedObjectData& record) const;

    // Each recomputes the bounds first and keeps the lower-left corner; world y grows upwards,
    // so clockwise turns right into down.
    void MirrorHorizontal();
    void MirrorVertical();
    void RotateClockwise();
    void RotateCounterClockwise();

    // A root position that puts every cell of an n-cell span on a whole cell: round(v) for odd
    // n, floor(v) + 0.5 for even n (halves to even).
    static float SnapCentre(float v, int n);
    engine::Vector3 SnapRoot(engine::Vector2 world) const;
    // Inside the paste rows (BoardGeometry::InPasteRange, for positions).
    static bool IsInsideGrid(engine::Vector2 position);
    // Every record lands inside the paste rows with the root at `root`.
    bool FitsAt(engine::Vector3 root) const;
};

} // namespace mireholt
