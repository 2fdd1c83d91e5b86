/*
 * Tests the tier arithmetic without a scene. Evaluate takes five rows of five texts, parses them
 * in row order and gives either a total or an error naming the first cell it could not use, and
 * ResultLine turns a total into the displayed text. Cells are given here with indices from 0,
 * while the error texts count from 1.
 */
#include "calculators/TierTable.h"

#include <gtest/gtest.h>

#include <tuple>

using mireholt::TierTable;

namespace {

using Texts = std::vector<std::vector<std::string>>;

Texts Zeros(std::vector<std::tuple<int, int, std::string>> cells = {}) {
    // Starts from a full 5 × 5 grid, so a listed cell is the only one that can change the outcome.
    Texts rows(5, std::vector<std::string>(5, "0"));
    for (auto& [r, c, t] : cells) rows[r][c] = t;
    return rows;
}

TEST(TierTable, CoefficientsSumTo1961) {
    int64_t sum = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) sum += TierTable::Coefficient(r, c);
    // This sum is also the factor in the all-99999 case below.
    EXPECT_EQ(sum, 1961);
}

TEST(TierTable, TotalsOfWholeFields) {
    struct Case {
        Texts rows;
        int64_t total;
        const char* line;
    } cases[] = {
        {Zeros(), 0, "Total: 0"},
        {Zeros({{4, 4, "1"}}), 400, "Total: 400"},
        {Zeros({{0, 0, "12345"}}), 37035, "Total: 37,035"},
        {Texts(5, std::vector<std::string>(5, "99999")), 99999 * 1961, "Total: 196,098,039"},
        {Zeros({{1, 2, " 7 "}, {3, 0, "-4"}, {0, 1, "+2"}}), 7 * 20 - 4 * 15 + 2 * 6, "Total: 92"},
        // 64-bit products wrap: (2^63 - 1) × 3 ≡ 2^63 - 3.
        {Zeros({{0, 0, "9223372036854775807"}}), 9223372036854775805, "Total: 9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) {
        TierTable::Outcome o = TierTable::Evaluate(c.rows);
        ASSERT_TRUE(o.total.has_value()) << o.error;
        EXPECT_EQ(*o.total, c.total);
        EXPECT_TRUE(o.error.empty());
        EXPECT_EQ(TierTable::ResultLine(*o.total), c.line);
    }
}

TEST(TierTable, StopsAtTheFirstFieldThatIsNoWholeNumber) {
    struct Case {
        Texts rows;
        const char* where;
    } cases[] = {
        {Zeros({{1, 2, "-"}}), "row 2, column 3"},
        {Zeros({{0, 1, "x"}, {2, 0, "y"}}), "row 1, column 2"},
        {Zeros({{4, 4, ""}}), "row 5, column 5"},
        {Zeros({{3, 3, "abc"}}), "row 4, column 4"},
        {Zeros({{0, 0, "9223372036854775808"}}), "row 1, column 1"},
        {Zeros({{2, 2, "1.5"}}), "row 3, column 3"},
    };
    for (const Case& c : cases) {
        TierTable::Outcome o = TierTable::Evaluate(c.rows);
        EXPECT_FALSE(o.total.has_value());
        EXPECT_NE(o.error.find(c.where), std::string::npos) << o.error;
    }
}

TEST(TierTable, StopsAtAMissingField) {
    Texts shortRow = Zeros();
    // Row index 3 loses its fifth cell, which is reported as row 4, column 5, just like an
    // unreadable text.
    shortRow[3].resize(4);
    TierTable::Outcome o = TierTable::Evaluate(shortRow);
    EXPECT_FALSE(o.total.has_value());
    EXPECT_NE(o.error.find("row 4, column 5"), std::string::npos) << o.error;

    Texts fourRows = Zeros();
    fourRows.pop_back();
    EXPECT_FALSE(TierTable::Evaluate(fourRows).total.has_value());

    // A sixth field in a row is not read.
    Texts longRow = Zeros();
    longRow[0].push_back("x");
    // Comparing the optional with 0 also requires it to hold a value; an empty one would not be
    // equal.
    EXPECT_EQ(TierTable::Evaluate(longRow).total, 0);
}

} // namespace
