#pragma once
#include "engine/math/Vector2.h"

namespace mireholt {

// One touch in the classic numbering. The empty touch has every field zero (its phase reads as
// Began).
struct LegacyTouch {
    int FingerId = 0;
    engine::Vector2 Position;  // screen pixels
    engine::Vector2 Delta;     // movement since the last update, pixels
    int Phase = 0;             // 0 Began, 1 Moved, 2 Stationary, 3 Ended, 4 Canceled

    bool operator==(const LegacyTouch&) const = default;
};

} // namespace mireholt
