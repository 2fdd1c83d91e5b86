/*
 * Wraps the POSIX file calls and the engine's atomic file routines that slot files are handled
 * with. Resolve maps a name to the entry that exists in the folder, and the path it returns is
 * what the other operations should be given, since they take paths literally. Queries answer false
 * on failure, while sizes, times, writes and copies throw. Contents pass through memory whole:
 * CopyFile reads its source, then hands the bytes to WriteAtomic. The path helpers at the end work
 * on text alone and return views into the caller's string.
 */
#include "saves/SaveFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/io/AtomicFile.h"
#include "saves/SaveFileError.h"
#include "engine/text/UnicodeText.h"
#include "engine/io/PathJoin.h"

namespace mireholt {

using engine::UnicodeText;
namespace {

// Follows symbolic links, so the size and time are those of the target.
struct stat StatOrThrow(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::system_error(errno, std::generic_category(), "cannot query " + path);
    return st;
}

// All entries of a folder (not . and ..), in name order; false when it cannot be opened.
bool ListEntries(const std::string& folder, std::vector<std::string>& names, int& error) {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        // Saved at once, because later calls may overwrite errno before the caller builds its
        // exception.
        error = errno;
        return false;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting by bytes makes the match that Resolve picks repeatable.
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace

std::string SaveFileSystem::Resolve(const std::string& folder, std::string_view fileName) {
    std::string exact = engine::JoinPath(folder, fileName);
    struct stat st {};
    // An exact match wins and saves scanning the folder. lstat does not follow links, so a link
    // whose target is gone still counts as an existing entry.
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    std::vector<std::string> names;
    int error = 0;
    if (!ListEntries(folder, names, error)) return exact;
    std::string folded = UnicodeText::Fold(fileName);
    // Upper case sorts first in byte order: asked for "map" where only "Map" and "MAP" exist, this
    // returns "MAP".
    for (const std::string& name : names) {
        if (UnicodeText::Fold(name) == folded) return engine::JoinPath(folder, name);
    }
    return exact;
}

bool SaveFileSystem::IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SaveFileSystem::IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t SaveFileSystem::Length(const std::string& path) { return static_cast<int64_t>(StatOrThrow(path).st_size); }

SaveTime SaveFileSystem::LastWriteTime(const std::string& path) {
    struct stat st = StatOrThrow(path);
    // The sum is in nanoseconds; the cast then drops whatever is finer than SaveTime's own tick.
    auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return SaveTime(std::chrono::duration_cast<SaveTime::duration>(since));
}

std::vector<std::string> SaveFileSystem::ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    // A missing folder is an ordinary empty result; only one that exists but cannot be opened goes
    // on to throw.
    if (!IsFolder(folder)) return names;
    int error = 0;
    if (!ListEntries(folder, names, error))
        throw std::system_error(error, std::generic_category(), "cannot list " + folder);
    std::erase_if(names, [&](const std::string& name) { return !IsFile(engine::JoinPath(folder, name)); });
    return names;
}

bool SaveFileSystem::HasSubfolder(const std::string& folder) {
    std::vector<std::string> names;
    int error = 0;
    if (!ListEntries(folder, names, error)) return false;
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return IsFolder(engine::JoinPath(folder, n)); });
}

bool SaveFileSystem::ReadLimited(const std::string& path, Bytes& out, int64_t maxBytes) {
    out.clear();
    // Tested before the cast to size_t below, where a negative limit would turn into a huge one.
    if (path.empty() || maxBytes <= 0) return false;
    if (!engine::AtomicFile::ReadAll(path, out, static_cast<size_t>(maxBytes))) return false;
    // An empty file counts as a failed read, so true means there is at least one byte in out.
    return !out.empty();
}

void SaveFileSystem::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    std::string error;
    if (!engine::AtomicFile::Write(path, bytes.data(), bytes.size(), &error))
        throw SaveFileError(SaveFileError::Kind::WriteFailed, error);
}

void SaveFileSystem::CopyFile(const std::string& from, const std::string& to, int64_t maxBytes) {
    Bytes bytes;
    std::string error;
    // A source that cannot be read is also reported as WriteFailed; the message tells the two
    // apart.
    if (!engine::AtomicFile::ReadAll(from, bytes, static_cast<size_t>(maxBytes), &error))
        throw SaveFileError(SaveFileError::Kind::WriteFailed, "cannot copy: " + error);
    // Queried before the write, so a failure here leaves the target as it was.
    struct stat st = StatOrThrow(from);
    WriteAtomic(to, bytes);
    // The copy is complete and in place; its time only orders backups, so a failure to set it
    // is not worth failing the copy for.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
}

bool SaveFileSystem::Move(const std::string& from, const std::string& to, bool replace) {
    // rename works within one file system only; a target on another mount gives false.
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0;
    return engine::AtomicFile::RenameNoReplace(from, to);
}

bool SaveFileSystem::DeleteFile(const std::string& path) {
    // unlink alone would also remove pipes and sockets. For a link to a regular file, the link
    // goes and its target stays.
    if (!IsFile(path)) return false;
    return ::unlink(path.c_str()) == 0;
}

// rmdir itself refuses a folder with entries, so no separate emptiness check is needed that
// another process could outrun.
bool SaveFileSystem::RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

void SaveFileSystem::CreateFolders(const std::string& folder) { std::filesystem::create_directories(folder); }

std::string_view SaveFileSystem::FileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view SaveFileSystem::FolderPart(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // For "/name" the slash is kept and "/" returned, because an empty result means the path has
    // no folder part.
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string_view SaveFileSystem::Stem(std::string_view fileName) {
    std::string_view ext = Extension(fileName);
    // Stem and extension always join back to the full name: "a.b.mhsave" gives "a.b" and
    // ".mhsave".
    return fileName.substr(0, fileName.size() - ext.size());
}

std::string_view SaveFileSystem::Extension(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    // A trailing dot is no extension, so "name." keeps it in the stem; ".mhsave" alone is all
    // extension with an empty stem.
    if (dot == std::string_view::npos || dot + 1 == fileName.size()) return {};
    return fileName.substr(dot);
}

} // namespace mireholt
