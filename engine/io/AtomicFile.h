#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file writes that a crash can never leave half done, and bounded whole-file reads.
class AtomicFile {
public:
    // Replaces the file at path with data. The bytes go to a fresh temporary file in the same
    // folder, are flushed to disk and renamed over the target; the folder is synced afterwards.
    // On failure the old file is untouched, the temporary is removed, false is returned and
    // *error (when given) says what went wrong. An existing target keeps its permission bits.
    // A symbolic link at path is written through: its final target is replaced, the link stays.
    static bool Write(const std::string& path, const void* data, size_t size,
                      std::string* error = nullptr);
    static bool Write(const std::string& path, std::string_view data, std::string* error = nullptr);
    static bool Write(const std::string& path, const std::vector<uint8_t>& data,
                      std::string* error = nullptr);
    // As Write, with header written in front of body (no copy of either is made).
    static bool WriteWithHeader(const std::string& path, std::string_view header,
                                const void* body, size_t bodySize, std::string* error = nullptr);

    // Removes from folder the temporaries of writes whose process is no longer running (killed
    // between creating and renaming); running processes' and this one's are left alone, and so
    // is every file whose name is not one TemporaryFileName makes. Returns how many went; a
    // folder that cannot be read removes none.
    static size_t RemoveStaleTemporaries(const std::string& folder);
    // The name of the n-th temporary of the writer with process id pid: ".mireholt-<pid>-<n as
    // 16 hex digits>.tmp", short whatever the target's name, and used by no other program.
    static std::string TemporaryFileName(pid_t pid, uint64_t n);

    // Renames from to to unless to exists (also on file systems without no-replace renames);
    // false with errno saying why not (EEXIST when to exists).
    static bool RenameNoReplace(const std::string& from, const std::string& to);

    // Reads a whole regular file into out. Refuses pipes, devices and folders, and any file
    // longer than maxBytes, without reading past that. On failure out is empty.
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                        std::string* error = nullptr);
};

} // namespace engine
