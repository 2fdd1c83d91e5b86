/*
 * Pins down how Rect compares, and where its edges lie. A table of rectangle pairs runs through
 * one parameterized test that checks ==, != and Equals together, so the two kinds of equality
 * can't drift unnoticed. A separate test covers edges, containment and overlap with fixed numbers.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct RectPair {
    const char* name;
    Rect a, b;
    bool op;      // operator==
    bool equals;  // Equals
};

// The NaN rows are where the two verdicts part: a NaN never equals itself under ==, yet Equals
// must accept it.
const RectPair kRects[] = {
    {"Same", {1, 2, 3, 4}, {1, 2, 3, 4}, true, true},
    {"Differs", {1, 2, 3, 4}, {1, 2, 3, 4.0001f}, false, false},
    {"NaNPosition", {kNaN, 2, 3, 4}, {kNaN, 2, 3, 4}, false, true},
    {"NaNSize", {1, 2, 3, kNaN}, {1, 2, 3, kNaN}, false, true},
    {"NaNAgainstNumber", {kNaN, 2, 3, 4}, {1, 2, 3, 4}, false, false},
    {"SignedZeros", {0, 0, 3, 4}, {-0.0f, 0, 3, 4}, true, true},
};

class RectEqualityTest : public testing::TestWithParam<RectPair> {};

TEST_P(RectEqualityTest, OperatorIsExactAndEqualsTakesNaNAsEqual) {
    const RectPair& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.op);
    EXPECT_EQ(c.a != c.b, !c.op);
    EXPECT_EQ(c.a.Equals(c.b), c.equals);
}

// The row name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Math, RectEqualityTest, testing::ValuesIn(kRects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rect, EdgesAndContainment) {
    Rect r(10, 20, -4, 6);  // a negative width still spans 6..10
    EXPECT_EQ(r.xMin(), 6.0f);
    EXPECT_EQ(r.xMax(), 10.0f);
    EXPECT_TRUE(r.Contains({6, 20}));
    EXPECT_FALSE(r.Contains({10, 20}));  // maximum edges are outside
    // The height spans 20..26, so y = 26 lies on the excluded maximum edge.
    EXPECT_FALSE(r.Contains({8, 26}));
    EXPECT_TRUE(Rect(0, 0, 2, 2).Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_FALSE(Rect(0, 0, 2, 2).Overlaps(Rect(2, 0, 2, 2)));  // touching is not overlapping
    // Takes corners, not a size: width 4 - 1 = 3, height 6 - 2 = 4.
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 6) == Rect(1, 2, 3, 4));
}

} // namespace
} // namespace engine
