#pragma once
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace testsupport {

// A test name read from a case's own text: letters and digits kept, every other run becomes one
// '_', at most 48 characters, then the case's number so that names stay unique and stable.
inline std::string ReadableName(std::string_view text, size_t index) {
    std::string name;
    for (char c : text) {
        if (name.size() >= 48) break;
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return (name.empty() ? std::string("Case") : name) + "_" + std::to_string(index);
}

// A number as a name part: "1.5" reads 1p5, "-2" reads minus2.
inline std::string NumberName(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string out;
    for (char c : std::string_view(buffer)) out += c == '.' ? std::string("p") : c == '-' ? std::string("minus") : std::string(1, c);
    return out;
}

} // namespace testsupport
