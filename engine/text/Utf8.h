#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 text, the one place that knows its bytes. Well-formed means shortest forms only, no
// surrogates and nothing above U+10FFFF.
class Utf8 {
public:
    static constexpr char32_t kInvalid = 0xFFFFFFFF;
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point at text[at] and its length in bytes; kInvalid and 1 for a byte that does
    // not start a well-formed sequence.
    static char32_t Decode(std::string_view text, size_t at, size_t& length);
    static void Append(std::string& out, char32_t cp);
    static bool IsValid(std::string_view text);
    // Code points of the text (an invalid byte counts as one).
    static size_t Length(std::string_view text);
    // UTF-16 code units of the text: two for a four-byte sequence, one for any other lead byte;
    // continuation bytes count nothing.
    static size_t Utf16Length(std::string_view text);

    // The code points of the text; each byte that does not start a well-formed sequence becomes
    // U+FFFD.
    static std::u32string ToCodePoints(std::string_view text);
    static std::string FromCodePoints(std::u32string_view codes);

    // Bytes of a UTF-8 file as text: a leading byte-order mark is dropped and each maximal
    // ill-formed subpart (the longest prefix of a valid sequence, or one stray byte) becomes one
    // U+FFFD.
    static std::string FromBytes(std::span<const uint8_t> bytes);
};

} // namespace engine
