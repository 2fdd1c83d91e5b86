#pragma once
#include <string>
#include <vector>

#include "saves/CustomImageEntry.h"
#include "saves/RemoteSaveFile.h"

namespace mireholt {

// The cloud storage of this system: it holds nothing, so every cloud step of the store finds
// nothing.
class NullCloudStorage {
public:
    // Always false, bytes none.
    static bool TryRead(const std::string& key, SharedBytes& bytes);
    // Always empty.
    static std::vector<RemoteSaveFile> ListRemoteFiles();
    // The key of a file below the save root: its relative path with forward slashes.
    static std::string KeyOf(const std::string& relativePath);
};

} // namespace mireholt
