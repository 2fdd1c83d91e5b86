// The slot store: writing slots and backups, finding and describing slots.
#include "saves/SlotStore.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Invariant.h"
#include "saves/BackupNames.h"
#include "saves/SaveCodec.h"
#include "saves/SaveDataUpgrader.h"
#include "saves/SaveFileNames.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveFormat.h"
#include "saves/SavePaths.h"
#include "saves/SlotLoader.h"
#include "engine/text/UnicodeText.h"
#include "engine/io/PathJoin.h"

namespace mireholt {

using engine::UnicodeText;
namespace {

namespace fmt = save_format;

// Writes killed half-way (a crash, a power cut) leave temporaries beside the slots; each folder
// is cleared of them the first time it is listed in a run.
void TidyKilledWrites(std::initializer_list<std::string> folders) {
    static std::mutex mutex;
    // Lives as long as the program. The insertion reports whether the folder is new, so each
    // folder is cleaned once, and holding the lock meanwhile makes a second thread wait until the
    // cleaning is done.
    static std::set<std::string> done;
    std::lock_guard lock(mutex);
    for (const std::string& folder : folders)
        if (done.insert(folder).second) engine::AtomicFile::RemoveStaleTemporaries(folder);
}

// Normalises, encodes and writes the slot file; the sealed bytes for the steps that follow.
SlotStore::Bytes WriteSlotFile(const std::string& name, SaveData& document) {
    SaveFileNames::Validate(name);
    SavePaths::EnsureFolders();
    // Changes the caller's document in place, so after a write the caller holds the normalised
    // form that was stored.
    SaveDataUpgrader::Normalize(document);
    // Encoding comes before any file is touched, so a document that is too large leaves the
    // old slot file as it was.
    SlotStore::Bytes sealed = SaveCodec::Encode(document, fmt::kMaxSaveFileBytes);
    SaveFileSystem::WriteAtomic(SavePaths::SlotFilePath(name), sealed);
    // Comes after the write: if that throws, this line is not reached and the slot's temporary
    // file is left alone.
    SlotStore::TidyTemp(name);
    return sealed;
}

// Slot names seen in listings that are not valid names; each is reported once.
void WarnInvalidName(const std::string& name) {
    // Listings are made often, also by SlotExists and MakeUniqueName, so without this memory one
    // stray file would fill the log with the same warning.
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(name).second)
        engine::Debug::LogWarning("Save slots: the file name '" + name + "' is not a valid slot name and is not listed");
}

} // namespace

// Writes the slot alone. No backup is made, so a caller who wants the earlier content kept has to
// back it up first, as RestoreBackup does.
void SlotStore::Write(const std::string& name, SaveData& document) { WriteSlotFile(name, document); }

// The slot is written first and the backup is made from the same sealed bytes, so both files are
// identical and the document is encoded only once. The result is the backup's path.
std::string SlotStore::WriteAndReturn(const std::string& name, SaveData& document) {
    Bytes sealed = WriteSlotFile(name, document);
    return MakeBackup(name, sealed);
}

void SlotStore::WriteWithCopy(const std::string& name, SaveData& document, const std::string& copyPath) {
    Bytes sealed = WriteSlotFile(name, document);
    // An empty path means no copy is wanted. The slot is already on disk here, so an error in
    // writing the copy does not undo it.
    if (!copyPath.empty()) SaveFileSystem::WriteAtomic(copyPath, sealed);
}

// The name is made from the current time, so the answer holds for the moment of the call only. Two
// calls within the same second give the same path, and a backup written then replaces the earlier
// one.
std::string SlotStore::BackupPathNow(const std::string& name) {
    SaveFileNames::Validate(name);
    return SaveFileSystem::Resolve(SavePaths::BackupFolder(), BackupNames::BackupFileName(name, std::time(nullptr)));
}

std::string SlotStore::WriteBackupFile(const std::string& name, std::span<const uint8_t> sealed) {
    // The path is worked out once and returned, so the caller learns the name really used even if
    // the second changes during the write. Nothing is pruned here; MakeBackup adds that step.
    std::string path = BackupPathNow(name);
    SaveFileSystem::CreateFolders(SavePaths::BackupFolder());
    SaveFileSystem::WriteAtomic(path, sealed);
    return path;
}

std::string SlotStore::MakeBackup(const std::string& name, std::span<const uint8_t> sealed) {
    std::string path = WriteBackupFile(name, sealed);
    // The new backup is passed as the one to keep, so it survives even if the file times make it
    // look like the oldest.
    PruneBackups(name, path);
    return path;
}

// Errors end in a warning, since the slot and its newest backup are already written when this
// runs. An empty keep exempts nothing. Otherwise keep is compared as exact text and has to be
// spelled like the paths built here.
void SlotStore::PruneBackups(const std::string& name, const std::string& keep) {
    try {
        struct Entry {
            std::string path;
            SaveTime time;
        };
        std::vector<Entry> entries;
        std::string folder = SavePaths::BackupFolder();
        for (const std::string& file : BackupNames::BackupFilesOf(name)) {
            std::string path = engine::JoinPath(folder, file);
            try {
                // Age is judged by the time of last writing, not by the stamp in the name. A file
                // whose time cannot be read is left out of the count and is not deleted.
                entries.push_back({path, SaveFileSystem::LastWriteTime(path)});
            } catch (const std::exception&) {
                // Gone or unreadable meanwhile: not ours to count.
            }
        }
        // This return also protects the subtraction below, which is unsigned and would wrap with
        // fewer files than the limit.
        if (entries.size() <= static_cast<size_t>(fmt::kBackupsKept)) return;
        // Worked out while the kept one is still in the list. With twelve backups and a limit of
        // ten, excess is 2; without the kept one eleven candidates remain, the two oldest go, and
        // nine plus the kept one make ten.
        size_t excess = entries.size() - fmt::kBackupsKept;
        // The kept one counts among the ten but is never a candidate.
        std::erase_if(entries, [&](const Entry& e) { return !keep.empty() && e.path == keep; });
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.time < b.time; });
        // Oldest first, because of the sort. The second bound would matter only with a limit of 0,
        // where the kept one leaves one candidate fewer than excess.
        for (size_t i = 0; i < excess && i < entries.size(); ++i) SaveFileSystem::DeleteFile(entries[i].path);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Save backups: pruning failed: ") + e.what());
    }
}


void SlotStore::TidyTemp(const std::string& name) {
    if (!SaveFileNames::IsValid(name)) return;
    try {
        // The file goes before the folder, since the folder can be removed only once nothing is
        // left in it.
        SaveFileSystem::DeleteFile(SavePaths::TempFilePath(name));
        std::string folder = SavePaths::TempFolder();
        // Removing a folder that still holds files fails, and the folder stays.
        if (SaveFileSystem::IsFolder(folder) && !SaveFileSystem::HasSubfolder(folder))
            SaveFileSystem::RemoveEmptyFolder(folder);
    } catch (...) {
        // Tidying is a courtesy; the slot is written either way.
    }
}

std::vector<std::string> SlotStore::GetSlotNames() {
    try {
        // A failure here is not the end: slots that already exist in any place can still be
        // listed.
        SavePaths::EnsureFolders();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Save slots: cannot create the save folders: ") + e.what());
    }
    // Has to run before the folders are read, so that leftovers of killed writes are gone by then.
    TidyKilledWrites({SavePaths::SlotsFolder(), SavePaths::BackupFolder()});
    struct Seen {
        std::string name;  // in the letter case first found
        SaveTime time;
        size_t order;
    };
    // Keyed by the folded name, so MAP and Map, or one slot found in several places, make a single
    // entry.
    std::map<std::string, Seen> byFold;
    auto collect = [&](const std::string& folder, std::string_view extension) {
        std::vector<std::string> files;
        try {
            files = SaveFileSystem::ListFiles(folder);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("Save slots: cannot list a folder: ") + e.what());
            return;
        }
        for (const std::string& file : files) {
            if (!UnicodeText::EqualsIgnoreCase(SaveFileSystem::Extension(file), extension)) continue;
            std::string name(SaveFileSystem::Stem(file));
            if (name.empty()) continue;
            if (!SaveFileNames::IsValid(name)) {
                WarnInvalidName(name);
                continue;
            }
            SaveTime time;
            try {
                // A file may vanish after the folder was listed; it is skipped, and the rest of
                // the listing goes on.
                time = SaveFileSystem::LastWriteTime(engine::JoinPath(folder, file));
            } catch (const std::exception&) {
                continue;
            }
            // The map's size before the insertion serves as the running number: the first slot
            // gets 0, the next new one 1. A slot met again keeps its name and number and only
            // takes over a later time, so one found with times 10 and 20 is listed at 20.
            auto [it, added] = byFold.try_emplace(UnicodeText::Fold(name), Seen{name, time, byFold.size()});
            if (!added && time > it->second.time) it->second.time = time;
        }
    };
    std::string root = SavePaths::GetRootFolder();
    // The order of these calls matters: the first place in which a slot is found decides the
    // letter case shown, so the current slots folder comes first.
    collect(SavePaths::SlotsFolder(), fmt::kSaveFileExtension);
    collect(root, fmt::kSaveFileExtension);
    collect(root, fmt::kOlderFormExtension);
    for (const std::string& alternative : SavePaths::AlternativeRoots()) {
        collect(engine::JoinPath(alternative, fmt::kSlotsFolderName), fmt::kSaveFileExtension);
        collect(alternative, fmt::kSaveFileExtension);
        collect(alternative, fmt::kOlderFormExtension);
    }
    std::vector<Seen> seen;
    seen.reserve(byFold.size());
    for (auto& entry : byFold) seen.push_back(std::move(entry.second));
    // Most recently written first. The map hands its entries over by folded name, so the running
    // number is needed to put equal times back in the order of finding; as no two are alike, the
    // result is always definite.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        if (a.time != b.time) return a.time > b.time;
        return a.order < b.order;
    });
    std::vector<std::string> names;
    names.reserve(seen.size());
    for (Seen& s : seen) names.push_back(std::move(s.name));
    return names;
}

// Each call lists all the folders afresh. To test several names, take one listing and compare
// against it, as MakeUniqueName does.
bool SlotStore::SlotExists(const std::string& name) {
    for (const std::string& slot : GetSlotNames())
        if (UnicodeText::EqualsIgnoreCase(slot, name)) return true;
    return false;
}

std::string SlotStore::MakeUniqueName(std::string_view text) {
    std::string base = SaveFileNames::Sanitize(text);
    // Text that leaves nothing usable after cleaning falls back to the default name, which is then
    // made unique like any other.
    if (base.empty()) base = std::string(fmt::kDefaultSlotName);
    std::set<std::string> taken;
    // The names are folded on both sides, so a new slot cannot differ from an existing one by
    // letter case alone. Nothing is reserved: the name is free only as of this listing.
    for (const std::string& slot : GetSlotNames()) taken.insert(UnicodeText::Fold(slot));
    if (!taken.contains(UnicodeText::Fold(base))) return base;
    // Numbering starts at 2, the unnumbered name counting as the first. The loop ends because the
    // taken names are finite.
    for (uint64_t n = 2;; ++n) {
        std::string suffix(fmt::kUniqueNameSeparator);
        suffix += std::to_string(n);
        // A long name gives up its end so that the number always fits.
        std::string candidate(UnicodeText::Trim(SaveFileNames::CutToLimit(base, suffix.size(), suffix.size())));
        candidate += suffix;
        if (!taken.contains(UnicodeText::Fold(candidate))) return candidate;
    }
}

std::vector<SaveSlotInfo> SlotStore::ListSlots(bool withThumbnails) {
    std::vector<SaveSlotInfo> infos;
    const std::vector<std::string> names = GetSlotNames();
    // One listing of the backup folder serves every slot.
    const std::optional<std::vector<std::string>> backupFiles = ListBackupFolder();
    for (const std::string& name : names) {
        try {
            infos.push_back(DescribeSlot(name, withThumbnails, backupFiles));
        } catch (const std::exception& e) {
            // A file that vanished between the listing and the query; the next listing shows it
            // as it is then.
            engine::Debug::LogWarning("Save slots: cannot describe slot '" + name + "': " + e.what());
        }
    }
    // Slots that ListsBefore ranks as equal keep the order of GetSlotNames, newest first, because
    // the sort is stable.
    std::stable_sort(infos.begin(), infos.end(), ListsBefore);
    return infos;
}

SaveSlotInfo SlotStore::GetSlotInfo(const std::string& name, bool withThumbnail) {
    // DescribeSlot returns early for an invalid name, with only the name filled in, so the backup
    // folder need not be listed.
    if (!SaveFileNames::IsValid(name)) return DescribeSlot(name, withThumbnail, std::nullopt);
    return DescribeSlot(name, withThumbnail, ListBackupFolder());
}

SaveSlotInfo SlotStore::DescribeSlot(const std::string& name, bool withThumbnail,
                                     const std::optional<std::vector<std::string>>& backupFiles) {
    SaveSlotInfo info;
    info.Name = name;
    if (!SaveFileNames::IsValid(name)) return info;
    std::optional<std::string> file = SlotLoader::FirstExistingFile(name);
    std::vector<SaveBackupInfo> backups = BackupsAmong(name, backupFiles);
    // The first existing file and all backups are added up: a file of 400 bytes with backups of
    // 300 and 200 gives 900. Copies of the slot in further places are not counted.
    info.TotalBytes = file ? SaveFileSystem::Length(*file) : 0;
    for (const SaveBackupInfo& backup : backups) info.TotalBytes += backup.Size;
    if (withThumbnail) {
        std::shared_ptr<SaveData> document;
        std::string path;
        std::vector<SaveFileProblem> refused;
        bool picked = SlotLoader::PickBestCandidate(SlotLoader::CurrentFormCandidates(name), SlotLoader::TryReadSaveFile,
                                                    document, path, &refused);
        SlotLoader::LogRefused(name, refused);
        if (picked) {
            // After a successful read the thumbnail is set even if the document has none; it is
            // then empty, not null, which the next line relies on.
            info.Thumbnail = document->Thumbnail ? document->Thumbnail : MakeBytes();
            if (!info.Thumbnail->empty()) TidyTemp(name);
        }
    }
    // Without a file these fields keep their initial values, though the backups may still be
    // counted. A file that vanishes before the query makes this throw; ListSlots catches that,
    // while GetSlotInfo passes it on.
    if (file) {
        info.LastWrite = SaveFileSystem::LastWriteTime(*file);
        info.FileCount = 1;
    }
    info.BackupCount = static_cast<int32_t>(backups.size());
    return info;
}

bool SlotStore::TryReadThumbnail(const std::string& name, SharedBytes& thumbnail) {
    // Cleared first, so that no earlier picture is left in the caller's hands when this returns
    // false.
    thumbnail.reset();
    if (!SaveFileNames::IsValid(name)) return false;
    std::shared_ptr<SaveData> document;
    std::string path;
    try {
        std::vector<SaveFileProblem> refused;
        bool picked = SlotLoader::PickBestCandidate(SlotLoader::CurrentFormCandidates(name), SlotLoader::TryReadSaveFile,
                                                    document, path, &refused);
        SlotLoader::LogRefused(name, refused);
        if (!picked) return false;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("Save slots: cannot read the thumbnail of '" + name + "': " + e.what());
        return false;
    }
    // A readable slot without a picture gives false as well, so true promises that there are bytes
    // to show.
    if (!document->Thumbnail || document->Thumbnail->empty()) return false;
    TidyTemp(name);
    thumbnail = document->Thumbnail;
    return true;
}

std::vector<SaveBackupInfo> SlotStore::GetBackups(const std::string& name) {
    if (!SaveFileNames::IsValid(name)) return {};
    return BackupsAmong(name, ListBackupFolder());
}

std::optional<std::vector<std::string>> SlotStore::ListBackupFolder() {
    std::string folder = SavePaths::BackupFolder();
    // No folder means no backups, an empty list. A folder that exists but cannot be listed gives
    // nullopt instead; BackupsAmong returns no backups for either.
    if (!SaveFileSystem::IsFolder(folder)) return std::vector<std::string>{};
    try {
        return SaveFileSystem::ListFiles(folder);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Save backups: cannot list the backup folder: ") + e.what());
        return std::nullopt;
    }
}

std::vector<SaveBackupInfo> SlotStore::BackupsAmong(const std::string& name,
                                                    const std::optional<std::vector<std::string>>& files) {
    std::vector<SaveBackupInfo> backups;
    if (!files || !SaveFileNames::IsValid(name)) return backups;
    std::string folder = SavePaths::BackupFolder();
    try {
        for (const std::string& file : *files) {
            SaveTime stamp;
            bool hasStamp = false;
            if (!BackupNames::IsBackupOf(file, name, &stamp, &hasStamp)) continue;
            SaveBackupInfo info;
            info.Path = engine::JoinPath(folder, file);
            info.Slot = name;
            info.Size = SaveFileSystem::Length(info.Path);
            // The stamp in the name is preferred because it stays the same when backups are
            // renamed or copied to another slot, whereas a file's own time may not. Only a backup
            // without a stamp falls back to the file time.
            info.Time = hasStamp ? stamp : SaveFileSystem::LastWriteTime(info.Path);
            backups.push_back(std::move(info));
        }
    } catch (const std::exception& e) {
        // What was found before the error is still sorted and returned, so the list may be
        // incomplete.
        engine::Debug::LogWarning("Save backups: listing the backups of '" + name + "' stopped: " + e.what());
    }
    // Newest first. Equal times are settled by path, in descending order, so that the list does
    // not change its order from call to call.
    std::sort(backups.begin(), backups.end(), [](const SaveBackupInfo& a, const SaveBackupInfo& b) {
        if (a.Time != b.Time) return a.Time > b.Time;
        return UnicodeText::CompareIgnoreCase(a.Path, b.Path) > 0;
    });
    return backups;
}

void SlotStore::SyncCloudSaves() {
    // The cloud storage of this system is the empty seam (NullCloudStorage): nothing to bring in.
}

std::string SlotStore::SanitizeName(std::string_view text) { return SaveFileNames::Sanitize(text); }

} // namespace mireholt
