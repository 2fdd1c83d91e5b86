#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "saves/SaveTime.h"

namespace mireholt {

// Which files of the backup folder belong to a slot, and what a new backup is called.
class BackupNames {
public:
    // ----- Names of backups.

    // The name of a backup made at local time t.
    static std::string BackupFileName(const std::string& name, std::time_t t);
    // Whether fileName (in the backup folder) belongs to slot name; time gets the stamp's time
    // when the name has one (hasStamp).
    static bool IsBackupOf(std::string_view fileName, std::string_view name, SaveTime* time = nullptr,
                           bool* hasStamp = nullptr);
    // File names in the backup folder that belong to the slot, in name order. Throws
    // std::system_error when the folder cannot be listed.
    static std::vector<std::string> BackupFilesOf(const std::string& name);
};

} // namespace mireholt
