#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace engine {

// Number and time-stamp texts that read the same on every machine, whatever its locale.
class Invariant {
public:
    // The shortest text that reads back to the same value, '.' as decimal point
    // ("0.1", "1e+20", "-0"); "NaN", "Infinity" and "-Infinity" for the others.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static std::string FormatInt(int64_t value);

    // The whole text must be the number, optionally with a leading '+' or '-' and ASCII white
    // space around it; no thousands separators. "NaN", "Infinity", "inf" (any case) are read.
    // False, out untouched, for anything else and for values beyond the type's range (also
    // for a float too small to be told from zero).
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseDouble(std::string_view text, double& out);
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseInt64(std::string_view text, int64_t& out);

    // The local time of time stamp t written with pattern. Tokens: yyyy (four-digit year),
    // MM dd HH mm ss (two digits), M d H m s (no leading zero); any other character, and any
    // text in single quotes, stands for itself. Example: "yyyy-MM-dd_HH-mm-ss".
    static std::string FormatLocalTime(std::time_t t, std::string_view pattern);
    // Reads text written with pattern as a local time. True only when the text matches the
    // pattern exactly, character for character, and names a real date and time.
    static bool ParseExactLocalTime(std::string_view text, std::string_view pattern, std::time_t& out);
};

} // namespace engine
