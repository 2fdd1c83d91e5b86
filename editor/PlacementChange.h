#pragma once
#include "editor/ItemDefinition.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace mireholt {

// One item placed at or removed from a position; immutable. Recorders set exactly one flag; a
// change with both counts as placed, one with neither is skipped by every replay.
class PlacementChange {
public:
    PlacementChange(engine::Ref<ItemDefinition> item, engine::Vector3 position, bool removed, bool placed)
        : item_(std::move(item)), position_(position), removed_(removed), placed_(placed) {}

    // The placed piece's own clone, or the removed piece's definition; may have been destroyed.
    const engine::Ref<ItemDefinition>& item() const { return item_; }
    // World position of the piece: the centre of its cell.
    engine::Vector3 position() const { return position_; }
    bool removed() const { return removed_; }
    bool placed() const { return placed_; }

private:
    engine::Ref<ItemDefinition> item_;
    engine::Vector3 position_;
    bool removed_;
    bool placed_;
};

} // namespace mireholt
