#pragma once
#include <cstddef>
#include <cstdint>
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
    static bool Write(const std::string& path, const void* data, size_t size,
                      std::string* error = nullptr);
    static bool Write(const std::string& path, std::string_view data, std::string* error = nullptr);
    static bool Write(const std::string& path, const std::vector<uint8_t>& data,
                      std::string* error = nullptr);
    // As Write, with header written in front of body (no copy of either is made).
    static bool WriteWithHeader(const std::string& path, std::string_view header,
                                const void* body, size_t bodySize, std::string* error = nullptr);

    // Removes from folder the temporaries of writes whose process is no longer running (killed
    // between creating and renaming); other processes' and this one's are left alone. Returns
    // how many went; a folder that cannot be read removes none.
    static size_t RemoveStaleTemporaries(const std::string& folder);

    // Reads a whole regular file into out. Refuses pipes, devices and folders, and any file
    // longer than maxBytes, without reading past that. On failure out is empty.
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                        std::string* error = nullptr);
};

} // namespace engine
