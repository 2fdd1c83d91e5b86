/*
 * Checks the conversion between float colours and byte colours, plus comparison and blending. A
 * table of channel values runs through both ToByte and the Color32 constructor, which have to
 * agree.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {
namespace {

struct ByteCase {
    const char* name;
    float channel;
    uint8_t byte;
};

// round(clamp01(c) × 255), halves to even.
const ByteCase kBytes[] = {
    {"Zero", 0.0f, 0},
    {"One", 1.0f, 255},
    {"AboveOne", 1.5f, 255},
    {"Negative", -0.2f, 0},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
    {"PlusInfinity", std::numeric_limits<float>::infinity(), 255},
    {"Half", 0.5f, 128},                  // 127.5 → 128
    {"TwoAndAHalf", 2.5f / 255.0f, 2},    // 2.5 → 2, not 3
    {"ThreeAndAHalf", 3.5f / 255.0f, 4},
    {"HundredTwentySixAndAHalf", 126.5f / 255.0f, 126},
    {"JustBelowAHalf", 0.49f / 255.0f, 0},
};

class ColorToBytesTest : public testing::TestWithParam<ByteCase> {};

TEST_P(ColorToBytesTest, EachChannel) {
    const ByteCase& c = GetParam();
    // The casts make a failure print numbers, as a uint8_t would print as a character.
    EXPECT_EQ(int(Color32::ToByte(c.channel)), int(c.byte));
    // One value in all four channels shows that they round alike, alpha included.
    Color32 all(Color(c.channel, c.channel, c.channel, c.channel));
    EXPECT_EQ(all, Color32(c.byte, c.byte, c.byte, c.byte));
}

INSTANTIATE_TEST_SUITE_P(Math, ColorToBytesTest, testing::ValuesIn(kBytes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Color, BytesBackToFloatsAndComparison) {
    Color c = Color32(255, 0, 51, 128);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_EQ(Color32(c), Color32(255, 0, 51, 128));  // round trip
    // Equality has a tolerance: a gap of 0.000001 counts as equal, one of 0.01 does not.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.500001f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1) == Color(0.51f, 0.5f, 0.5f, 1));
    // The factor 2 is clamped to 1, so the blend stops at white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
}

} // namespace
} // namespace engine
