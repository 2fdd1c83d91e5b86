#pragma once
#include <nlohmann/json.hpp>

namespace mireholt {

// The live scene tree as JSON: per object its name, active flags, component types, text and
// screen rect (pixels, top-left origin like script coordinates), children in order.
nlohmann::json DumpScenes();

} // namespace mireholt
