#pragma once
#include <cstdint>
#include <string>

#include "saves/CustomImageEntry.h"
#include "saves/SaveTime.h"
#include "engine/text/UnicodeText.h"

namespace mireholt {

// What the slot store reports of one slot.
struct SaveSlotInfo {
    std::string Name;
    SaveTime LastWrite = kEarliestSaveTime;  // of the slot's first existing file
    int32_t FileCount = 0;                   // 1 when the slot has a file in either form
    int32_t BackupCount = 0;
    int64_t TotalBytes = 0;                  // the slot file and all its backups
    SharedBytes Thumbnail;                   // when asked for and readable (maybe empty); else none
};

} // namespace mireholt

namespace mireholt {

// The order slots are listed in: the later last write first, equal times by name ignoring case.
inline bool ListsBefore(const SaveSlotInfo& a, const SaveSlotInfo& b) {
    if (a.LastWrite != b.LastWrite) return a.LastWrite > b.LastWrite;
    return engine::UnicodeText::CompareIgnoreCase(a.Name, b.Name) < 0;
}

} // namespace mireholt
