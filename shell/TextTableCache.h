#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"

namespace mireholt {

// Sealed text tables by key (the catalogue table of the preview and the like): the addressable
// store first, the built-in resources second, opened with engine::EncryptedTextCodec and cached once
// decoded. Only sealed tables are accepted; one that cannot be decoded (a plain text asset
// included) costs one warning per attempt and is not cached. Keys compare ignoring ASCII case.
// Main thread only.
class TextTableCache {
public:
    static constexpr std::string_view TextTableWarningPrefix = "TextTableCache: the addressable load of '";
    static constexpr std::string_view TextTableDecodeWarning = "TextTableCache: the table '";
    static constexpr std::string_view TextTableDecodeWarningMiddle = "' cannot be decoded: ";

    // Blocking. False, with text none, for an empty or missing key (no warning) or a table that
    // cannot be decoded (one warning).
    static bool TryLoad(std::string_view key, std::optional<std::string>& text);
    // The same load over two frames: onProgress(0), a frame, the load, onProgress(1), a frame.
    // The outcome is read afterwards with TryLoad.
    static engine::IEnumerator LoadRoutine(std::string key, std::function<void(float)> onProgress);

    static bool AddressablesDisabled();
    static bool IsCached(std::string_view key);
    // Forgets everything, the switched-off store included. Tests only.
    static void Reset();
};

} // namespace mireholt
