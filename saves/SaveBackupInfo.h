#pragma once
#include <cstdint>
#include <string>

#include "saves/SaveTime.h"

namespace mireholt {

// One backup of a slot.
struct SaveBackupInfo {
    std::string Path;  // full path of the backup file
    std::string Slot;  // the slot the backups were listed for
    SaveTime Time;     // the time stamp in its name (local time, as UTC); else the file's time
    int64_t Size = 0;
};

} // namespace mireholt
