/*
 * Holds the vector types to two notions of equality, a tolerant == and an exact Equals that agrees
 * with the hash. One table of Vector3 pairs feeds both the Vector3 and the Vector2 test. The
 * remaining tests cover hashed containers, arithmetic and the integer vectors' rounding.
 */
#include <gtest/gtest.h>

#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// `==` is approximate (within 1e-5 in length); Equals and the hash are exact.
struct PairCase {
    const char* name;
    Vector3 a, b;
    bool approxEqual;
    bool exactEqual;
};

// Both vectors of a row share the same z, because the Vector2 test drops z and still expects the
// row's verdicts. A pair differing only in z would fail there.
const PairCase kPairs[] = {
    {"Same", {1, 2, 3}, {1, 2, 3}, true, true},
    {"AMillionthApart", {1, 2, 3}, {1.000001f, 2, 3}, true, false},
    {"JustInside", {0, 0, 0}, {9e-6f, 0, 0}, true, false},
    {"JustOutside", {0, 0, 0}, {1.1e-5f, 0, 0}, false, false},
    {"Far", {1, 2, 3}, {1, 3, 3}, false, false},
    {"SignedZeros", {0, -0.0f, 0}, {-0.0f, 0, 0}, true, true},
    {"NaN", {kNaN, 0, 0}, {kNaN, 0, 0}, false, true},
};

class VectorPairTest : public testing::TestWithParam<PairCase> {};

TEST_P(VectorPairTest, Vector3) {
    const PairCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.approxEqual);
    EXPECT_EQ(c.a != c.b, !c.approxEqual);
    EXPECT_EQ(c.a.Equals(c.b), c.exactEqual);
    // Only equal values must hash alike; unequal ones may collide, so nothing is asserted for
    // them. The SignedZeros row matters here, since 0 and -0 differ in their bits.
    if (c.exactEqual) {
        EXPECT_EQ(std::hash<Vector3>{}(c.a), std::hash<Vector3>{}(c.b));
    }
}

TEST_P(VectorPairTest, Vector2) {
    const PairCase& c = GetParam();
    Vector2 a(c.a.x, c.a.y), b(c.b.x, c.b.y);
    EXPECT_EQ(a == b, c.approxEqual);
    EXPECT_EQ(a.Equals(b), c.exactEqual);
    if (c.exactEqual) {
        EXPECT_EQ(std::hash<Vector2>{}(a), std::hash<Vector2>{}(b));
    }
}

INSTANTIATE_TEST_SUITE_P(Math, VectorPairTest, testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vector2, HashedContainersTellApartWhatEqualsTellsApart) {
    // The exact comparer is named because the default one would use the tolerant ==, under which
    // close keys could merge depending on their buckets.
    std::unordered_set<Vector2, std::hash<Vector2>, Vector2ExactEqual> keys;
    keys.insert({1, 1});
    keys.insert({1.000001f, 1});  // approximately equal, still another key
    keys.insert({0, 0});
    keys.insert({-0.0f, 0});      // the same key
    keys.insert({kNaN, 1});
    keys.insert({kNaN, 1});       // the same key
    // The four keys are (1, 1), (1.000001, 1), (0, 0) and (NaN, 1).
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys.count({-0.0f, -0.0f}), 1u);
    EXPECT_EQ(keys.count({1.000001f, 1}), 1u);
    EXPECT_EQ(keys.count({1.000002f, 1}), 0u);
}

TEST(Vector2, ArithmeticAndHelpers) {
    EXPECT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    // EXPECT_EQ goes through the tolerant ==, so rounding in the division does no harm.
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    // A vector this short normalizes to exactly zero instead of being scaled up to length 1.
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized().Equals(Vector2::zero()));
    // The factor 2 is clamped to 1; unclamped, the result would be (4, 8).
    EXPECT_TRUE(Vector2::Lerp({0, 0}, {2, 4}, 2.0f).Equals({2, 4}));
    EXPECT_TRUE((Vector2(1, 2) * 2.0f - Vector2(1, 1)).Equals({1, 3}));
    Vector2 fromV3 = Vector3(1, 2, 3);
    EXPECT_TRUE(fromV3.Equals({1, 2}));
}

TEST(VectorInt, RoundingAndHashing) {
    // Halves go to the even neighbour: 2.5 gives 2, where rounding away from zero would give 3.
    EXPECT_EQ(Vector2Int::RoundToInt({2.5f, -1.5f}), Vector2Int(2, -2));
    // Floor goes towards negative infinity, so -0.5 gives -1, not the 0 of a plain cast.
    EXPECT_EQ(Vector2Int::FloorToInt({-0.5f, 1.5f}), Vector2Int(-1, 1));
    EXPECT_EQ(Vector2Int::CeilToInt({-0.5f, 1.5f}), Vector2Int(0, 2));
    EXPECT_EQ(Vector3Int::RoundToInt({0.5f, 1.5f, -2.5f}), Vector3Int(0, 2, -2));
    std::unordered_map<Vector2Int, int> cells;
    cells[{-1, 0}] = 1;
    cells[{0, -1}] = 2;
    cells[{-1, 0}] = 3;
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.at({-1, 0}), 3);
}

} // namespace
} // namespace engine
