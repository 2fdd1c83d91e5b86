#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "saves/LegacySaveFile.h"
#include "saves/SaveBackupInfo.h"
#include "saves/SaveData.h"
#include "saves/SaveSlotInfo.h"

namespace mireholt {

// The slot store: the sealed envelope of slot files, writing slots and their timestamped
// backups, finding and describing slots, reading a slot's files wherever this or an older
// version put them, and the slot operations of the save browser. Static; main thread only; it
// keeps no state but the keys and the cached Android folders.
//
// Every file a user would miss is replaced atomically (a temporary beside it, flushed, renamed
// over it), so a crash leaves its old or its new content. A file belongs to slot N when its
// name, without the save-file extension, is N, or (a backup) N + separator + a text that reads
// exactly as a time stamp; names are compared ignoring case.
class SaveStorage {
public:
    using Bytes = std::vector<uint8_t>;
    // Reads one file into a normalised document; never throws.
    using FileReader = std::function<bool(const std::string& path, std::shared_ptr<SaveData>& document)>;

    // ----- Envelope: IV (16), AES-256-CBC ciphertext with PKCS#7 padding, HMAC-SHA256 (32) over
    // IV and ciphertext. The keys are the SHA-256 of the two save passphrases of the deployment
    // settings, made on first use.

    // Seals plaintext with a fresh random IV.
    static Bytes Encrypt(std::span<const uint8_t> plaintext);
    // The plaintext of a sealed buffer whose MAC checks. Throws SaveFileError: TooShort (48 bytes
    // or fewer), IntegrityFailed, BadCiphertext.
    static Bytes Decrypt(std::span<const uint8_t> sealed);
    // An older form without MAC check: the buffer without its last 32 bytes (when longer than
    // 48), then the whole buffer, as IV and ciphertext. False when neither decrypts. Never throws.
    static bool TryDecrypt(std::span<const uint8_t> bytes, Bytes& plaintext);
    // The first n bytes as IV and ciphertext; false on any error (also n <= 16 or n > size).
    static bool TryDecryptPrefix(std::span<const uint8_t> bytes, size_t n, Bytes& plaintext);
    // The first n bytes as IV and ciphertext; throws SaveFileError (BadCiphertext).
    static Bytes DecryptCore(std::span<const uint8_t> bytes, size_t n);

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
    // deletion that fails is skipped. Never throws.
    static void PruneBackups(const std::string& name);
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

    // ----- Reading a slot's files.

    // A whole regular file of 1 to 32 MiB. Never throws.
    static bool ReadFileLimited(const std::string& path, Bytes& bytes);
    // One current-form slot file into a normalised document. Never throws.
    static bool TryReadSaveFile(const std::string& path, std::shared_ptr<SaveData>& document);
    // The slot's current-form files, in order: the slot file, the root slot file, then per
    // alternative root its slots-folder file and its own file. No repeats (ignoring case).
    static std::vector<std::string> CurrentFormCandidates(const std::string& name);
    // The slot's older-form files: the one in the root, then one per alternative root.
    static std::vector<std::string> OlderFormCandidates(const std::string& name);
    // The first existing current-form candidate, else older-form one.
    static std::optional<std::string> FirstExistingFile(const std::string& name);
    // min(pieces, 100,000) × 10, +5 for a thumbnail, +3 for custom images, +2 for reserved
    // data, +1 for a tab other than 0; INT32_MIN for no document.
    static int32_t ContentScore(const SaveData* document);
    // The readable candidate with the highest score (then the latest time, then the earliest
    // in the list). False when none is readable.
    static bool PickBestCandidate(const std::vector<std::string>& candidates, const FileReader& reader,
                                  std::shared_ptr<SaveData>& document, std::string& path);

    // ----- Loading a slot and the older form.

    // The best of the slot's files in either form, anywhere. A winner that is not the slot file
    // is written into the slot file (moved = true) and its source deleted (an older-form file in
    // the root stays); a readable slot file that it replaces is backed up first. False, nothing
    // touched, for an invalid name or when no file is readable. Write errors are thrown.
    static bool TryLoad(const std::string& name, std::shared_ptr<SaveData>& document, bool& moved);
    // TryLoad without the name test (the callers test it).
    static bool TryLoadCore(const std::string& name, std::shared_ptr<SaveData>& document, bool& moved);
    // One file in the current form, else the older form. Never throws.
    static bool TryReadAnyFile(const std::string& path, std::shared_ptr<SaveData>& document);
    static bool TryReadLegacyFile(const std::string& path, LegacySaveFile& legacy);
    static bool TryReadLegacyData(const std::string& path, std::shared_ptr<SaveData>& document);
    // An XML document of the older form (no DOCTYPE; any root and item names; the known fields
    // by name). Never throws.
    static bool ParseLegacyXml(std::span<const uint8_t> bytes, LegacySaveFile& legacy);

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
