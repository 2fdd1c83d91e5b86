#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Letter classes, letter case and case-free comparison of UTF-8 text (slot names, searches).
// Letter classes come from ICU (opened on the first character beyond ASCII); letter case from
// the C library's C.UTF-8 tables (never the user's locale, so they are the same on every
// machine); without those tables only ASCII letters have case. The bytes themselves are Utf8's.
class UnicodeText {
public:
    // Unicode letters (upper, lower, title, modifier, other) and decimal digits.
    static bool IsLetterOrDigit(char32_t cp);
    // Unicode White_Space, as trimming knows it.
    static bool IsWhiteSpace(char32_t cp);
    // General category Cc.
    static bool IsControl(char32_t cp);
    static char32_t ToUpper(char32_t cp);

    // Without white space at both ends.
    static std::string_view Trim(std::string_view text);
    // The text in upper case, code point by code point (invalid bytes kept as they are); two
    // texts that are equal ignoring case have equal folds.
    static std::string Fold(std::string_view text);

    // Ordinal comparisons ignoring letter case.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
    static bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
    // Negative, zero or positive, as a sorts before, with or after b.
    static int CompareIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace engine
