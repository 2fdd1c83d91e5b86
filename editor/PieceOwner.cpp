#include "editor/PieceOwner.h"

namespace mireholt {
namespace {

PieceOwner::BoardHooks hooks_;

} // namespace

void PieceOwner::MarkBoardDirty() {
    if (hooks_.markDirty) hooks_.markDirty();
}

void PieceOwner::ApplyAllPendingRemovals() {
    if (hooks_.applyAllPendingRemovals) hooks_.applyAllPendingRemovals();
}

void PieceOwner::SetBoardHooks(BoardHooks hooks) { hooks_ = hooks; }

} // namespace mireholt
