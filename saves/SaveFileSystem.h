#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "saves/SaveTime.h"

namespace mireholt {

// The file operations of the slot store. Slot names are compared ignoring case, so on a file
// system that tells case apart every access goes through Resolve first: Map, map and MAP name
// one slot, whose files keep the letter case they were made with.
class SaveFileSystem {
public:
    using Bytes = std::vector<uint8_t>;

    // folder + "/" + the entry of folder whose name equals fileName ignoring case: the exact
    // name when it exists, else the first such entry in name order; fileName itself when none
    // matches (or the folder cannot be listed).
    static std::string Resolve(const std::string& folder, std::string_view fileName);

    // A regular file (symbolic links followed).
    static bool IsFile(const std::string& path);
    static bool IsFolder(const std::string& path);
    // Length and last-write time of a file; throw std::system_error when it cannot be queried.
    static int64_t Length(const std::string& path);
    static SaveTime LastWriteTime(const std::string& path);

    // Names of the regular files in folder, in name order; empty when the folder does not
    // exist. Throws std::system_error when an existing folder cannot be listed.
    static std::vector<std::string> ListFiles(const std::string& folder);
    // Whether folder has a sub-folder (false when it cannot be listed).
    static bool HasSubfolder(const std::string& folder);

    // The whole regular file, when its length is 1 to maxBytes. Never throws; pipes, devices
    // and folders are refused without blocking.
    static bool ReadLimited(const std::string& path, Bytes& out, int64_t maxBytes);

    // Replaces path atomically with bytes (temporary beside it, flushed, renamed). Throws
    // SaveFileError (WriteFailed) with the reason; the old file is then untouched.
    static void WriteAtomic(const std::string& path, std::span<const uint8_t> bytes);
    // Copies a regular file atomically, keeping its last-write time. Throws SaveFileError.
    static void CopyFile(const std::string& from, const std::string& to, int64_t maxBytes);
    // Renames a file, replacing the target when replace is set; else fails when the target
    // exists. False (the source untouched) on failure.
    static bool Move(const std::string& from, const std::string& to, bool replace);
    // Deletes a regular file; false when there is none or it cannot be deleted.
    static bool DeleteFile(const std::string& path);
    // Removes an empty folder; false otherwise.
    static bool RemoveEmptyFolder(const std::string& path);
    // Creates folder and its parents when missing; throws std::filesystem::filesystem_error.
    static void CreateFolders(const std::string& folder);

    // The text after the last '/'.
    static std::string_view FileName(std::string_view path);
    // The text before the last '/', or "" without one.
    static std::string_view FolderPart(std::string_view path);
    // The file name without its last extension (".mhsave"), and that extension (with its dot;
    // "" when the name has none).
    static std::string_view Stem(std::string_view fileName);
    static std::string_view Extension(std::string_view fileName);
};

} // namespace mireholt
