// The whole program through the real menu: tests/e2e/save_browser_loop.script makes a slot on
// the saves tab, paints it, leaves through the pause menu and opens it again from its row;
// scenes/scripts/save_browser_picture.script makes a slot from a board picture written here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/ScriptRunDir.h"
#include "engine/assets/Resources.h"
#include "engine/render/Texture2D.h"
#include "saves/BoardPictures.h"
#include "saves/ImageMapImporter.h"

namespace mireholt {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The placed pieces of a dump: name and screen place of each child of the place tool.
std::vector<std::string> Pieces(const json& dump) {
    std::vector<std::string> out;
    for (const json& scene : dump["scenes"])
        for (const json& root : scene["roots"])
            if (root["name"] == "PlacementController")
                for (const json& child : root["children"])
                    out.push_back(child["name"].get<std::string>() + " " + child["rect"].dump());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SaveBrowserScript, ASlotMadeOnTheSavesTabComesBackWithItsPieces) {
    testsupport::ScriptRunDir run;
    run.Run("browser-loop", "save_browser_loop.script");
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> painted = Pieces(run.Dump("painted"));
    EXPECT_EQ(painted.size(), 8u);
    EXPECT_EQ(Pieces(run.Dump("reopened")), painted);
    EXPECT_TRUE(fs::exists(run.dir / "data/Saves/Slots/LOOP TEST.mhsave"));
    run.Remove();
}

TEST(SaveBrowserScript, AMapFromAPictureOpensTheNewSlot) {
    engine::Resources::Reset();
    engine::Resources::LoadIndex(std::string(MIREHOLT_BINARY_DIR) + "/content");
    const auto page = engine::Resources::Load<engine::Texture2D>("Textures/ImportReference/Background1");
    ASSERT_TRUE(page) << "no background board in the content";
    BoardPicture picture(page->GetPixels32());
    ImageMapImporter::ResetTileLibrary();
    int drawn = 0;
    for (const TileSamplePtr& tile : ImageMapImporter::GetTileLibrary())
        if (tile->Name == "Stone" || tile->Name == "Brick") picture.Draw(10 + 2 * drawn++, 40, *tile);
    ASSERT_EQ(drawn, 2);

    testsupport::ScriptRunDir run;
    run.dir = fs::temp_directory_path() / ("h-ed2-browser-picture-" + std::to_string(::getpid()));
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    picture.WritePng((run.dir / "board.png").string());
    run.RunAgain("scenes/scripts/save_browser_picture.script");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Pieces(run.Dump("picture")).size(), 2u);
    EXPECT_TRUE(fs::exists(run.dir / "data/Saves/Slots/PICTURE.mhsave"));
    run.Remove();
    ImageMapImporter::ResetTileLibrary();
    engine::Resources::Reset();
}

} // namespace
} // namespace mireholt
