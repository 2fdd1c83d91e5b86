#include "engine/text/UnicodeText.h"

#include <dlfcn.h>
#include <locale.h>
#include <wctype.h>

#include <unicode/uchar.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/text/Utf8.h"

#ifndef MIREHOLT_ICU_UC_SONAME
#error "MIREHOLT_ICU_UC_SONAME names the ICU library the headers belong to (set by CMake)"
#endif
// ICU's headers rename its functions by version (u_charType_72); this gives the real name.
#define MIREHOLT_SYMBOL_NAME(f) MIREHOLT_SYMBOL_NAME_OF(f)
#define MIREHOLT_SYMBOL_NAME_OF(f) #f

namespace engine {
namespace {

// The C.UTF-8 tables, opened once; null when the system has none.
locale_t Utf8Tables() {
    static locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return tables;
}

// ICU is opened the first time a character beyond ASCII needs its category rather than linked:
// most runs never meet one, and then its pages are never mapped. Null when it cannot be opened
// (logged once); the C library's classes stand in then.
using CharTypeFunction = decltype(&u_charType);
CharTypeFunction IcuCharType() {
    static const CharTypeFunction function = [] {
        void* handle = dlopen(MIREHOLT_ICU_UC_SONAME, RTLD_NOW | RTLD_LOCAL);
        void* symbol = handle ? dlsym(handle, MIREHOLT_SYMBOL_NAME(u_charType)) : nullptr;
        if (!symbol) {
            const char* why = dlerror();
            Log::Warning(std::string("letter classes beyond ASCII come from the C library: ") +
                         (why ? why : MIREHOLT_ICU_UC_SONAME " cannot be loaded"));
        }
        return reinterpret_cast<CharTypeFunction>(symbol);
    }();
    return function;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool UnicodeText::IsLetterOrDigit(char32_t cp) {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9');
    if (cp == Utf8::kInvalid || cp > 0x10FFFF) return false;
    // By general category: the C library's alphanumeric class also takes letter numbers (Ⅻ, 〇).
    CharTypeFunction charType = IcuCharType();
    if (!charType) {
        locale_t tables = Utf8Tables();
        return tables && iswalnum_l(static_cast<wint_t>(cp), tables);
    }
    switch (charType(static_cast<UChar32>(cp))) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER: return true;
    default: return false;
    }
}

bool UnicodeText::IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

bool UnicodeText::IsControl(char32_t cp) { return cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F); }

char32_t UnicodeText::ToUpper(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
    if (cp == Utf8::kInvalid) return cp;
    if (locale_t tables = Utf8Tables()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), tables));
    return cp;
}

std::string_view UnicodeText::Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t len;
        char32_t cp = Utf8::Decode(text, begin, len);
        if (!IsWhiteSpace(cp)) break;
        begin += len;
    }
    size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last code point.
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
        size_t len;
        char32_t cp = Utf8::Decode(text, start, len);
        if (start + len != end || !IsWhiteSpace(cp)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string UnicodeText::Fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    if (IsAscii(text)) {
        for (char c : text) out += AsciiUpper(c);
        return out;
    }
    for (size_t i = 0; i < text.size();) {
        size_t len;
        char32_t cp = Utf8::Decode(text, i, len);
        if (cp == Utf8::kInvalid) out += text[i];
        else Utf8::Append(out, ToUpper(cp));
        i += len;
    }
    return out;
}

bool UnicodeText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
        return true;
    }
    return Fold(a) == Fold(b);
}

bool UnicodeText::StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return std::string_view(Fold(text)).starts_with(Fold(prefix));
}

bool UnicodeText::EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return std::string_view(Fold(text)).ends_with(Fold(suffix));
}

int UnicodeText::CompareIgnoreCase(std::string_view a, std::string_view b) {
    return Fold(a).compare(Fold(b));
}

} // namespace engine
