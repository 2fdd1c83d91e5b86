/*
 * Validates, folds and compares content keys byte by byte, independent of the locale. IsValid
 * tests the whole key first, then walks its segments, and reports just the first rule broken. Fold
 * and EqualsIgnoreCase share one lower-casing, so two keys compare equal exactly when their folded
 * forms are identical; caches keyed by folded keys depend on that.
 */
#include "engine/assets/AssetKey.h"

namespace engine {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

} // namespace

bool AssetKey::IsAscii(std::string_view key) {
    for (char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

bool AssetKey::IsValid(std::string_view key, std::string* why) {
    if (key.empty()) return Fail(why, "the key is empty");
    if (key.size() > MaxLength) return Fail(why, "the key is longer than 256 characters");
    if (!IsAscii(key)) return Fail(why, "the key holds a character outside printable ASCII");
    if (key.find('\\') != std::string_view::npos) return Fail(why, "the key holds a backslash");
    if (key.find(Separator) != std::string_view::npos)
        return Fail(why, "the key holds '|', which joins keys in caches");
    size_t start = 0;
    // "a//b" fails at its second segment, which is empty. "a/" fails too: after the slash start
    // equals the key's length, where substr gives an empty view instead of throwing.
    while (true) {
        size_t slash = key.find('/', start);
        std::string_view segment = key.substr(start, slash == std::string_view::npos ? key.size() - start : slash - start);
        if (segment.empty()) return Fail(why, "the key has an empty segment (a leading, trailing or double '/')");
        if (segment == "." || segment == "..") return Fail(why, "the key has a '.' or '..' segment");
        // Must follow the empty test, since front and back of an empty view are undefined.
        if (segment.front() == ' ' || segment.back() == ' ')
            return Fail(why, "a segment of the key starts or ends with a blank");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string AssetKey::Fold(std::string_view key) {
    std::string out(key);
    for (char& c : out) c = Lower(c);
    return out;
}

bool AssetKey::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

} // namespace engine
