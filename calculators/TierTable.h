#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mireholt {

// The tier calculator's tables and total: each row is a tier with a base, each column a factor,
// and a field counts its value times base × factor.
class TierTable {
public:
    static constexpr int RowCount = 5;
    static constexpr int ColumnCount = 5;
    static constexpr std::array<int64_t, ColumnCount> Factors = {1, 2, 4, 10, 20};
    static constexpr std::array<int64_t, RowCount> Bases = {3, 5, 10, 15, 20};

    // Base of row r times factor of column c, both from 0.
    static constexpr int64_t Coefficient(int r, int c) { return Bases[r] * Factors[c]; }

    struct Outcome {
        // The total, or none when a field stopped the sum.
        std::optional<int64_t> total;
        // Why the sum stopped, naming the row and column from 1; empty with a total.
        std::string error;
    };

    // The sum of every field's value times its coefficient in 64-bit integers (wrapping on
    // overflow), rows and columns in order. Stops at the first field that is missing (a row of
    // fewer than five texts, fewer than five rows) or is no 64-bit integer.
    static Outcome Evaluate(std::span<const std::vector<std::string>> rows);

    // The total after its caption.
    static std::string ResultLine(int64_t total);
};

} // namespace mireholt
