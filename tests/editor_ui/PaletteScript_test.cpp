// The whole program choosing items: tests/e2e/editor_palette.script paints the default item, one
// from the drawer and one found by search, the last also in its next look; this reads its dump
// and its last shot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editor/ScriptRunDir.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace mireholt {
namespace {

class PaletteScriptTest : public testing::Test {
protected:
    static void SetUpTestSuite() { run_.Run("palette", "editor_palette.script"); }
    static void TearDownTestSuite() { run_.Remove(); }
    static inline testsupport::ScriptRunDir run_;
};

TEST_F(PaletteScriptTest, PiecesOfThreeItemsStandWhereTheyWerePaintedTheLastInItsNextLook) {
    ASSERT_EQ(run_.exitCode, 0);
    const nlohmann::json dump = run_.Dump("painted");
    std::vector<std::pair<std::string, float>> pieces;
    for (const auto& scene : dump["scenes"])
        for (const auto& root : scene["roots"])
            if (root["name"] == "PlacementController")
                for (const auto& child : root["children"]) pieces.emplace_back(child["name"], child["rect"]["x"].get<float>());
    const std::vector<std::pair<std::string, float>> expected = {
        {"Dirt", 610}, {"Stone Wall", 670}, {"Flower", 730}, {"Flower", 790}, {"Dirt", 790}};
    EXPECT_EQ(pieces, expected);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll((run_.dir / "painted.png").string(), bytes, 64 << 20));
    auto shot = engine::Texture2D::Create(1, 1);
    ASSERT_TRUE(engine::ImageConversion::LoadImage(*shot, bytes));
    // The covered flower wears "Flower 1", a yellow disc (its own is pink).
    const engine::Color32 variant = shot->GetPixel32(805, shot->height() - 1 - 375);
    EXPECT_GT(variant.g, 150) << int(variant.r) << "," << int(variant.g) << "," << int(variant.b);
    EXPECT_LT(variant.b, 120);
}

} // namespace
} // namespace mireholt
