#pragma once
#include <cstdint>
#include <string>

namespace mireholt {

// One slot of the editor's hotbar; Name and SpriteId are empty for an empty slot.
struct HotbarEntry {
    std::string Name;
    std::string SpriteId;
    int32_t Category = 0;
    int32_t Layer = 0;

    bool operator==(const HotbarEntry&) const = default;
};

} // namespace mireholt
