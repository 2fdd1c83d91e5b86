// Names of backups: which files of the backup folder belong to a slot.
#include "saves/BackupNames.h"

#include <chrono>

#include "engine/io/Invariant.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveFormat.h"
#include "saves/SavePaths.h"
#include "engine/text/UnicodeText.h"

namespace mireholt {

using engine::UnicodeText;

namespace fmt = save_format;

// Joins the same separator, time format and extension that IsBackupOf takes apart, so the two must
// change together or existing backups stop being recognised.
std::string BackupNames::BackupFileName(const std::string& name, std::time_t t) {
    std::string fileName = name;
    fileName += fmt::kBackupSeparator;
    fileName += engine::Invariant::FormatLocalTime(t, fmt::kBackupTimeFormat);
    fileName += fmt::kSaveFileExtension;
    return fileName;
}

// On a false result, or a match without a stamp, time keeps the caller's value; read it only when
// hasStamp is true.
bool BackupNames::IsBackupOf(std::string_view fileName, std::string_view name, SaveTime* time, bool* hasStamp) {
    if (hasStamp) *hasStamp = false;
    if (name.empty() || !UnicodeText::EqualsIgnoreCase(SaveFileSystem::Extension(fileName), fmt::kSaveFileExtension))
        return false;
    std::string_view stem = SaveFileSystem::Stem(fileName);
    if (UnicodeText::EqualsIgnoreCase(stem, name)) return true;
    // The time stamp never holds the separator, so the slot's part is all before the last one.
    constexpr size_t kTail = fmt::kBackupTimeLength + 1;
    // The length test comes first because the subtraction would wrap around on a shorter stem;
    // being <=, it also refuses a stem with nothing before the separator.
    if (stem.size() <= kTail || stem[stem.size() - kTail] != fmt::kBackupSeparator) return false;
    if (!UnicodeText::EqualsIgnoreCase(stem.substr(0, stem.size() - kTail), name)) return false;
    std::time_t stamp = 0;
    // A matching front part is not enough: the tail must parse as a time, so other files beginning
    // with the slot's name are left out.
    if (!engine::Invariant::ParseExactLocalTime(stem.substr(stem.size() - fmt::kBackupTimeLength),
                                                fmt::kBackupTimeFormat, stamp))
        return false;
    if (time) *time = std::chrono::system_clock::from_time_t(stamp);
    if (hasStamp) *hasStamp = true;
    return true;
}

std::vector<std::string> BackupNames::BackupFilesOf(const std::string& name) {
    std::vector<std::string> files = SaveFileSystem::ListFiles(SavePaths::BackupFolder());
    std::erase_if(files, [&](const std::string& file) { return !IsBackupOf(file, name); });
    return files;
}

} // namespace mireholt
