#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "saves/LegacyVector3.h"

namespace mireholt {

// One piece in the older XML document.
struct LegacyPlacedObject {
    std::string Name;
    std::string SpriteId;
    int32_t Category = 0;
    int32_t Layer = 0;
    float X = 0.0f;  // the position when Position is absent
    float Y = 0.0f;
    float Z = 0.0f;
    std::optional<LegacyVector3> Position;  // preferred when present
    int32_t Tab = 0;  // background tab page; the first record's value is the layout's
};

} // namespace mireholt
