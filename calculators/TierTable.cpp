/*
 * Sums a grid of typed texts into one captioned line; the first text that cannot be read ends the
 * sum with an error instead of a total.
 */
#include "calculators/TierTable.h"

#include "calculators/AmountText.h"
#include "calculators/CalculatorTexts.h"

namespace mireholt {

TierTable::Outcome TierTable::Evaluate(std::span<const std::vector<std::string>> rows) {
    uint64_t total = 0;  // unsigned, so that an overflow wraps instead of being undefined
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            std::string where = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
            // The row count is tested first, so rows[r] is read only where it exists.
            if (r >= static_cast<int>(rows.size()) || c >= static_cast<int>(rows[r].size()))
                return {std::nullopt, "Tier calculator: no field at " + where};
            int64_t v = 0;
            if (!AmountText::TryParse(rows[r][c], v))
                return {std::nullopt, "Tier calculator: the field at " + where + " holds no whole number"};
            // A 2 in row 3, column 4 adds 2 × (10 × 10) = 200.
            total += static_cast<uint64_t>(v) * static_cast<uint64_t>(Coefficient(r, c));
        }
    }
    return {static_cast<int64_t>(total), {}};
}

std::string TierTable::ResultLine(int64_t total) {
    return std::string(CalculatorTexts::TotalCaption) + AmountText::Format(static_cast<double>(total));
}

} // namespace mireholt
