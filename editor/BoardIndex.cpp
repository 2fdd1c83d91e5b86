/*
 * Answers the tools' questions about which registered pieces stand in a cell or a range of cells,
 * on which layers and in which category. The single-cell queries walk At(cell) and differ in
 * direction and in how they filter; the range queries run the Back test over the cells that
 * ForCellRange visits. All of them are const and leave the stored cells as they are.
 */
#include "editor/BoardIndex.h"

#include "editor/GridPiece.h"

namespace mireholt {
namespace {

bool OnLayers(const GridPiece* p, int layerMask) { return (layerMask & (1 << p->gameObject()->layer())) != 0; }

bool IsLiveBack(const GridPiece* p) {
    // Liveness comes first, so the definition is read only from a live piece; a piece without a
    // definition is not Back.
    if (!GridPiece::IsLivePiece(p)) return false;
    const ItemDefinition* d = p->definition();
    return d && d->category() == ItemCategory::Back;
}

} // namespace

void BoardIndex::QueryCell(engine::Vector2Int cell, int layerMask, std::vector<GridPiece*>& out) const {
    out.clear();
    for (GridPiece* p : At(cell))
        if (GridPiece::IsLivePiece(p) && OnLayers(p, layerMask)) out.push_back(p);
}

GridPiece* BoardIndex::FirstOnLayers(engine::Vector2Int cell, int layerMask) const {
    for (GridPiece* p : At(cell))
        if (GridPiece::IsLivePiece(p) && OnLayers(p, layerMask)) return p;
    return nullptr;
}

GridPiece* BoardIndex::LastOnLayers(engine::Vector2Int cell, int layerMask) const {
    // At keeps the order of entry, so the first match from the end is the newest.
    const CellView list = At(cell);
    for (auto p = list.rbegin(); p != list.rend(); ++p)
        if (GridPiece::IsLivePiece(*p) && OnLayers(*p, layerMask)) return *p;
    return nullptr;
}

GridPiece* BoardIndex::FindByName(engine::Vector2Int cell, std::string_view name, ItemCategory category) const {
    for (GridPiece* p : At(cell)) {
        const ItemDefinition* d = p->definition();
        // The cheap tests first: most pieces of a cell differ in category.
        if (!d || d->category() != category || d->name() != name) continue;
        if (GridPiece::IsLivePiece(p)) return p;
    }
    return nullptr;
}

bool BoardIndex::HasBackPieceInCell(engine::Vector2Int cell) const {
    for (GridPiece* p : At(cell))
        if (IsLiveBack(p)) return true;
    return false;
}

bool BoardIndex::HasBackPieceNear(const engine::Bounds& bounds, engine::Vector2Int own) const {
    bool found = false;
    // A one-cell bounds (extents 0.5) centred on 0 covers -1 to 1 on each axis, so touching
    // neighbours count; returning false ends the walk at the first find.
    ForCellRange(bounds, [&](engine::Vector2Int c) {
        if (c != own && HasBackPieceInCell(c)) found = true;
        return !found;
    });
    return found;
}

void BoardIndex::AddBackPiecesInCell(engine::Vector2Int cell, std::vector<GridPiece*>& out) const {
    for (GridPiece* p : At(cell))
        if (IsLiveBack(p)) out.push_back(p);
}

void BoardIndex::CollectBackPieces(const engine::Bounds& bounds, std::vector<GridPiece*>& out) const {
    out.clear();
    ForCellRange(bounds, [&](engine::Vector2Int c) {
        AddBackPiecesInCell(c, out);
        return true;
    });
}

bool BoardIndex::AnyOtherOnLayers(engine::Vector2Int cell, const GridPiece* self, int layerMask) const {
    for (GridPiece* p : At(cell))
        if (p != self && OnLayers(p, layerMask)) return true;
    return false;
}

} // namespace mireholt
