/*
 * Converts between UTF-8 bytes and code points, with two separate readers. Decode takes one
 * sequence at a position, and IsValid, Length and ToCodePoints step through text by the length it
 * reports, so a bad byte costs them exactly one step. FromBytes has its own loop over RuleFor,
 * because it must know how far a broken sequence was still good. For E2 82 41, ToCodePoints gives
 * two U+FFFD and then A, while FromBytes gives one U+FFFD and then A.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace {

constexpr char kReplacementBytes[] = "\xEF\xBF\xBD";

// The allowed range of the second byte after a lead byte; later continuation bytes are 80..BF.
struct LeadRule {
    int length;  // 0: the byte cannot start a sequence
    uint8_t secondMin;
    uint8_t secondMax;
};

// C0, C1 and F5..FF fall through to length 0, as do bare continuation bytes. The ED test has to
// come before the E1..EF range, which would otherwise accept surrogates.
LeadRule RuleFor(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

} // namespace

// The caller guarantees that `at` is inside the text; only the bytes after it are bounds-checked.
char32_t Utf8::Decode(std::string_view s, size_t at, size_t& length) {
    // Set before any test, so each failing return still moves the caller's loop forward by one
    // byte.
    length = 1;
    unsigned char c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return c;
    size_t len;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return kInvalid;
    if (at + len > s.size()) return kInvalid;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[at + k]);
        if ((cc & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 AF decodes to 0x2F, below 0x800, so it is an
    // overlong form. Two-byte forms need no such test because their leads start at C2.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalid;
    length = len;
    return cp;
}

// Does no range check, so callers deal with kInvalid first. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        if (Decode(text, i, len) == kInvalid) return false;
        i += len;
    }
    return true;
}

size_t Utf8::Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        size_t len;
        Decode(text, i, len);
        i += len;
    }
    return count;
}

// Counts lead bytes without decoding, so the result is meaningful for well-formed text only.
size_t Utf8::Utf16Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

std::u32string Utf8::ToCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len;
        char32_t cp = Decode(text, i, len);
        out.push_back(cp == kInvalid ? kReplacement : cp);
        i += len;
    }
    return out;
}

std::string Utf8::FromCodePoints(std::u32string_view codes) {
    std::string out;
    out.reserve(codes.size());
    for (char32_t c : codes) Append(out, c);
    return out;
}

std::string Utf8::FromBytes(std::span<const uint8_t> bytes) {
    size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    std::string out;
    out.reserve(bytes.size() - i);
    while (i < bytes.size()) {
        uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        LeadRule rule = RuleFor(lead);
        if (rule.length == 0) {
            out += kReplacementBytes;
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; stop at the first that does not.
        size_t taken = 1;
        while (taken < static_cast<size_t>(rule.length) && i + taken < bytes.size()) {
            uint8_t b = bytes[i + taken];
            // Only the second byte has a narrowed range. In ED A0 80 the A0 exceeds 9F, so ED is
            // replaced alone and the two stray bytes follow, giving three U+FFFD.
            uint8_t lo = taken == 1 ? rule.secondMin : 0x80;
            uint8_t hi = taken == 1 ? rule.secondMax : 0xBF;
            if (b < lo || b > hi) break;
            ++taken;
        }
        if (taken == static_cast<size_t>(rule.length))
            out.append(reinterpret_cast<const char*>(bytes.data() + i), taken);
        else
            out += kReplacementBytes;
        // The byte that ended the run is not consumed; it is examined next as a possible lead.
        i += taken;
    }
    return out;
}

} // namespace engine
