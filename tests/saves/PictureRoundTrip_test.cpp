// A board painted in the editor scene, exported as a board picture by the map export and
// imported again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "../engine/ui/UiFixture.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileWriterThreads.h"
#include "saves/BoardPictures.h"
#include "saves/ImageMapImporter.h"
#include "saves/MapImageExporter.h"
#include "scenes/Scenes.h"
#include "shell/AssetCache.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

using engine::Color32;
using IMI = ImageMapImporter;

class PictureRoundTrip : public engine::UiFixture {
protected:
    void SetUp() override {
        engine::UiFixture::SetUp();
        GridPiece::Reset();
        AssetCache::Reset();
        IMI::ResetTileLibrary();
        engine::Resources::Reset();
        engine::Resources::LoadIndex(std::string(MIREHOLT_BINARY_DIR) + "/content");
        MakePlayer(1280, 720);
        RegisterScenes();
        SceneHandoff::SetPendingSave("round trip");
        engine::SceneManager::LoadScene(1);
        Frame(3);
        parent_ = engine::GameObject::Find(EditorNames::PlacementControllerObjectName)->transform();
    }
    void TearDown() override {
        SceneHandoff::ClearPendingSave();
        IMI::ResetTileLibrary();
        GridPiece::Reset();
        AssetCache::Reset();
        engine::Resources::Reset();
        engine::UiFixture::TearDown();
    }

    GridPiece* Paint(const std::string& name, ItemCategory category, int x, int y) {
        auto* item = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        item->SetName(name);
        item->SetCategory(category);
        item->SetSortingOrder(ItemCategories::DefaultSortingOrder(category));
        item->SetSprite(AssetCache::Load(std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(category) + "/" + name));
        engine::GameObject* go = PlacementUtility::SpawnPlacedObject(
            parent_, engine::Vector3(float(x), float(y), 0), PlacementUtility::SharedItemDefinition(item, nullptr), nullptr);
        return go->GetComponent<GridPiece>();
    }

    // The whole board as the map export writes it, at the board picture's size (2560 × 1920:
    // the doubled board at 32 pixels a cell) and as a PNG; the path of the file written.
    std::string ExportBoardPicture() {
        auto* exporter = engine::FindAnyObjectByType<MapImageExporter>();
        EXPECT_NE(exporter, nullptr);
        if (!exporter) return "";
        exporter->ExportWidth = IMI::PictureWidth;
        exporter->ExportHeight = IMI::PictureHeight;
        exporter->Format = MapImageFormat::Png;
        exporter->ExportNow();
        engine::FileWriterThreads::Shared().WaitAll();
        Frame(2);  // the writer's completion
        std::vector<std::filesystem::path> written;
        for (const auto& e : std::filesystem::directory_iterator(exporter->exportFolder()))
            if (e.path().extension() == ".png") written.push_back(e.path());
        EXPECT_EQ(written.size(), 1u);
        return written.empty() ? "" : written.front().string();
    }

    engine::Transform* parent_ = nullptr;
};

// Whether the importer can tell the tile from all others on this board cell: the tile drawn
// over the cell's board colour is not dark and matches itself.
bool Distinct(const TileSample& tile, TileLibrary& library, Color32 boardColour) {
    BoardPicture p(boardColour);
    p.Draw(0, 0, tile);
    const CellSample cell = IMI::SampleCell(p.pixels(), 0, 0);
    if (IMI::IsDarkCell(cell)) return false;
    const ColorMatch m = IMI::MatchCell(cell, library.MatchTiles, library.FallbackTiles);
    return m.Tile && m.Tile->Name == tile.Name;
}

TEST_F(PictureRoundTrip, APaintedBoardComesBackWithTheSamePieces) {
    const auto board = engine::Resources::Load<engine::Texture2D>("Textures/ImportReference/Background1");
    ASSERT_TRUE(board);
    const std::vector<Color32> boardPixels = board->GetPixels32();
    TileLibrary library(IMI::GetTileLibrary());

    struct Painted {
        std::string name;
        int category, x, y;
        bool operator<(const Painted& o) const { return std::tie(y, x, name) > std::tie(o.y, o.x, o.name); }
    };
    std::set<Painted> expected;
    std::set<std::pair<int, int>> skippedCells;
    std::vector<std::string> skipped;
    // Every front item, two cells apart, so that none covers another.
    int x = -37, y = 28;
    for (const TileSamplePtr& tile : library.MatchTiles.Tiles) {
        if (!engine::Resources::Find("Sprites/Tiles/Front/" + tile->Name)) continue;  // a look, not an item
        GridPiece* piece = Paint(tile->Name, ItemCategory::Front, x, y);
        Frame(1);
        const std::string shown = piece->GetRenderer()->sprite() ? piece->GetRenderer()->sprite()->name() : "";
        const Color32 under = boardPixels[size_t((y + 26) * 80 + (x + 39))];
        if (shown == tile->Name && Distinct(*tile, library, under))
            expected.insert({tile->Name, 0, x, y});
        else
            skippedCells.insert({x, y}), skipped.push_back(tile->Name + (shown == tile->Name ? " (not distinct)" : " (shows " + shown + ")"));
        x += 3;
        if (x > 38) x = -37, y -= 3;
    }
    // Grass on its own cells; a pond.
    for (int gx : {-20, -10}) {
        Paint("Grass", ItemCategory::Detail, gx, 0);
        expected.insert({"Grass", 3, gx, 0});
    }
    for (int wy = -10; wy > -13; --wy)
        for (int wx = 10; wx < 14; ++wx) {
            Paint("Pond", ItemCategory::Detail, wx, wy);
            expected.insert({"Pond", 3, wx, wy});
        }
    Frame(2);
    EXPECT_GE(expected.size(), 8u + 14u) << "most front items are told apart";

    const std::string path = ExportBoardPicture();
    ASSERT_FALSE(path.empty());
    ImportRun run;
    run.Run(path, [this] { Frame(1); });
    ASSERT_TRUE(run.result);
    ASSERT_TRUE(run.result->Success) << run.result->Message;
    EXPECT_EQ(run.result->BackgroundTab, 0);

    std::set<Painted> imported;
    for (const auto& p : *run.result->Data->PlacedObjects) {
        Painted piece{p->Name, p->Category, int(p->X), int(p->Y)};
        // Items that are not told apart may come back as another; they are not compared.
        if (!skippedCells.count({piece.x, piece.y})) imported.insert(piece);
    }
    std::vector<std::string> lost, extra;
    for (const Painted& e : expected)
        if (!imported.count(e)) lost.push_back(e.name + " at " + std::to_string(e.x) + "," + std::to_string(e.y));
    for (const Painted& i : imported)
        if (!expected.count(i)) extra.push_back(i.name + " at " + std::to_string(i.x) + "," + std::to_string(i.y));
    EXPECT_TRUE(lost.empty()) << ::testing::PrintToString(lost);
    EXPECT_TRUE(extra.empty()) << ::testing::PrintToString(extra);
    // Dirt and Sand show their uncovered looks when nothing covers them, which import as those.
    EXPECT_LE(skipped.size(), 3u) << ::testing::PrintToString(skipped);
}

} // namespace
} // namespace mireholt
