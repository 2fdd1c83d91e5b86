#pragma once
#include <string>
#include <string_view>

namespace mireholt {

// Slot names: what the user typed made into a name, and whether a name can be a file name on
// every supported platform. A valid name has at most kMaxNameCharacters code points and
// kMaxNameBytes bytes, so that every file named after it fits a file system's limit.
class SaveFileNames {
public:
    // Letters, decimal digits and spaces of text, trimmed and cut to the length limit; a
    // reserved device name gets the reserved-name suffix. May be empty.
    static std::string Sanitize(std::string_view text);

    // Not blank, no white space at either end, not "." or "..", not a reserved device name, no
    // control character or any of " * / : < > ? \ |, well-formed UTF-8, within the limits.
    static bool IsValid(std::string_view name);

    // name when it is valid; otherwise throws std::invalid_argument.
    static const std::string& Validate(const std::string& name);

    // CON, PRN, AUX, NUL and COM1-9, LPT1-9 in any case, also with an extension or trailing
    // dots and spaces.
    static bool IsReservedDeviceName(std::string_view name);

    // Cuts text (at a code point boundary) so that it keeps room for `reserve` more bytes and
    // `reserveCharacters` more code points within the limits.
    static std::string_view CutToLimit(std::string_view text, size_t reserveBytes = 0, size_t reserveCharacters = 0);

    static constexpr std::string_view kInvalidNameMessage = "The save name is not valid.";
    static constexpr std::string_view kParameterName = "name";
};

} // namespace mireholt
