#pragma once
#include "editor/ItemDefinition.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace mireholt {

// One item placed at or removed from a position; immutable. Recorders set exactly one flag; a
// change with both counts as placed, one with neither is skipped by every replay.
class PlacementChange {
public:
    PlacementChange(ItemDefinition* item, engine::Vector3 position, bool removed, bool placed)
        : item_(item), position_(position), removed_(removed), placed_(placed) {}

    // The placed piece's own clone, or the removed piece's definition, kept while the change is;
    // none if it was destroyed all the same (a world reset).
    const HeldItem& item() const { return item_; }
    // World position of the piece: the centre of its cell.
    engine::Vector3 position() const { return position_; }
    bool removed() const { return removed_; }
    bool placed() const { return placed_; }

private:
    HeldItem item_;
    engine::Vector3 position_;
    bool removed_;
    bool placed_;
};

} // namespace mireholt
