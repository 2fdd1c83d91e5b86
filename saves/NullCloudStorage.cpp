/*
 * Acts as a cloud storage without content: reads fail, listings are empty, and keys are still
 * formed.
 */
#include "saves/NullCloudStorage.h"

#include <algorithm>

#include "saves/SaveFormat.h"

namespace mireholt {

bool NullCloudStorage::TryRead(const std::string&, SharedBytes& bytes) {
    // Drops what the caller's variable held before.
    bytes.reset();
    return false;
}

std::vector<RemoteSaveFile> NullCloudStorage::ListRemoteFiles() { return {}; }

std::string NullCloudStorage::KeyOf(const std::string& relativePath) {
    std::string key = relativePath;
    std::replace(key.begin(), key.end(), '\\', save_format::kCloudKeySeparator);
    return key;
}

} // namespace mireholt
