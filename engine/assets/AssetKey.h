#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The rules of content keys ("Sprites/Items/Front_Stone"). A key names an asset in the content
// index; it is never turned into a file path. Keys are printable ASCII and compared without
// regard to ASCII letter case.
class AssetKey {
public:
    // A key the content tool accepts: 1..MaxLength printable ASCII characters, segments split by
    // '/' that are neither empty, "." nor "..", no backslash, no Separator, no blank at either end
    // of the key or of a segment. On false, *why (when given) says what is wrong.
    static bool IsValid(std::string_view key, std::string* why = nullptr);
    // Only bytes 0x20..0x7E.
    static bool IsAscii(std::string_view key);
    // ASCII letters lower-cased, every other byte kept.
    static std::string Fold(std::string_view key);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    static constexpr size_t MaxLength = 256;
    // Joins keys into composite cache keys; never part of a key.
    static constexpr char Separator = '|';
};

} // namespace engine
