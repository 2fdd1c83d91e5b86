#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mireholt {

// The value calculator's weights and arithmetic.
class ValueWeights {
public:
    static constexpr int RowCount = 12;
    static constexpr int ColumnCount = 5;
    using Table = std::array<std::array<int64_t, ColumnCount>, RowCount>;

    // Row r, column c weights the panel's field in row r, column c. Rows 2 and 3 (from 1) are
    // equal, as are 4 and 5, 6 and 7, 8 and 9; every weight is at most 10^6.
    static const Table& Weights();

    // The sum of every value times its weight, row by row and column by column. Each product is
    // taken in 64-bit integers (wrapping on overflow) and added as a double. Throws
    // std::invalid_argument unless there are exactly 12 rows of exactly 5 values.
    static double WeightedTotal(std::span<const std::vector<int64_t>> rows);

    // p × x ÷ 100 + x, in that order, in doubles.
    static double AddPercent(double x, int32_t p);
};

} // namespace mireholt
