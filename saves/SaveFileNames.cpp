/*
 * Turns free text into slot names and decides which names may become file names. Sanitize repairs:
 * it filters, trims, cuts and, if the result is a device name, adds a suffix. IsValid only judges
 * and changes nothing, and Validate turns its refusal into an exception. Both roads share
 * IsReservedDeviceName and the same byte and code point limits. No state is kept between calls.
 */
#include "saves/SaveFileNames.h"

#include <stdexcept>

#include "saves/SaveFormat.h"
#include "engine/text/UnicodeText.h"
#include "engine/text/Utf8.h"

namespace mireholt {

using engine::UnicodeText;
namespace {

// Compared with the output of UnicodeText::Fold, so entries here must be written in folded form or
// they would not match.
constexpr std::string_view kReservedNames[] = {"CON", "PRN", "AUX", "NUL"};
constexpr std::string_view kReservedPrefixes[] = {"COM", "LPT"};
constexpr std::string_view kForbidden = "\"*/:<>?\\|";

bool IsBlank(std::string_view text) { return UnicodeText::Trim(text).empty(); }

} // namespace

std::string_view SaveFileNames::CutToLimit(std::string_view text, size_t reserveBytes, size_t reserveCharacters) {
    // The sizes are unsigned, so a reserve larger than the limit must give 0 here instead of
    // wrapping to a huge allowance.
    size_t maxBytes = save_format::kMaxNameBytes > reserveBytes ? save_format::kMaxNameBytes - reserveBytes : 0;
    size_t maxChars =
        save_format::kMaxNameCharacters > reserveCharacters ? save_format::kMaxNameCharacters - reserveCharacters : 0;
    size_t at = 0, chars = 0;
    while (at < text.size() && chars < maxChars) {
        size_t len;
        engine::Utf8::Decode(text, at, len);
        // With 189 bytes taken and a two-byte character next, 191 exceeds 190, so the cut stays at
        // 189 and no character is split.
        if (at + len > maxBytes) break;
        at += len;
        ++chars;
    }
    return text.substr(0, at);
}

std::string SaveFileNames::Sanitize(std::string_view text) {
    if (IsBlank(text)) return {};
    text = UnicodeText::Trim(text);
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len;
        char32_t cp = engine::Utf8::Decode(text, i, len);
        // Malformed bytes and punctuation drop out, so "a/b_c" becomes "abc" and the backup
        // separator cannot enter a name.
        if (cp == U' ' || (cp != engine::Utf8::kInvalid && UnicodeText::IsLetterOrDigit(cp))) kept.append(text, i, len);
        i += len;
    }
    // Trimmed again after the cut, which may end just behind a space: 99 letters, a space and more
    // letters are cut to 100 characters, then trimmed to 99.
    std::string result(UnicodeText::Trim(CutToLimit(UnicodeText::Trim(kept))));
    if (IsReservedDeviceName(result)) {
        // Room for the suffix is taken off both limits before it is added; "con" becomes "con
        // Slot", which is no longer reserved.
        result = std::string(UnicodeText::Trim(CutToLimit(result, save_format::kReservedNameSuffix.size(),
                                                          save_format::kReservedNameSuffix.size())));
        result += save_format::kReservedNameSuffix;
    }
    return result;
}

bool SaveFileNames::IsValid(std::string_view name) {
    if (IsBlank(name)) return false;
    if (UnicodeText::Trim(name) != name) return false;
    if (name == "." || name == "..") return false;
    if (IsReservedDeviceName(name)) return false;
    if (!engine::Utf8::IsValid(name)) return false;
    if (name.size() > save_format::kMaxNameBytes || engine::Utf8::Length(name) > save_format::kMaxNameCharacters)
        return false;
    for (size_t i = 0; i < name.size();) {
        size_t len;
        char32_t cp = engine::Utf8::Decode(name, i, len);
        if (UnicodeText::IsControl(cp)) return false;
        // The forbidden characters are all ASCII; the range test keeps the cast to char from
        // mapping a larger code point onto one of them.
        if (cp < 0x80 && kForbidden.find(static_cast<char>(cp)) != std::string_view::npos) return false;
        i += len;
    }
    return true;
}

const std::string& SaveFileNames::Validate(const std::string& name) {
    if (!IsValid(name)) throw std::invalid_argument(std::string(kInvalidNameMessage) + " (parameter '" +
                                                    std::string(kParameterName) + "')");
    // This is the caller's own string, not a copy, so the reference lives only as long as the
    // argument.
    return name;
}

bool SaveFileNames::IsReservedDeviceName(std::string_view name) {
    if (IsBlank(name)) return false;
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    // Cut at the first dot, not the last: "com1.tar.gz" is judged as "com1".
    size_t dot = name.find('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    std::string upper = UnicodeText::Fold(name);
    for (std::string_view reserved : kReservedNames)
        if (upper == reserved) return true;
    // The length test guards upper[3] and leaves "COM10" unreserved; the digit range does the same
    // for "COM0".
    if (upper.size() == 4 && upper[3] >= '1' && upper[3] <= '9') {
        for (std::string_view prefix : kReservedPrefixes)
            if (std::string_view(upper).starts_with(prefix)) return true;
    }
    return false;
}

} // namespace mireholt
