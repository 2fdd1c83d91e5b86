#pragma once
#include <string>
#include <vector>

namespace mireholt {

// The slot operations of the save browser: restore, rename, duplicate, delete, import, export.
class SlotOperations {
public:
    // ----- Slot operations of the save browser. Each returns false with a message for the user,
    // changing nothing, or true; errors of writing the slot are thrown to the caller.

    // Replaces the slot's content by that of one of its backups (only files of the backup
    // folder); the current content is backed up first.
    static bool RestoreBackup(const std::string& slotName, const std::string& backupPath, std::string& message);
    // Renames a slot with its backups; a change of letter case alone renames the files in place.
    static bool RenameSlot(const std::string& oldName, const std::string& newName, std::string& finalName,
                           std::string& message);
    // A copy under a unique name made of the name and the copy suffix, backups included.
    static bool DuplicateSlot(const std::string& name, std::string& newName, std::string& message);
    // Deletes every file of the slot in every place and its backups; true when any was deleted.
    static bool DeleteSlot(const std::string& name);
    // A save file from elsewhere becomes a new slot named after it; the file is not changed.
    static bool ImportSlot(const std::string& filePath, std::string& newName, std::string& message);
    // Copies the slot file as stored to destination (never onto the slot's own files).
    static bool ExportSlot(const std::string& name, const std::string& destination, std::string& message);

    // The backups of oldName become those of newName (copied or moved; same time stamps).
    // Stops at the first failure, keeping what was done; false then.
    static bool MoveOrCopyBackups(const std::string& oldName, const std::string& newName, bool copy);
    // Deletes a regular file; false when there is none or it cannot be deleted.
    static bool TryDeleteFile(const std::string& path);
    // Every place a file of the slot may be (not its backups), without repeats.
    static std::vector<std::string> AllSlotFiles(const std::string& name);
};

} // namespace mireholt
