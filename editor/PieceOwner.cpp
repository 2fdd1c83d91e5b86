/*
 * Builds the saved record of a placed piece and forwards two board-wide requests to the keeper's
 * type. The forwarding goes through function pointers, so this code needs no knowledge of that
 * type.
 */
#include "editor/PieceOwner.h"

#include <cmath>
#include <string>

#include "editor/GridPiece.h"
#include "editor/ItemCategory.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

PieceOwner::BoardHooks hooks_;

} // namespace

std::optional<PlacedObjectData> PieceOwner::RecordOf(GridPiece* piece) {
    if (!piece) return std::nullopt;
    const ItemDefinition* d = piece->definition();
    if (!d) return std::nullopt;
    PlacedObjectData v;
    v.Name = piece->gameObject()->name();
    const auto sprite = d->liveSprite();
    // Without a live sprite the object's name stands in as the sprite id.
    v.SpriteId = sprite ? sprite->name() : v.Name;
    v.Category = static_cast<int32_t>(d->category());
    v.Layer = d->sortingOrder();
    const engine::Vector3 p = piece->transform()->position();
    v.X = p.x;
    v.Y = p.y;
    v.Z = p.z;
    // Checked after the record is filled, because the warning quotes the category number from it.
    if (!ItemCategories::IsNamed(d->category())) {
        engine::Debug::LogWarning("A piece of category " + std::to_string(v.Category) +
                                      " cannot be saved; only categories 0 to 4 exist",
                                  piece);
        return std::nullopt;
    }
    // Rejects NaN and both infinities on each axis.
    if (!std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.Z)) {
        engine::Debug::LogWarning("A piece whose position is not finite cannot be saved", piece);
        return std::nullopt;
    }
    return v;
}

void PieceOwner::MarkBoardDirty() {
    if (hooks_.markDirty) hooks_.markDirty();
}

void PieceOwner::ApplyAllPendingRemovals() {
    if (hooks_.applyAllPendingRemovals) hooks_.applyAllPendingRemovals();
}

// Replaces both hooks together; one left null turns its forwarding call into a no-op.
void PieceOwner::SetBoardHooks(BoardHooks hooks) { hooks_ = hooks; }

} // namespace mireholt
