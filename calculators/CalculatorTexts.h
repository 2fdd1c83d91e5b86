#pragma once
#include <string_view>

namespace mireholt {

// The calculators' fixed texts: captions, toggle captions and the name of a result's suffix child.
struct CalculatorTexts {
    // The value panel's four result captions, in result order; the first is also the tier total's.
    static constexpr std::string_view TotalCaption = "Total: ";
    static constexpr std::string_view PlusOnePercentCaption = "+1 %: ";
    static constexpr std::string_view PlusThreePercentCaption = "+3 %: ";
    static constexpr std::string_view PlusFivePercentCaption = "+5 %: ";

    // The value panel's collapse toggle: shown while the raised totals are visible, and while hidden.
    static constexpr std::string_view CollapseCaption = "Hide +%";
    static constexpr std::string_view ExpandCaption = "Show +%";

    // The child of a result text that sits just after its last visible character.
    static constexpr std::string_view SuffixName = "Suffix";
};

} // namespace mireholt
