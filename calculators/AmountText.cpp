#include "calculators/AmountText.h"

#include <cmath>
#include <charconv>

#include "engine/io/Invariant.h"

namespace mireholt {

bool AmountText::TryParse(std::string_view text, int64_t& out) { return engine::Invariant::ParseInt64(text, out); }

std::string AmountText::Format(double v) {
    double whole = std::nearbyint(v);
    if (!std::isfinite(whole)) return engine::Invariant::FormatDouble(whole);
    if (whole == 0.0) return "0";
    // Every double of this size is a whole number, so the fixed form is exact.
    char buffer[400];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(whole), std::chars_format::fixed, 0).ptr;
    std::string digits(buffer, end);
    std::string text = whole < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace mireholt
