/*
 * Runs scalar maths helpers through tables of inputs and expected results, with weight on the edge
 * cases: halves, signed zero, NaN, infinities and values beyond int. A table row becomes a test of
 * its own, named after its data, and a plain test at the end covers clamping, interpolation and
 * wrapping.
 */
#include "engine/math/Mathf.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct RoundCase {
    float in;
    float rounded;  // Mathf::Round, sign of zero included
    int asInt;      // Mathf::RoundToInt
};

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Two rows catch a floor(x + 0.5)
// shortcut: in float arithmetic 0.49999997 + 0.5 becomes 1, and 8388609 + 0.5 becomes 8388610.
const RoundCase kRounds[] = {
    {0.5f, 0.0f, 0},    {1.5f, 2.0f, 2},    {2.5f, 2.0f, 2},      {3.5f, 4.0f, 4},   {-0.5f, -0.0f, 0},
    {-1.5f, -2.0f, -2}, {-2.5f, -2.0f, -2}, {0.49999997f, 0.0f, 0}, {2.6f, 3.0f, 3}, {-2.4f, -2.0f, -2},
    {8388609.0f, 8388609.0f, 8388609},
};

class RoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, HalvesRoundToEven) {
    const RoundCase& c = GetParam();
    float r = Mathf::Round(c.in);
    EXPECT_EQ(r, c.rounded);
    // -0.5 must round to -0, which == cannot tell from 0.
    EXPECT_EQ(std::signbit(r), std::signbit(c.rounded)) << "sign of " << r;
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.asInt);
}

INSTANTIATE_TEST_SUITE_P(Math, RoundTest, testing::ValuesIn(kRounds), [](const testing::TestParamInfo<RoundCase>& info) {
    // Test names must be unique and hold no signs or decimal points, so the number goes through
    // helpers, along with its index.
    return testsupport::ReadableName(testsupport::NumberName(info.param.in), info.index);
});

struct ToIntCase {
    const char* name;
    float in;
    int round, floor, ceil;
};

// A plain cast from NaN or an out-of-range float to int is undefined in C++, so these rows fix the
// result: NaN gives 0, and values too large or too small stop at the int limits. 2147483520 is the
// largest float below 2^31.
const ToIntCase kToInt[] = {
    {"NaN", kNaN, 0, 0, 0},
    {"PlusInfinity", kInf, INT_MAX, INT_MAX, INT_MAX},
    {"MinusInfinity", -kInf, INT_MIN, INT_MIN, INT_MIN},
    {"TooLarge", 3e9f, INT_MAX, INT_MAX, INT_MAX},
    {"TooSmall", -3e9f, INT_MIN, INT_MIN, INT_MIN},
    {"Ordinary", -2.5f, -2, -3, -2},
    {"LargestExact", 2147483520.0f, 2147483520, 2147483520, 2147483520},
};

class ToIntTest : public testing::TestWithParam<ToIntCase> {};

TEST_P(ToIntTest, ConversionsAreDefinedEverywhere) {
    const ToIntCase& c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
}

INSTANTIATE_TEST_SUITE_P(Math, ToIntTest, testing::ValuesIn(kToInt),
                         [](const auto& info) { return std::string(info.param.name); });

struct ApproxCase {
    float a, b;
    bool equal;
};

// At 1000000 a millionth is 1, so a gap of 0.5 counts as equal and a gap of 2 does not.
const ApproxCase kApprox[] = {
    {1.0f, 1.0f, true},
    {1.0f, 1.0000005f, true},         // within a millionth
    {1.0f, 1.00001f, false},
    {1000000.0f, 1000000.5f, true},   // relative to size
    {1000000.0f, 1000002.0f, false},
    {0.0f, 0.0f, true},
    {0.0f, 1e-45f, true},             // a few denormals apart
    {0.0f, 1e-40f, false},
    {0.0f, -0.0f, true},
    {kNaN, kNaN, false},
};

class ApproximatelyTest : public testing::TestWithParam<ApproxCase> {};

TEST_P(ApproximatelyTest, ComparesRelativeToSize) {
    const ApproxCase& c = GetParam();
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal);
}

INSTANTIATE_TEST_SUITE_P(Math, ApproximatelyTest, testing::ValuesIn(kApprox), [](const testing::TestParamInfo<ApproxCase>& info) {
    return testsupport::ReadableName(
        testsupport::NumberName(info.param.a) + "_and_" + testsupport::NumberName(info.param.b), info.index);
});

TEST(Mathf, ClampAndLerpHelpers) {
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    // Lerp clamps the factor 2 to 1 and stops at 4; unclamped, the result is 2 + 2 * 2 = 6.
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // A range of zero width gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    // Repeat wraps into the range from 0 to 3, so -1 becomes 2; PingPong turns back at 3, so 4
    // becomes 2.
    EXPECT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 5.0f, 1.5f), 2.5f);
    // The step of 1.5 is longer than the distance of 1, so it ends on the target and does not
    // overshoot.
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 1.5f), 2.0f);
}

} // namespace
} // namespace engine
