#pragma once
#include <cstdint>
#include <string>

namespace mireholt {

// A file in cloud storage: its key (relative to the save root, forward slashes) and time.
struct RemoteSaveFile {
    std::string Name;
    int64_t TimeUnixMilliseconds = 0;
};

} // namespace mireholt
