/*
 * Converts numbers and local times to and from text in a fixed form that does not follow the
 * user's locale. Numbers go through to_chars and from_chars, with the handling of blanks, signs
 * and special values added around them. Times go through Tokenize, which splits a pattern into
 * fields and literals that FormatLocalTime and ParseExactLocalTime both walk, so the two agree on
 * what a pattern means. The parsers return false and leave out unchanged when the text does not
 * fit.
 */
#include "engine/io/Invariant.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace engine {
namespace {

template <class T>
std::string FormatShortest(T value) {
    // Handled first because to_chars would write "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same value of
    // type T: 0.1f becomes "0.1", and 100000.0 becomes "1e+05" as that is shorter than "100000".
    // 64 characters are ample for this form.
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string_view TrimSpace(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The whole trimmed text must be consumed, so "1.5x" and "1,5" fail, as does "- 1" with its inner
// blank. Values out of range, such as "1e999", fail too. "Infinity" and "NaN" are accepted by
// from_chars, so what FormatShortest writes can be read back.
template <class T>
bool ParseFloating(std::string_view text, T& out) {
    text = TrimSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would take a second sign; the sign is ours alone.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    T value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    // The sign is applied after parsing, which keeps "-0" as negative zero.
    out = negative ? -value : value;
    return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out) {
    text = TrimSpace(text);
    // from_chars takes a minus but no plus, so the plus is removed here; without the test below,
    // "+-5" would then pass as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return false;
    }
    if (text.empty()) return false;
    T value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range is that of T: "2147483648" fails for a 32-bit int but is fine for int64_t.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

// A pattern broken into fields and literal text.
struct Token {
    char field = 0;    // 'y', 'M', 'd', 'H', 'm', 's', or 0 for literal
    int width = 0;     // fixed digits, or 0 for 1-2 digits
    std::string literal;
};

// "yyyy-MM-dd H:mm" gives y4, "-", M2, "-", d2, " ", H0, ":", m2. Letters outside the six fields
// are literal text, and so is a run of fewer than four y.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto literal = [&](std::string_view text) {
        // Neighbouring literal pieces are joined into one token; a new one starts only after a
        // field.
        if (tokens.empty() || tokens.back().field != 0) tokens.push_back({});
        tokens.back().literal += text;
    };
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'') {
            size_t end = pattern.find('\'', i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            if (end == std::string_view::npos) end = pattern.size();
            literal(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c == 'y' && run >= 4) {
            tokens.push_back({'y', 4, {}});
            i += 4;
        } else if ((c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's') && run >= 1) {
            // A run longer than two is split: "HHH" gives H2 followed by H0.
            int width = run >= 2 ? 2 : 0;
            tokens.push_back({c, width, {}});
            i += width ? 2 : 1;
        } else {
            literal(pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

int* FieldOf(std::tm& tm, char field) {
    switch (field) {
    case 'y': return &tm.tm_year;
    case 'M': return &tm.tm_mon;
    case 'd': return &tm.tm_mday;
    case 'H': return &tm.tm_hour;
    case 'm': return &tm.tm_min;
    case 's': return &tm.tm_sec;
    }
    return nullptr;
}

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table; the caller tests that first.
int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

std::string Invariant::FormatFloat(float value) { return FormatShortest(value); }
std::string Invariant::FormatDouble(double value) { return FormatShortest(value); }
std::string Invariant::FormatInt(int64_t value) { return std::to_string(value); }

bool Invariant::ParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool Invariant::ParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }
bool Invariant::ParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool Invariant::ParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

std::string Invariant::FormatLocalTime(std::time_t t, std::string_view pattern) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // Indexed by the field's letter, which is below 128 for all six.
    int values[128] = {};
    values[int('y')] = tm.tm_year + 1900;
    values[int('M')] = tm.tm_mon + 1;
    values[int('d')] = tm.tm_mday;
    values[int('H')] = tm.tm_hour;
    values[int('m')] = tm.tm_min;
    values[int('s')] = tm.tm_sec;
    std::string text;
    for (const Token& token : Tokenize(pattern)) {
        if (!token.field) {
            text += token.literal;
            continue;
        }
        std::string digits = std::to_string(values[static_cast<int>(token.field)]);
        // Hour 7 gives "07" for "HH" and "7" for "H". The width is only a minimum here, so longer
        // numbers are not cut.
        if (static_cast<int>(digits.size()) < token.width) text.append(token.width - digits.size(), '0');
        text += digits;
    }
    return text;
}

bool Invariant::ParseExactLocalTime(std::string_view text, std::string_view pattern, std::time_t& out) {
    // Until the range check has passed, tm holds calendar numbers (year 2024, month 1 to 12), not
    // the offsets that the C library expects.
    std::tm tm{};
    tm.tm_year = 1;  // 1 January of year 1 unless the pattern says otherwise
    tm.tm_mon = 1;
    tm.tm_mday = 1;
    size_t at = 0;
    for (const Token& token : Tokenize(pattern)) {
        if (!token.field) {
            // A text that ends too early gives a shorter piece and so fails the comparison.
            if (text.substr(at, token.literal.size()) != token.literal) return false;
            at += token.literal.size();
            continue;
        }
        size_t digits = 0;
        // A field without fixed width takes up to two digits greedily: with "Hmm", the text "930"
        // gives hour 93 and leaves one digit for "mm", so it fails. Such a field needs a literal
        // after it.
        size_t most = token.width ? token.width : 2;
        while (digits < most && at + digits < text.size() && text[at + digits] >= '0' && text[at + digits] <= '9')
            ++digits;
        if (digits == 0 || (token.width && digits != static_cast<size_t>(token.width))) return false;
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + digits, value);
        *FieldOf(tm, token.field) = value;
        at += digits;
    }
    // Text left over after the last token makes the whole parse fail.
    if (at != text.size()) return false;
    int year = tm.tm_year, month = tm.tm_mon;
    // The month is tested before DaysInMonth is called with it. Checking here matters because
    // mktime would turn 31 April into 1 May without complaint.
    if (year < 1 || month < 1 || month > 12 || tm.tm_mday < 1 || tm.tm_mday > DaysInMonth(year, month) ||
        tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
        return false;
    // From here on tm uses the C library's offsets: 2024 becomes 124 and January 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    // A negative value makes mktime work out itself whether daylight saving time applies on that
    // date; 0 would claim standard time and shift summer times.
    tm.tm_isdst = -1;
    out = std::mktime(&tm);
    return true;
}

} // namespace engine
