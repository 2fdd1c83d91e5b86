/*
 * Holds the weight table and sums a full grid of values against it; the shape is checked before
 * any weight is looked up, so a wrong grid throws instead of reading out of bounds.
 */
#include "calculators/ValueWeights.h"

#include <stdexcept>

namespace mireholt {

namespace {

// Each row is its tier's base times the column factors 1, 2, 5, 10 and 20.
constexpr ValueWeights::Table kWeights = {{
    {1, 2, 5, 10, 20},
    {3, 6, 15, 30, 60},
    {3, 6, 15, 30, 60},
    {8, 16, 40, 80, 160},
    {8, 16, 40, 80, 160},
    {25, 50, 125, 250, 500},
    {25, 50, 125, 250, 500},
    {100, 200, 500, 1000, 2000},
    {100, 200, 500, 1000, 2000},
    {400, 800, 2000, 4000, 8000},
    {2500, 5000, 12500, 25000, 50000},
    {50000, 100000, 250000, 500000, 1000000},
}};

// Multiplies as unsigned because signed overflow is undefined, while unsigned arithmetic wraps.
int64_t WrappingProduct(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

} // namespace

const ValueWeights::Table& ValueWeights::Weights() { return kWeights; }

double ValueWeights::WeightedTotal(std::span<const std::vector<int64_t>> rows) {
    if (rows.size() != RowCount) throw std::invalid_argument("rows: the value calculator needs exactly 12 rows");
    double total = 0.0;
    for (int i = 0; i < RowCount; ++i) {
        if (rows[i].size() != ColumnCount)
            throw std::invalid_argument("rows: every row of the value calculator needs exactly 5 values");
        // A 2 in row 4, column 3 adds 2 × 40 = 80.
        for (int j = 0; j < ColumnCount; ++j)
            total += static_cast<double>(WrappingProduct(rows[i][j], kWeights[i][j]));
    }
    return total;
}

// With x = 200 and p = 3 this is 600 / 100 + 200 = 206.
double ValueWeights::AddPercent(double x, int32_t p) { return static_cast<double>(p) * x / 100.0 + x; }

} // namespace mireholt
