#pragma once

namespace mireholt {

// A position in the older XML document.
struct LegacyVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace mireholt
