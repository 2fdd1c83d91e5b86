/*
 * Checks seeded draws: the int range leaves out its upper bound, the float range includes both
 * ends, and a seed repeats its sequence. The generator's state is shared by its static calls, so
 * each test seeds it first and does not depend on what ran before.
 */
#include "engine/core/Random.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

struct IntRangeCase {
    int min, max;
    std::set<int> expected;  // every value drawn, when it is small enough to list
};

const IntRangeCase kIntRanges[] = {
    {0, 3, {0, 1, 2}},
    {-3, 0, {-3, -2, -1}},
    {5, 6, {5}},
    {5, 5, {5}},  // an empty range gives its minimum
    {7, 3, {7}},
};

class RandomIntTest : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntTest, UpperBoundIsExcluded) {
    const IntRangeCase& c = GetParam();
    Random::InitState(42);
    std::set<int> seen;
    // With at most three possible values, 10000 draws are practically sure to hit each. Set
    // equality then catches both a stray value and a missing one.
    for (int i = 0; i < 10000; ++i) seen.insert(Random::Range(c.min, c.max));
    EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Core, RandomIntTest, testing::ValuesIn(kIntRanges), [](const testing::TestParamInfo<IntRangeCase>& info) {
    return testsupport::ReadableName(
        testsupport::NumberName(info.param.min) + "_to_" + testsupport::NumberName(info.param.max), info.index);
});

TEST(Random, TheWholeIntRangeStaysInside) {
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        // The width here is 4294967295, which overflows an int if computed as max - min.
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::InitState(3);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Range(-18.0f, 18.0f);
        ASSERT_GE(v, -18.0f);
        ASSERT_LE(v, 18.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // Seeds whose first draw is the very bottom and the very top of the range.
    Random::InitState(5008591u);
    EXPECT_EQ(Random::Range(-10.0f, 10.0f), -10.0f);
    Random::InitState(27628240u);
    EXPECT_EQ(Random::Range(-10.0f, 10.0f), 10.0f);
    // The Range call above used up the first draw, so the seed is set again to get it back.
    Random::InitState(27628240u);
    EXPECT_EQ(Random::value(), 1.0f);
}

TEST(Random, ASeedRepeatsItsSequence) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    Random::InitState(99);
    auto first = draw();
    Random::InitState(99);
    EXPECT_EQ(draw(), first);
    // Twenty draws out of 1000 values make an accidental match negligible.
    Random::InitState(100);
    EXPECT_NE(draw(), first);
}

} // namespace
} // namespace engine
