/*
 * Tests the table that maps layer numbers to names and the bit masks built from those names. The
 * table is global, so the fixture names layers 8 and 9 before each test and clears whatever
 * program names a test may have left. Lookups are checked in both directions, and failures are
 * expected as plain results plus log messages counted by LogCapture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/physics2d/LayerMask.h"

namespace engine {
namespace {

// Program layers are named for the test and cleared again, so other tests see the built-in table.
class LayerMaskTest : public testing::Test {
protected:
    void SetUp() override {
        LayerMask::SetLayerName(8, "Front");
        LayerMask::SetLayerName(9, "Middle");
    }
    void TearDown() override {
        // Slot 3 is handled apart because the loop starts at 6, past layers 4 and 5, which keep
        // their built-in names.
        LayerMask::SetLayerName(3, "");
        for (int layer = 6; layer < LayerMask::kLayerCount; ++layer) LayerMask::SetLayerName(layer, "");
    }
};

TEST_F(LayerMaskTest, BuiltInAndProgramNames) {
    struct Case {
        int layer;
        const char* name;
    };
    const Case cases[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},
                          {5, "UI"},      {8, "Front"},         {9, "Middle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        // A layer's mask is a single bit at its number, so "Water" on layer 4 gives 16.
        EXPECT_EQ(LayerMask::GetMask(c.name), 1 << c.layer);
    }
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::NameToLayer("Back"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::NameToLayer("default"), -1);  // names are case-sensitive
}

TEST_F(LayerMaskTest, MasksCombineNamesAndWarnOfUnknownOnes) {
    EXPECT_EQ(LayerMask::GetMask("Front", "Middle", "UI"), (1 << 8) | (1 << 9) | (1 << 5));
    // Bits are combined with OR, so naming a layer twice changes nothing.
    EXPECT_EQ(LayerMask::GetMask({"Front", "Front"}), 1 << 8);
    EXPECT_EQ(LayerMask::GetMask(std::string("Water")), 1 << 4);
    LogCapture log;
    // An unknown name adds no bit and logs one warning, while the known names still count.
    EXPECT_EQ(LayerMask::GetMask("Front", "Nowhere"), 1 << 8);
    EXPECT_EQ(log.Count(LogType::Warning, "Nowhere"), 1);
    EXPECT_EQ(LayerMask::GetMask({}), 0);
}

TEST_F(LayerMaskTest, TopLayerGivesTheSignBit) {
    LayerMask::SetLayerName(31, "Top");
    // The shift is done unsigned and then converted, since bit 31 is the sign bit of an int.
    EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int>(1u << 31));
}

TEST_F(LayerMaskTest, RenamingRules) {
    LogCapture log;
    LayerMask::SetLayerName(0, "Ground");
    LayerMask::SetLayerName(40, "Far");
    LayerMask::SetLayerName(10, "Front");  // already names layer 8
    // One error for each refused call: a built-in name, a number out of range and a name already
    // in use. The two checks after it show that a refused call leaves the table unchanged.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    EXPECT_EQ(LayerMask::LayerToName(10), "");

    LayerMask::SetLayerName(8, "Back");  // a program layer may be renamed
    // Renaming releases the old name at once, so it no longer resolves to layer 8.
    EXPECT_EQ(LayerMask::NameToLayer("Front"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Back"), 8);
    LayerMask::SetLayerName(8, "");
    EXPECT_EQ(LayerMask::LayerToName(8), "");
    EXPECT_EQ(LayerMask::NameToLayer("Back"), -1);
    LayerMask::SetLayerName(3, "Spare");  // the unnamed built-in slots are free
    EXPECT_EQ(LayerMask::NameToLayer("Spare"), 3);
    LayerMask::SetLayerName(3, "");
}

} // namespace
} // namespace engine
