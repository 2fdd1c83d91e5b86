#pragma once
#include "editor/GridPiece.h"

namespace mireholt {

// One GridPiece batch for the lifetime of the object: begun when made, ended when it goes, also
// when an exception passes, so a bulk edit can never leave refreshes and dirty marks suspended.
class GridPieceBatch {
public:
    GridPieceBatch() { GridPiece::BeginBatch(); }
    ~GridPieceBatch() { GridPiece::EndBatch(); }
    GridPieceBatch(const GridPieceBatch&) = delete;
    GridPieceBatch& operator=(const GridPieceBatch&) = delete;
};

} // namespace mireholt
