/*
 * Tests the calculation behind the value panel without a scene. Texts are parsed into twelve rows
 * of five int64 values, WeightedTotal multiplies them by the weight table and adds the products as
 * doubles, and AddPercent raises the total for the three further lines that ResultLines formats.
 * Unreadable texts become 0 during parsing, whereas a grid of the wrong shape is rejected with an
 * exception. The expected doubles are compared exactly, so the order and type of each operation
 * matter.
 */
#include "calculators/ValueWeights.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

#include "calculators/ValueCalculation.h"

using mireholt::ValueCalculation;
using mireholt::ValueWeights;

namespace {

using Rows = std::vector<std::vector<int64_t>>;

Rows Zeros() { return Rows(12, std::vector<int64_t>(5, 0)); }

TEST(ValueWeights, PairedRowsShareWeightsAndOthersStandAlone) {
    const auto& w = ValueWeights::Weights();
    // Indices count from 0, so the pairs are rows 2 and 3, 4 and 5, 6 and 7, 8 and 9.
    for (int pair : {1, 3, 5, 7}) EXPECT_EQ(w[pair], w[pair + 1]) << "rows " << pair + 1 << " and " << pair + 2;
    // A set drops equal rows, so each pair leaves one entry; a further accidental match between
    // rows would lower the count.
    std::set<std::array<int64_t, 5>> distinct(w.begin(), w.end());
    EXPECT_EQ(distinct.size(), 8u);  // 4 pairs + rows 1, 10, 11 and 12
    for (const auto& row : w)
        for (int64_t v : row) {
            EXPECT_GT(v, 0);
            EXPECT_LE(v, 1000000);
        }
}

TEST(ValueWeights, WeightedTotalSumsValueTimesWeight) {
    // Expected totals are taken from the table where possible, while the wrapping and rounding
    // cases depend on fixed weights: 20 in the fifth column of row 1, and 1, 3 and 3 down the
    // first column.
    const auto& w = ValueWeights::Weights();
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int64_t>> cells;  // row, column, value
        double total;
    } cases[] = {
        {"all zero", {}, 0.0},
        {"one in the corner", {{0, 0, 1}}, static_cast<double>(w[0][0])},
        {"largest field", {{11, 4, 99999}}, 99999.0 * static_cast<double>(w[11][4])},
        {"negative", {{3, 2, -5}}, -5.0 * static_cast<double>(w[3][2])},
        // int64 products wrap: (2^63 - 1) × 20 ≡ -20.
        {"wrapping product", {{0, 4, std::numeric_limits<int64_t>::max()}}, -20.0},
        {"lowest value", {{0, 0, std::numeric_limits<int64_t>::min()}}, -9223372036854775808.0},
        // Added as doubles in row order: 2^53, then 3 twice, each sum rounding to even
        // (2^53 + 4, then 2^53 + 8), where an exact sum would give 2^53 + 6.
        {"double sum in row order", {{0, 0, int64_t(1) << 53}, {1, 0, 1}, {2, 0, 1}}, 9007199254741000.0},
    };
    for (const Case& c : cases) {
        Rows rows = Zeros();
        for (auto [r, col, v] : c.cells) rows[r][col] = v;
        EXPECT_EQ(ValueWeights::WeightedTotal(rows), c.total) << c.name;
    }
}

TEST(ValueWeights, EveryFieldAtItsLargestStaysAWholeNumberExactly) {
    Rows rows(12, std::vector<int64_t>(5, 99999));
    int64_t weightSum = 0;
    for (const auto& row : ValueWeights::Weights())
        for (int64_t v : row) weightSum += v;
    // With weights of at most 1,000,000 the total stays below 60 × 99999 × 1,000,000, about 6 ×
    // 10^12. That is far under 2^53, so doubles hold every partial sum exactly.
    EXPECT_EQ(ValueWeights::WeightedTotal(rows), static_cast<double>(99999 * weightSum));
}

TEST(ValueWeights, PairedRowsChangeTheTotalEqually) {
    for (int pair : {1, 3, 5, 7})
        for (int col = 0; col < 5; ++col) {
            Rows a = Zeros(), b = Zeros();
            // The same value goes into one row of the pair at a time, in separate grids, so a
            // difference can come only from the weights.
            a[pair][col] = 321;
            b[pair + 1][col] = 321;
            EXPECT_EQ(ValueWeights::WeightedTotal(a), ValueWeights::WeightedTotal(b));
        }
}

TEST(ValueWeights, WrongShapesAreRejected) {
    auto expectRejected = [](Rows rows, const char* why) {
        try {
            ValueWeights::WeightedTotal(rows);
            // Reached only when nothing was thrown; an exception of another type passes the
            // handler and fails the test as well.
            ADD_FAILURE() << why;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("rows"), std::string::npos) << e.what();
        }
    };
    expectRejected(Rows{}, "no rows");
    expectRejected(Rows(11, std::vector<int64_t>(5)), "11 rows");
    expectRejected(Rows(13, std::vector<int64_t>(5)), "13 rows");
    Rows shortRow = Zeros();
    // The row count is right in these last two grids, so each row's length has to be checked too.
    shortRow[7].pop_back();
    expectRejected(shortRow, "a row of 4");
    Rows longRow = Zeros();
    longRow[11].push_back(1);
    expectRejected(longRow, "a row of 6");
}

// The sum is x × p / 100 + x, as in 150 × 3 / 100 + 150 = 154.5. The case of 7 spells out the same
// operations, because 7.21 has no exact double and a literal might differ in the last bit.
TEST(ValueWeights, AddPercentRaisesInDoubles) {
    struct Case {
        double x;
        int p;
        double result;
    } cases[] = {
        {0, 5, 0},       {50, 1, 50.5},   {50, 3, 51.5},   {50, 5, 52.5},  {1000, 1, 1010},
        {1000, 3, 1030}, {1000, 5, 1050}, {150, 3, 154.5}, {-50, 1, -50.5}, {7, 3, 21.0 / 100 + 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueWeights::AddPercent(c.x, c.p), c.result) << c.x << " + " << c.p << "%";
}

// Field texts of the twelve rows, "0" everywhere but the given cells.
std::vector<std::vector<std::string>> Texts(std::vector<std::tuple<int, int, std::string>> cells) {
    std::vector<std::vector<std::string>> rows(12, std::vector<std::string>(5, "0"));
    for (auto& [r, c, t] : cells) rows[r][c] = t;
    return rows;
}

// The cell whose weight is w.
std::pair<int, int> CellOfWeight(int64_t w) {
    // Looking the cell up by weight frees the callers from fixed positions. Paired rows hold the
    // same weight twice; the first match is returned and gives the same total as the other.
    const auto& table = ValueWeights::Weights();
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 5; ++c)
            if (table[r][c] == w) return {r, c};
    ADD_FAILURE() << "no weight " << w;
    // The failure is already recorded; a valid cell is returned so that the caller can index its
    // grid and carry on.
    return {0, 0};
}

TEST(ValueCalculation, ResultLinesRoundRaisedTotalsHalfToEven) {
    auto [r50, c50] = CellOfWeight(50);
    auto [r1000, c1000] = CellOfWeight(1000);
    // The weight is 30, not 150: the case below enters 5 there, and 5 × 30 makes the total of 150.
    auto [r150, c150] = CellOfWeight(30);
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::array<std::string, 4> lines;
    } cases[] = {
        {Texts({}), {"Total: 0", "+1 %: 0", "+3 %: 0", "+5 %: 0"}},
        {Texts({{r50, c50, "1"}}), {"Total: 50", "+1 %: 50", "+3 %: 52", "+5 %: 52"}},
        {Texts({{r1000, c1000, "1"}}), {"Total: 1,000", "+1 %: 1,010", "+3 %: 1,030", "+5 %: 1,050"}},
        {Texts({{r150, c150, "5"}}), {"Total: 150", "+1 %: 152", "+3 %: 154", "+5 %: 158"}},
        // Texts that are no integer count as 0; white space and a sign are allowed.
        {Texts({{r1000, c1000, "abc"}}), {"Total: 0", "+1 %: 0", "+3 %: 0", "+5 %: 0"}},
        {Texts({{r1000, c1000, " -1 "}}), {"Total: -1,000", "+1 %: -1,010", "+3 %: -1,030", "+5 %: -1,050"}},
        {Texts({{r1000, c1000, "99999999999999999999"}}), {"Total: 0", "+1 %: 0", "+3 %: 0", "+5 %: 0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueCalculation::ResultLines(c.rows), c.lines);
}

// The result has five values whatever the input length: a sixth text is dropped, missing ones
// become 0. "5.0" gives 0 rather than 5, since a decimal point makes the text no integer.
TEST(ValueCalculation, ParseRowReadsFiveColumnsAtMost) {
    using V = std::vector<int64_t>;
    using T = std::vector<std::string>;
    EXPECT_EQ(ValueCalculation::ParseRow(T{"1", "2", "3", "4", "5", "6"}), (V{1, 2, 3, 4, 5}));
    EXPECT_EQ(ValueCalculation::ParseRow(T{"1", "x"}), (V{1, 0, 0, 0, 0}));
    EXPECT_EQ(ValueCalculation::ParseRow(T{}), (V{0, 0, 0, 0, 0}));
    EXPECT_EQ(ValueCalculation::ParseRow(T{"", "-", "+3", "\t4 ", "5.0"}), (V{0, 0, 3, 4, 0}));
}

} // namespace
