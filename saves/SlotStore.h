#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "saves/SaveBackupInfo.h"
#include "saves/SaveData.h"
#include "saves/SaveSlotInfo.h"

namespace mireholt {

// The slot store: writing slots and backups, finding and describing slots. Static; main thread
// only.
class SlotStore {
public:
    using Bytes = std::vector<uint8_t>;

    // ----- Writing. Each validates the name (std::invalid_argument), creates the folders,
    // normalises the document in place, encodes it (SaveFileError TooLarge before any file is
    // touched) and replaces the slot file; file-system errors are thrown (SaveFileError
    // WriteFailed). When the slot file is written and a later step fails, it stays written.

    static void Write(const std::string& name, SaveData& document);
    // Write, then a backup of the same bytes; returns the backup's path.
    static std::string WriteAndReturn(const std::string& name, SaveData& document);
    // Write, then the same bytes to copyPath as well when it is not empty.
    static void WriteWithCopy(const std::string& name, SaveData& document, const std::string& copyPath);
    // Writes sealed as a new backup of the slot (named with the local time now; a backup of the
    // same second is replaced), then deletes all but the newest ten; returns its path.
    static std::string MakeBackup(const std::string& name, std::span<const uint8_t> sealed);
    // The path a backup of the slot made now gets (resolved; validates the name).
    static std::string BackupPathNow(const std::string& name);
    // MakeBackup without the pruning.
    static std::string WriteBackupFile(const std::string& name, std::span<const uint8_t> sealed);
    // Deletes all but the newest ten backups of the slot (by last-write time), oldest first; a
    // deletion that fails is skipped. The backup at keep (the one just written) is never deleted,
    // whatever its time says (a clock set back, files copied in with their times). Never throws.
    static void PruneBackups(const std::string& name, const std::string& keep = {});
    // Removes the slot's temporary file and an empty temporary folder; errors are ignored.
    static void TidyTemp(const std::string& name);

    // ----- Finding and describing slots.

    // Names of every slot with a file in any place, each once (ignoring case, in the case first
    // found), newest first. Names that are not valid slot names are left out (with a warning).
    static std::vector<std::string> GetSlotNames();
    static bool SlotExists(const std::string& name);
    // The sanitized text (the default name when that is empty), with separator + 2, 3, ... when
    // a slot of that name exists; always a valid name.
    static std::string MakeUniqueName(std::string_view text);
    // Every slot's info, newest first, then by name.
    static std::vector<SaveSlotInfo> ListSlots(bool withThumbnails);
    static SaveSlotInfo GetSlotInfo(const std::string& name, bool withThumbnail);
    // The thumbnail of the slot's best current-form file; false when there is none or it is empty.
    static bool TryReadThumbnail(const std::string& name, SharedBytes& thumbnail);
    // The slot's backups, newest first (then by path, descending). Never throws.
    static std::vector<SaveBackupInfo> GetBackups(const std::string& name);
    // Cloud storage is empty in this system: nothing to bring in.
    static void SyncCloudSaves();
    // The sanitized form of what the user typed (may be empty).
    static std::string SanitizeName(std::string_view text);

private:
    // The backup folder's file names (none when there is no folder); nullopt, with a warning,
    // when it cannot be listed.
    static std::optional<std::vector<std::string>> ListBackupFolder();
    // The slot's backups among those file names, as GetBackups orders them.
    static std::vector<SaveBackupInfo> BackupsAmong(const std::string& name,
                                                    const std::optional<std::vector<std::string>>& files);
    static SaveSlotInfo DescribeSlot(const std::string& name, bool withThumbnail,
                                     const std::optional<std::vector<std::string>>& backupFiles);
};

} // namespace mireholt
