/*
 * Edits UTF-8 text without splitting a character: a code point is counted at its first byte, and
 * cuts fall just before such a byte. KeypadAppend can leave a text too long, whereas TypedAppend
 * checks the limit itself. Both erasing functions can leave a text empty, as "7" becomes "", and
 * Normalised turns that into "0".
 */
#include "calculators/FieldText.h"

namespace mireholt {

namespace {

// In UTF-8 each byte of a code point after its first has 10 as its top two bits.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

int FieldText::Length(std::string_view text) {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || !IsContinuation(text[i])) ++n;
    return n;
}

std::string FieldText::Left(std::string_view text, int count) {
    if (count <= 0) return {};
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !IsContinuation(text[i])) {
            // The cut comes at the start of the character after the last one kept, so that one
            // keeps all its bytes: Left("12é4", 3) stops at byte 4 and returns "12é".
            if (seen == count) return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

std::string FieldText::WithoutLastChar(std::string_view text) {
    if (text.empty()) return {};
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(text[end])) --end;
    return std::string(text.substr(0, end));
}

std::string FieldText::Normalised(std::string_view text) {
    if (text.empty()) return "0";
    return Left(text, MaxLength);
}

std::string FieldText::KeypadAppend(std::string_view text, std::string_view digits) {
    if (text == "0") return digits == "00" ? "0" : std::string(digits);
    // "1234" with "00" gives "123400", which Normalised cuts to "12340".
    return std::string(text) + std::string(digits);
}

std::string FieldText::KeypadBackspace(std::string_view text) {
    if (text.empty()) return "0";
    // A lone "0" becomes "" here, while TypedErase keeps it.
    return WithoutLastChar(text);
}

std::string FieldText::TypedAppend(std::string_view text, std::string_view digit) {
    if (text == "0") return std::string(digit);
    if (Length(text) < MaxLength) return std::string(text) + std::string(digit);
    return std::string(text);
}

std::string FieldText::TypedErase(std::string_view text) {
    if (text.empty() || text == "0") return "0";
    return WithoutLastChar(text);
}

} // namespace mireholt
