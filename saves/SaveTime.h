#pragma once
#include <chrono>

namespace mireholt {

// Times of slot files and backups, in UTC.
using SaveTime = std::chrono::system_clock::time_point;

// The earliest representable time: a slot without a file, the start of a search for the newest.
inline constexpr SaveTime kEarliestSaveTime = SaveTime::min();

} // namespace mireholt
