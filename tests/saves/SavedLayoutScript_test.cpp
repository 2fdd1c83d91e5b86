// The whole program twice on one data folder: the first run paints and lets the autosave write
// the slot, the second opens it again and exports it with K (tests/saves/scripts/save_*.script).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/ScriptRunDir.h"
#include "engine/render/ImageConversion.h"
#include "saves/SaveData.h"
#include "saves/SaveStorage.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The placed pieces of a dump, each as its name and place on the screen.
std::vector<json> Pieces(const json& dump) {
    std::vector<json> out;
    for (const json& scene : dump["scenes"])
        for (const json& root : scene["roots"])
            if (root["name"] == "PlacementController")
                for (const json& child : root["children"]) out.push_back({child["name"], child["rect"]});
    return out;
}

TEST(SavedLayoutScript, ALayoutPaintedAndAutosavedOpensAgainInTheNextRunAndExports) {
    testsupport::ScriptRunDir run;
    run.size = "320x180";  // the autosave needs 15 s of frames; small ones draw fast
    run.Run("saved-layout", "saves/scripts/save_first_run.script");
    ASSERT_EQ(run.exitCode, 0);
    const fs::path data = run.dir / "data";
    const fs::path slot = data / "Saves" / "Slots" / "my layout.mhsave";
    ASSERT_TRUE(fs::exists(slot)) << "the autosave wrote no slot";
    ASSERT_EQ(fs::exists(data / "Saves" / "Backups") ? std::distance(fs::directory_iterator(data / "Saves" / "Backups"), {}) : 0, 1)
        << "the autosave writes one backup";

    run.RunAgain("saves/scripts/save_second_run.script");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<json> painted = Pieces(run.Dump("painted"));
    EXPECT_EQ(painted.size(), 5u);
    EXPECT_EQ(Pieces(run.Dump("reopened")), painted);

    // The slot's thumbnail is a PNG; K wrote a picture under the data folder's Pictures/.
    std::string error;
    std::shared_ptr<SaveData> stored;
    ASSERT_TRUE(SaveStorage::TryReadSaveFile(slot.string(), stored));
    ASSERT_TRUE(stored->Thumbnail && !stored->Thumbnail->empty());
    engine::ImageInfo info;
    ASSERT_TRUE(engine::ImageConversion::ReadImageInfo(*stored->Thumbnail, info, error)) << error;
    EXPECT_EQ(info.type, engine::ImageFileType::Png);
    std::vector<fs::path> pictures;
    if (fs::exists(data / "Pictures"))
        for (const auto& e : fs::recursive_directory_iterator(data / "Pictures"))
            if (e.is_regular_file()) pictures.push_back(e.path());
    ASSERT_EQ(pictures.size(), 1u) << "K exports one picture";
    EXPECT_GT(fs::file_size(pictures[0]), 0u);
    run.Remove();
}

} // namespace
} // namespace mireholt
