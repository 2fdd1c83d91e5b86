#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mireholt {

// The few Unicode text operations that slot names need, on UTF-8 text. Letter case and
// letter classes come from the C library's C.UTF-8 tables (never the user's locale, so they
// are the same on every machine); without those tables only ASCII letters have case.
class UnicodeText {
public:
    static constexpr char32_t kInvalid = 0xFFFFFFFF;

    // The code point at text[at] and its length in bytes; kInvalid and 1 for a byte that does
    // not start a well-formed sequence.
    static char32_t Decode(std::string_view text, size_t at, size_t& length);
    static void Append(std::string& out, char32_t cp);
    static bool IsValidUtf8(std::string_view text);
    // Code points of the text (an invalid byte counts as one).
    static size_t Length(std::string_view text);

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

} // namespace mireholt
