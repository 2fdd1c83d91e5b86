#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mireholt {

// The calculators' numbers as texts: field texts read as integers, totals written for the result lines.
class AmountText {
public:
    // A field's text as a signed 64-bit integer: ASCII digits with at most one leading '+' or '-'
    // and white space around them, nothing else; the same on every machine. False, `out`
    // untouched, for anything else and for values beyond the 64-bit range.
    static bool TryParse(std::string_view text, int64_t& out);

    // v rounded to a whole number, halves to the even neighbour, with ',' between groups of
    // three digits: "0", "1,010", "-52". Zero is never written with a sign.
    static std::string Format(double v);
};

} // namespace mireholt
