#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mireholt {

// Free slot names for the save browser's new slots.
class NameUtil {
public:
    // base when no name of `taken` equals it ignoring case, else base + 1, 2, 3, ... (no
    // separator), the first that is free. Candidates that are no valid slot name (a device name,
    // one over the length limit) are skipped; base is cut so that the counter always fits.
    static std::string FirstFree(std::string_view base, const std::vector<std::string>& taken);
    // FirstFree of the picture slots' default name.
    static std::string MakeUnique(const std::vector<std::string>& names);
};

} // namespace mireholt
