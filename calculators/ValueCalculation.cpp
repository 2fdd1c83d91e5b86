/*
 * Turns rows of typed texts into numbers, has them weighted and summed, and formats the sum and
 * its three raised forms as captioned lines.
 */
#include "calculators/ValueCalculation.h"

#include "calculators/AmountText.h"
#include "calculators/CalculatorTexts.h"
#include "calculators/ValueWeights.h"

namespace mireholt {

std::vector<int64_t> ValueCalculation::ParseRow(std::span<const std::string> texts) {
    std::vector<int64_t> values(ValueWeights::ColumnCount, 0);
    for (size_t i = 0; i < values.size() && i < texts.size(); ++i) {
        int64_t v = 0;
        // The parse goes into a local first, so a refused text leaves the prepared 0 in its
        // column.
        if (AmountText::TryParse(texts[i], v)) values[i] = v;
    }
    return values;
}

std::array<std::string, 4> ValueCalculation::ResultLines(std::span<const std::vector<std::string>> rows) {
    std::vector<std::vector<int64_t>> values;
    values.reserve(rows.size());
    for (const auto& row : rows) values.push_back(ParseRow(row));
    double x = ValueWeights::WeightedTotal(values);
    return {
        std::string(CalculatorTexts::TotalCaption) + AmountText::Format(x),
        std::string(CalculatorTexts::PlusOnePercentCaption) + AmountText::Format(ValueWeights::AddPercent(x, RaisedPercents[0])),
        std::string(CalculatorTexts::PlusThreePercentCaption) + AmountText::Format(ValueWeights::AddPercent(x, RaisedPercents[1])),
        std::string(CalculatorTexts::PlusFivePercentCaption) + AmountText::Format(ValueWeights::AddPercent(x, RaisedPercents[2])),
    };
}

} // namespace mireholt
