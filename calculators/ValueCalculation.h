#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mireholt {

// From the value panel's field texts to its four result lines.
class ValueCalculation {
public:
    // The raises of the second, third and fourth result lines, in percent.
    static constexpr std::array<int32_t, 3> RaisedPercents = {1, 3, 5};

    // Five values from a row's texts, in column order: a text that is no 64-bit integer counts
    // as 0, missing columns are 0 and columns after the fifth are not read.
    static std::vector<int64_t> ParseRow(std::span<const std::string> texts);

    // The total and the total raised by 1, 3 and 5 percent, each after its caption. Needs the
    // panel's 12 rows (see ValueWeights::WeightedTotal).
    static std::array<std::string, 4> ResultLines(std::span<const std::vector<std::string>> rows);
};

} // namespace mireholt
