// The slot operations of the save browser: restore, rename, duplicate, delete, import, export.
#include "saves/SlotOperations.h"

#include <filesystem>
#include <set>
#include <string_view>

#include "engine/core/Debug.h"
#include "saves/BackupNames.h"
#include "saves/SaveCodec.h"
#include "saves/SaveFileNames.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveFormat.h"
#include "saves/SaveMessages.h"
#include "saves/SavePaths.h"
#include "saves/SlotLoader.h"
#include "saves/SlotStore.h"
#include "engine/text/UnicodeText.h"
#include "engine/io/PathJoin.h"
#include "shell/AppSettings.h"

namespace mireholt {

using engine::UnicodeText;
namespace {

namespace fmt = save_format;
namespace msg = save_messages;

// Gives back false on purpose, so that a refusal can set the user's message and leave the
// operation in one statement: return Fail(message, ...).
bool Fail(std::string& message, std::string_view text) {
    message = std::string(text);
    return false;
}

bool IsBlank(const std::string& text) { return UnicodeText::Trim(text).empty(); }

// What follows the slot's name in a backup's file name: separator and stamp, or nothing.
std::string BackupSuffix(std::string_view fileName, std::string_view name) {
    // Stays false when the file is no backup of name or carries no stamp; the result is then
    // empty, and a caller builds a plain name plus extension.
    bool hasStamp = false;
    BackupNames::IsBackupOf(fileName, name, nullptr, &hasStamp);
    std::string_view stem = SaveFileSystem::Stem(fileName);
    // Counted from the end of the stem: the stamp's length plus one character for the separator.
    // This relies on hasStamp being set only for a stem at least that long, as a shorter one would
    // make the subtraction wrap and substr throw.
    return hasStamp ? std::string(stem.substr(stem.size() - fmt::kBackupTimeLength - 1)) : std::string();
}

// The files of path's folder whose names equal path's ignoring case (MAP.mhsave beside
// Map.mhsave), path itself included when it exists: the listing counts them all as one slot's.
std::vector<std::string> CaseVariantsOf(const std::string& path) {
    std::string folder(SaveFileSystem::FolderPart(path));
    // Only file names are folded and compared. The folder is the same for all candidates, so its
    // own letter case plays no part.
    std::string folded = UnicodeText::Fold(SaveFileSystem::FileName(path));
    std::vector<std::string> variants;
    try {
        for (const std::string& file : SaveFileSystem::ListFiles(folder))
            if (UnicodeText::Fold(file) == folded) variants.push_back(engine::JoinPath(folder, file));
    } catch (const std::exception&) {
        variants.push_back(path);  // an unlistable folder: at least the file by its own name
    }
    return variants;
}

// Deletes the slot's files in every place and, when asked, its backups; whether any went.
bool DeleteSlotFiles(const std::string& name, bool withBackups) {
    bool deleted = false;
    // The delete call stands left of the ||, so it runs for every file even after one has gone.
    // With the operands swapped, the first success would short-circuit the rest and leave files
    // behind.
    for (const std::string& path : SlotOperations::AllSlotFiles(name))
        for (const std::string& variant : CaseVariantsOf(path))
            deleted = SlotOperations::TryDeleteFile(variant) || deleted;
    // The slot's own files are dealt with before this, so a failure among the backups ends only
    // the backup loop and does not lose the result gathered so far.
    if (withBackups) {
        try {
            std::string folder = SavePaths::BackupFolder();
            if (SaveFileSystem::IsFolder(folder)) {
                for (const std::string& file : BackupNames::BackupFilesOf(name))
                    deleted = SlotOperations::TryDeleteFile(engine::JoinPath(folder, file)) || deleted;
            }
        } catch (const std::exception& e) {
            engine::Debug::LogWarning("Save slots: deleting the backups of '" + name + "' stopped: " + e.what());
        }
    }
    SlotStore::TidyTemp(name);
    return deleted;
}

// A change of letter case alone: every file of the slot is renamed in place, never over
// another file (on a file system that tells case apart, "map" may be a file of its own).
void RenameLetterCase(const std::string& oldName, const std::string& newName) {
    // Renames one file within its own folder. A file already spelled as wanted is skipped, and a
    // refused move is only logged, so the remaining files still get their turn.
    auto rename = [&](const std::string& path, const std::string& newFileName) {
        std::string target = engine::JoinPath(SaveFileSystem::FolderPart(path), newFileName);
        if (target == path) return;
        if (!SaveFileSystem::Move(path, target, false))
            engine::Debug::LogWarning("Save slots: a file of slot '" + oldName + "' keeps its old letter case");
    };
    for (const std::string& path : SlotOperations::AllSlotFiles(oldName)) {
        if (!SaveFileSystem::IsFile(path)) continue;
        // Each file keeps its own extension, so both the current and the older form survive:
        // renaming map to Map turns map.mhsave into Map.mhsave.
        rename(path, newName + std::string(SaveFileSystem::Extension(SaveFileSystem::FileName(path))));
    }
    // The backups keep separator, stamp and extension and change only the name in front. A failed
    // listing ends this part alone; the slot files above are renamed by then.
    try {
        std::string folder = SavePaths::BackupFolder();
        for (const std::string& file : BackupNames::BackupFilesOf(oldName))
            rename(engine::JoinPath(folder, file), newName + BackupSuffix(file, oldName) +
                                           std::string(SaveFileSystem::Extension(file)));
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Save slots: renaming the backups of '" + oldName + "' stopped: " + e.what());
    }
}

// Three tests, the cheapest first: the same text ignoring case, the same existing file (which sees
// through links), and the same path once resolved. The last is for a destination that does not
// exist yet, where equivalent reports an error, for example a path that takes a detour through
// "..".
bool SameFile(const std::string& a, const std::string& b) {
    if (UnicodeText::EqualsIgnoreCase(a, b)) return true;
    std::error_code ec;
    namespace fs = std::filesystem;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && UnicodeText::EqualsIgnoreCase(ca.string(), cb.string());
}

} // namespace

// Lists places, not files: nothing here looks at the disk for the slot itself, so callers must
// expect paths where no file is. The slot's current place comes first, then the root and the older
// form, then the same three for each alternative root.
std::vector<std::string> SlotOperations::AllSlotFiles(const std::string& name) {
    std::vector<std::string> paths;
    // Paths that differ only in letter case count as one place, and the first spelling is the one
    // kept.
    auto add = [&](std::string path) {
        for (const std::string& p : paths)
            if (UnicodeText::EqualsIgnoreCase(p, path)) return;
        paths.push_back(std::move(path));
    };
    add(SavePaths::SlotFilePath(name));
    add(SavePaths::RootSlotFilePath(name));
    add(SavePaths::OlderFormFilePath(name));
    for (const std::string& alternative : SavePaths::AlternativeRoots()) {
        add(SavePaths::FileIn(engine::JoinPath(alternative, fmt::kSlotsFolderName), name, fmt::kSaveFileExtension));
        add(SavePaths::FileIn(alternative, name, fmt::kSaveFileExtension));
        add(SavePaths::FileIn(alternative, name, fmt::kOlderFormExtension));
    }
    return paths;
}

bool SlotOperations::TryDeleteFile(const std::string& path) {
    // The check comes first so that true means a file really went; DeleteSlotFiles builds its own
    // answer from that.
    if (path.empty() || !SaveFileSystem::IsFile(path)) return false;
    return SaveFileSystem::DeleteFile(path);
}

bool SlotOperations::MoveOrCopyBackups(const std::string& oldName, const std::string& newName, bool copy) {
    try {
        std::string folder = SavePaths::BackupFolder();
        // Without a backup folder there is nothing to hand on, which counts as success. RenameSlot
        // may then go on to delete the old slot as a whole.
        if (!SaveFileSystem::IsFolder(folder)) return true;
        SaveFileNames::Validate(newName);
        for (const std::string& file : BackupNames::BackupFilesOf(oldName)) {
            std::string source = engine::JoinPath(folder, file);
            // Only the name in front changes, so the backups keep their stamps and with them their
            // order in time. A backup without a stamp becomes just the new name and its extension.
            std::string target = SaveFileSystem::Resolve(
                folder, newName + BackupSuffix(file, oldName) + std::string(SaveFileSystem::Extension(file)));
            // The two branches report failure differently: a failed copy arrives as an exception
            // in the catch below, a failed move as false. The last argument lets the move replace
            // a file already at the target, unlike the renaming of letter case.
            if (copy) {
                SaveFileSystem::CopyFile(source, target, fmt::kMaxSaveFileBytes);
            } else if (!SaveFileSystem::Move(source, target, true)) {
                engine::Debug::LogWarning("Save backups: a backup of '" + oldName + "' could not be moved");
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Save backups: handing the backups of '" + oldName + "' on stopped: " + e.what());
        return false;
    }
}

// The steps: resolve the backup inside the backup folder only, read it, keep the slot's current
// content as a backup, write the backup's document as the slot, and only then prune, so the
// backup being restored is never deleted before its content is in the slot.
bool SlotOperations::RestoreBackup(const std::string& slotName, const std::string& backupPath, std::string& message) {
    message.clear();
    if (!SaveFileNames::IsValid(slotName)) return Fail(message, msg::kInvalidName);
    if (backupPath.empty()) return Fail(message, msg::kBackupNotFound);
    // Only the last part of backupPath is used; whatever folder the caller gave is dropped, and
    // the name is resolved against the backup folder.
    std::string_view fileName = SaveFileSystem::FileName(backupPath);
    // The name must belong to this very slot, so a backup of another slot is refused even though
    // it lies in the same folder.
    if (!BackupNames::IsBackupOf(fileName, slotName)) return Fail(message, msg::kBackupNotFound);
    std::string path = SaveFileSystem::Resolve(SavePaths::BackupFolder(), fileName);
    if (!SaveFileSystem::IsFile(path)) return Fail(message, msg::kBackupNotFound);
    std::shared_ptr<SaveData> document;
    // The backup is read in full before anything is written, so an unreadable one leaves the slot
    // as it was.
    if (!SlotLoader::TryReadAnyFile(path, document)) return Fail(message, msg::kBackupUnreadable);

    std::string main = SavePaths::SlotFilePath(slotName);
    SlotLoader::Bytes current;
    std::shared_ptr<SaveData> readable;
    std::string keep;
    // Content is backed up only if it can be read and decoded; otherwise keep stays empty. The
    // decoded document serves as the test alone, while the bytes as stored go into the backup.
    // WriteBackupFile is used because MakeBackup would prune at once, possibly taking the backup
    // being restored.
    if (SaveFileSystem::IsFile(main) && SlotLoader::ReadFileLimited(main, current) && SaveCodec::TryDecode(current, readable)) {
        // A backup of this very second would take the restored backup's name; it was made from
        // the same content a moment ago.
        if (UnicodeText::EqualsIgnoreCase(SlotStore::BackupPathNow(slotName), path))
            engine::Debug::LogWarning("Save backups: the current content of '" + slotName +
                                      "' was backed up this second already");
        else
            keep = SlotStore::WriteBackupFile(slotName, current);
    }
    SlotStore::Write(slotName, *document);
    // The restored backup may itself be pruned now, since its document is already in the slot. The
    // backup just made is exempt through keep.
    SlotStore::PruneBackups(slotName, keep);
    return true;
}

bool SlotOperations::RenameSlot(const std::string& oldName, const std::string& newName, std::string& finalName,
                             std::string& message) {
    finalName.clear();
    message.clear();
    if (IsBlank(oldName)) return Fail(message, msg::kSlotNotFound);
    std::shared_ptr<SaveData> document;
    bool moved = false;
    // The slot is loaded before the new name is looked at, so a missing slot is reported ahead of
    // a bad name. The document read here is what gets written under the new name.
    if (!SaveFileNames::IsValid(oldName) || !SlotLoader::TryLoadCore(oldName, document, moved))
        return Fail(message, msg::kSlotNotFound);
    // The name actually used can differ from the one typed, which is why it goes back through
    // finalName.
    std::string target = SaveFileNames::Sanitize(newName);
    if (target.empty()) return Fail(message, msg::kEmptyName);
    // SlotExists ignores letter case, so for map to Map it would find the slot itself and call the
    // name taken. An unchanged name also counts as caseOnly and passes through without any file
    // being moved.
    bool caseOnly = UnicodeText::EqualsIgnoreCase(target, oldName);
    if (!caseOnly && SlotStore::SlotExists(target)) return Fail(message, msg::kNameTaken);
    if (caseOnly) {
        RenameLetterCase(oldName, target);
    } else {
        // The new slot is complete on disk before anything of the old one goes.
        SlotStore::Write(target, *document);
        bool backupsMoved = MoveOrCopyBackups(oldName, target, false);
        if (!backupsMoved)
            engine::Debug::LogWarning("Save slots: backups of '" + oldName + "' that could not be moved are kept");
        // If a backup could not be moved, the old slot's files still go but its remaining backups
        // stay under the old name, rather than being deleted without a successor.
        DeleteSlotFiles(oldName, backupsMoved);
    }
    finalName = target;
    return true;
}

bool SlotOperations::DuplicateSlot(const std::string& name, std::string& newName, std::string& message) {
    newName.clear();
    message.clear();
    std::shared_ptr<SaveData> document;
    bool moved = false;
    if (IsBlank(name) || !SaveFileNames::IsValid(name) || !SlotLoader::TryLoadCore(name, document, moved))
        return Fail(message, msg::kSlotNotFound);
    // The copy suffix is added first and made unique afterwards, so a second copy of the same slot
    // gets a number behind the suffix.
    std::string target = SlotStore::MakeUniqueName(name + std::string(fmt::kCopySuffix));
    SlotStore::Write(target, *document);
    // The new slot is already written here, so a backup that cannot be copied costs a warning and
    // not the duplicate.
    if (!MoveOrCopyBackups(name, target, true))
        engine::Debug::LogWarning("Save slots: not every backup of '" + name + "' was copied to '" + target + "'");
    newName = target;
    return true;
}

bool SlotOperations::DeleteSlot(const std::string& name) {
    // The name becomes part of file paths below, so an invalid one is turned away before any path
    // is built from it.
    if (!SaveFileNames::IsValid(name)) return false;
    return DeleteSlotFiles(name, true);
}

bool SlotOperations::ImportSlot(const std::string& filePath, std::string& newName, std::string& message) {
    newName.clear();
    message.clear();
    // Only regular files: a pipe or a device would hang the reading.
    if (filePath.empty() || !SaveFileSystem::IsFile(filePath)) return Fail(message, msg::kImportNotFound);
    std::string_view fileName = SaveFileSystem::FileName(filePath);
    if (!UnicodeText::EqualsIgnoreCase(SaveFileSystem::Extension(fileName), fmt::kSaveFileExtension))
        return Fail(message, msg::kImportWrongType);
    try {
        // A file of exactly the limit is still accepted. The size is asked before reading, so an
        // oversized file is not loaded only to be refused.
        if (SaveFileSystem::Length(filePath) > fmt::kMaxSaveFileBytes) return Fail(message, msg::kImportTooLarge);
    } catch (const std::exception& e) {
        return Fail(message, AppSettings::FormatErrorForDisplay(&e, msg::kImportFailed));
    }
    std::shared_ptr<SaveData> document;
    if (!SlotLoader::TryReadAnyFile(filePath, document)) return Fail(message, msg::kImportUnreadable);
    std::string target = SlotStore::MakeUniqueName(SaveFileSystem::Stem(fileName));
    // The decoded document is written anew, not the file's bytes, so the import goes through the
    // same normalising and encoding as any other slot.
    SlotStore::Write(target, *document);
    newName = target;
    return true;
}

bool SlotOperations::ExportSlot(const std::string& name, const std::string& destination, std::string& message) {
    message.clear();
    if (!SaveFileNames::IsValid(name)) return Fail(message, msg::kInvalidName);
    if (destination.empty()) return Fail(message, msg::kNoDestination);
    std::string main = SavePaths::SlotFilePath(name);
    // The slot may so far live only in another place or in the older form. It is loaded from
    // there, and if its file is still not in the current place afterwards, the document is written
    // there, so that there is a file to copy.
    if (!SaveFileSystem::IsFile(main)) {
        std::shared_ptr<SaveData> document;
        bool moved = false;
        if (!SlotLoader::TryLoadCore(name, document, moved)) return Fail(message, msg::kSlotNotFound);
        main = SavePaths::SlotFilePath(name);
        if (!SaveFileSystem::IsFile(main)) SlotStore::Write(name, *document);
        main = SavePaths::SlotFilePath(name);
    }
    // Copying onto one of the slot's own files would replace what it holds.
    std::vector<std::string> own = AllSlotFiles(name);
    // The backups count as the slot's own files too, so an export cannot land on one of them.
    try {
        for (const std::string& file : BackupNames::BackupFilesOf(name)) own.push_back(engine::JoinPath(SavePaths::BackupFolder(), file));
    } catch (const std::exception&) {
        // Without a backup listing only the slot's own places are checked.
    }
    for (const std::string& file : own)
        if (SameFile(destination, file)) return Fail(message, msg::kExportOntoSlot);
    try {
        std::string_view folder = SaveFileSystem::FolderPart(destination);
        // A bare file name has no folder part, and then there is nothing to create.
        if (!folder.empty()) SaveFileSystem::CreateFolders(std::string(folder));
        SaveFileSystem::CopyFile(main, destination, fmt::kMaxSaveFileBytes);
        return true;
    } catch (const std::exception& e) {
        return Fail(message, AppSettings::FormatErrorForDisplay(&e, msg::kExportFailed));
    }
}

} // namespace mireholt
