#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "editor/BoardCells.h"
#include "editor/ItemCategory.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace mireholt {

class GridPiece;

// The registered pieces by cell, and the questions the tools ask of them. Pieces enter under the
// cell they registered at and leave from it. Queries skip pieces whose object is already destroyed
// this frame (they leave at the end of the frame) unless they say otherwise. Main thread only.
class BoardIndex {
public:
    using Cells = BoardCells<GridPiece*>;
    using CellView = std::span<GridPiece* const>;

    // --- storage
    // Whether the piece was added (false: already in that cell).
    bool Add(engine::Vector2Int cell, GridPiece* piece) { return cells_.Add(cell, piece); }
    bool Remove(engine::Vector2Int cell, GridPiece* piece) { return cells_.Remove(cell, piece); }
    // Every piece of the cell in registration order, those destroyed this frame included.
    CellView At(engine::Vector2Int cell) const { return cells_.At(cell); }
    template <class F>
    void ForEachCell(F&& f) const { cells_.ForEachCell(f); }
    size_t OccupiedCells() const { return cells_.OccupiedCells(); }
    size_t PieceCount() const { return cells_.Count(); }
    bool Empty() const { return cells_.Empty(); }
    void Clear() { cells_.Clear(); }

    // Raised whenever a Back piece is initialised or leaves the index.
    int backChangeStamp() const { return backChangeStamp_; }
    void NoteBackChange() { ++backChangeStamp_; }
    void ResetBackChangeStamp() { backChangeStamp_ = 0; }

    // --- queries
    // Empties `out` and fills it with the cell's live pieces on a layer of the mask, in
    // registration order.
    void QueryCell(engine::Vector2Int cell, int layerMask, std::vector<GridPiece*>& out) const;
    // The first live piece of the cell on a layer of the mask; none when there is none.
    GridPiece* FirstOnLayers(engine::Vector2Int cell, int layerMask) const;
    // The live piece of the cell on a layer of the mask that entered the index last; none when
    // there is none.
    GridPiece* LastOnLayers(engine::Vector2Int cell, int layerMask) const;
    // The first live piece of the cell whose live item has this name (exact) and category.
    GridPiece* FindByName(engine::Vector2Int cell, std::string_view name, ItemCategory category) const;
    bool HasBackPieceInCell(engine::Vector2Int cell) const;
    // Any cell of the bounds' cell range, except `own`, holds a live Back piece.
    bool HasBackPieceNear(const engine::Bounds& bounds, engine::Vector2Int own) const;
    // Appends the live Back pieces of the cell.
    void AddBackPiecesInCell(engine::Vector2Int cell, std::vector<GridPiece*>& out) const;
    // Empties `out` and fills it with the live Back pieces of the bounds' cell range, x outer,
    // y inner.
    void CollectBackPieces(const engine::Bounds& bounds, std::vector<GridPiece*>& out) const;
    // Whether a piece of the cell other than `self`, one destroyed this frame included, is on a
    // layer of the mask.
    bool AnyOtherOnLayers(engine::Vector2Int cell, const GridPiece* self, int layerMask) const;

    // The cells a bounds' x and y extents touch, half a cell added on each side; f(cell) returns
    // false to stop. Cells off the board are visited too.
    template <class F>
    static void ForCellRange(const engine::Bounds& b, F&& f) {
        const int x0 = engine::Mathf::CeilToInt(b.center.x - b.extents.x - 0.5f);
        const int x1 = engine::Mathf::FloorToInt(b.center.x + b.extents.x + 0.5f);
        const int y0 = engine::Mathf::CeilToInt(b.center.y - b.extents.y - 0.5f);
        const int y1 = engine::Mathf::FloorToInt(b.center.y + b.extents.y + 0.5f);
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                if (!f(engine::Vector2Int(static_cast<int>(x), static_cast<int>(y)))) return;
    }

private:
    Cells cells_;
    int backChangeStamp_ = 0;
};

} // namespace mireholt
