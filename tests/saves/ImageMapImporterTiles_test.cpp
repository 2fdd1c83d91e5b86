/*
 * Checks how reference tiles are sampled, compared with cells, and loaded. The first tests build
 * tiles in memory and follow a match: TileSample holds the opaque statistics, TileColorIndex
 * narrows the candidates, and BestMatch picks a clear winner or none. The later ones load the real
 * library, from reference files or from resources, and check which tiles it accepts. The library
 * is kept after its first use, so files and paths must be in place before GetTileLibrary is
 * called, and the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "saves/BoardPictures.h"
#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"

namespace mireholt {
namespace {

using engine::Color32;
using IMI = ImageMapImporter;
namespace fs = std::filesystem;

ReferenceTile Tile(const std::string& name, Color32 colour, int opaque = 1024, int category = 0) {
    ReferenceTile t{name, category, 7, std::vector<Color32>(1024, Color32{0, 0, 0, 0})};
    // Opaque pixels fill the tile from index 0 on, so 512 of them cover blocks 0 to 7 and leave 8
    // to 15 empty. The count may not exceed 1024.
    for (int i = 0; i < opaque; ++i) t.Pixels[size_t(i)] = colour;
    return t;
}
TileSamplePtr Sample(const ReferenceTile& t) { return std::make_shared<const TileSample>(t); }

// Drawing onto a picture and sampling it back fills the cell's fields through the importer's code
// instead of by hand.
CellSample CellOf(const std::vector<Color32>& px) {
    BoardPicture p(Color32{0, 0, 0, 255});
    p.Draw(0, 0, px);
    return IMI::SampleCell(p.pixels(), 0, 0);
}
CellSample CellOf(Color32 c) { return CellOf(std::vector<Color32>(1024, c)); }

TEST(PictureTiles, SamplesCountOpaquePixelsAndCoverageDependsOnTheirNumber) {
    const TileSamplePtr t = Sample(Tile("Half", {100, 50, 200, 255}, 512));
    EXPECT_EQ(t->OpaqueCount, 512);
    EXPECT_FLOAT_EQ(t->OpaqueFraction, 0.5f);
    EXPECT_EQ(t->OpaqueMean, (Color32{100, 50, 200, 255}));
    EXPECT_EQ(t->OpaqueBlocks[0].Weight, 64);
    EXPECT_EQ(t->OpaqueBlocks[15].Weight, 0);
    EXPECT_FLOAT_EQ(t->BlockDistance(CellOf(Color32{100, 50, 200, 255})), 0.0f);
    // A tile without opaque pixels gets opaque black as its mean.
    EXPECT_EQ(Sample(Tile("None", {}, 0))->OpaqueMean, (Color32{0, 0, 0, 255}));

    // A cell that matches 80 % of the tile's pixels: enough for a small tile, not a large one.
    const auto& strict = ImageAnalysisParameters::StrictPreset;
    // A fifth of the tile's pixels are made black in the cell, and 128 still match in both rounds.
    // With 159 opaque pixels that is 128 / 159 = 0.805 and gives a distance of about 3.12. With
    // 160 it is exactly 0.8, too little for a tile of that size, and the largest float stands for
    // no match.
    for (int opaque : {159, 160}) {
        const TileSamplePtr tile = Sample(Tile("T", {100, 100, 100, 255}, opaque));
        std::vector<Color32> px(1024, Color32{100, 100, 100, 255});
        for (int i = 0; i < opaque / 5; ++i) px[size_t(i)] = {0, 0, 0, 255};
        const float d = tile->PixelDistance(CellOf(px), strict);
        if (opaque < 160)
            EXPECT_NEAR(d, (1.0f - float(opaque - opaque / 5) / float(opaque)) * 16.0f, 1e-4) << opaque;
        else
            EXPECT_EQ(d, std::numeric_limits<float>::max()) << opaque;
    }
}

// Near differs by 6 in each channel, so its distance is 6 and it wins when alone. Two equal
// distances give no winner, even when both entries are the same tile, so a candidate list must not
// repeat one. Sparse has the exact colour but just 839 / 1024 = 0.819 of its pixels opaque.
TEST(PictureTiles, BestMatchNeedsAClearWinnerAndEnoughOpacity) {
    const auto& strict = ImageAnalysisParameters::StrictPreset;
    const CellSample cell = CellOf(Color32{120, 90, 60, 255});
    const TileSamplePtr exact = Sample(Tile("Exact", {120, 90, 60, 255}));
    const TileSamplePtr twin = Sample(Tile("Twin", {120, 90, 60, 255}));
    const TileSamplePtr near = Sample(Tile("Near", {126, 96, 66, 255}));
    const TileSamplePtr sparse = Sample(Tile("Sparse", {120, 90, 60, 255}, 839));
    const TileSamplePtr far = Sample(Tile("Far", {20, 200, 60, 255}));

    struct Case {
        const char* what;
        std::vector<TileSamplePtr> candidates;
        const char* expected;  // nullptr: none
    } cases[] = {
        {"exact over near", {near, exact}, "Exact"},
        {"near alone, 6 away", {near}, "Near"},
        {"a tie fails the margin", {exact, twin}, nullptr},
        {"the same tile twice fails it too", {exact, exact}, nullptr},
        {"too transparent to be matched", {sparse}, nullptr},
        {"too far in colour", {far}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const Case& c : cases) {
        const ColorMatch m = IMI::BestMatch(cell, c.candidates, strict);
        EXPECT_EQ(m.Tile ? m.Tile->Name : std::string(), c.expected ? c.expected : "") << c.what;
    }
    EXPECT_FLOAT_EQ(IMI::BestMatch(cell, {exact}, strict).Distance, 0.0f);
}

// Bucket numbers are clamped, so around a colour this dark several neighbouring steps can lead to
// the same bucket. If it were visited more than once, Coal would be listed twice, tie with itself
// and lose the match that BestMatch finds here.
TEST(PictureTiles, CandidatesVisitEachBucketOnceSoDarkTilesMatchTheirCells) {
    const TileSamplePtr dark = Sample(Tile("Coal", {10, 10, 14, 255}));
    const TileSamplePtr red = Sample(Tile("Red", {230, 20, 20, 255}));
    TileColorIndex index({dark, red});
    const CellSample cell = CellOf(Color32{10, 10, 14, 255});
    EXPECT_EQ(index.Candidates(cell, ImageAnalysisParameters::StrictPreset), std::vector<TileSamplePtr>{dark});
    EXPECT_EQ(IMI::BestMatch(cell, index.Candidates(cell, ImageAnalysisParameters::StrictPreset),
                             ImageAnalysisParameters::StrictPreset).Tile,
              dark);
    ImageAnalysisParameters all = ImageAnalysisParameters::StrictPreset;
    // A radius of -1 switches the bucket filter off, so the red tile comes back too.
    all.BucketRadius = -1;
    EXPECT_EQ(index.Candidates(cell, all).size(), 2u);
    EXPECT_EQ(index.FindByName("COAL"), dark);
    EXPECT_EQ(index.FindByName(""), nullptr);
    // Each part is clamped to 0 to 31 and takes five bits: 0, 31 and 5 pack to 31 × 32 + 5 = 997.
    EXPECT_EQ(TileColorIndex::PackBucketKey(-3, 40, 5), 0 << 10 | 31 << 5 | 5);
}

TEST(PictureTiles, CategoriesFromNamesTakeAKnownNameBeforeABlankAndANumber) {
    const std::map<std::string, int32_t> known = {{"stone", 0}, {"gold ore", 0}, {"grass", 3}};
    // Letter case is folded here in the lookup, so it is the lookup that makes "Stone" match
    // "stone". The cast matters because tolower is undefined for negative char values.
    auto lookup = [&](const std::string& n) -> std::optional<int32_t> {
        std::string f = n;
        for (char& c : f) c = char(std::tolower(static_cast<unsigned char>(c)));
        const auto it = known.find(f);
        return it == known.end() ? std::nullopt : std::optional<int32_t>(it->second);
    };
    struct Case {
        const char* name;
        std::optional<int32_t> category;
    } cases[] = {
        {"Stone", 0},      {"Stone 2", 0},        {"stone 12", 0},      {"Grass_Top", 3}, {"Stone 2_top", 0},
        {"Gold Ore", 0},   {"Gold Ore 2", std::nullopt}, {"Stone Wall", std::nullopt}, {"Brick 2", std::nullopt},
        {"_Top", std::nullopt}, {"", std::nullopt},
    };
    // "Stone 2_top" loses its suffix and its number before "Stone" is found. "Stone Wall" has no
    // number after the blank, and "Brick 2" has no known name before it. "Gold Ore" is known as a
    // whole, yet "Gold Ore 2" gets no category.
    for (const Case& c : cases) EXPECT_EQ(IMI::TryCategoryFromName(c.name, lookup), c.category) << c.name;
    EXPECT_EQ(IMI::CategoryLayer(0), 7);
    EXPECT_EQ(IMI::CategoryLayer(3), 6);
    EXPECT_EQ(IMI::CategoryLayer(4), std::nullopt);
}

class PictureTileLibrary : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        IMI::ResetTileLibrary();
    }
    void TearDown() override {
        IMI::ResetTileLibrary();
        ShellFixture::TearDown();
    }
    // Reference files below a data folder of the test's own, the content's resources behind it.
    std::string UseDataFolder() {
        const std::string data = engine::Application::persistentDataPath() + "/content";
        // The new folder must be set before ReferenceFolder is asked, so that the returned path
        // lies below it. Nothing is created here; WriteTile makes the directories it needs.
        engine::Application::ConfigurePaths(engine::Application::persistentDataPath(), data);
        return IMI::ReferenceFolder() + "/Sprites/";
    }
    static void WriteTile(const std::string& path, int side, int opaque, Color32 colour = {150, 120, 90, 255}) {
        fs::create_directories(fs::path(path).parent_path());
        auto t = engine::Texture2D::Create(side, side);
        std::vector<Color32> px(size_t(side * side), Color32{0, 0, 0, 0});
        // The opaque count may not exceed side × side, the size of the buffer.
        for (int i = 0; i < opaque; ++i) px[size_t(i)] = colour;
        t->SetPixels32(px);
        BoardPicture::WriteFile(path, engine::ImageConversion::EncodeToPNG(*t));
    }
    static std::map<std::string, TileSamplePtr> ByKey() {
        std::map<std::string, TileSamplePtr> out;
        // The category is part of the key, so tiles that share a name across categories stay
        // apart.
        for (const TileSamplePtr& t : IMI::GetTileLibrary()) out[std::to_string(t->Category) + "|" + t->Name] = t;
        return out;
    }
};

TEST_F(PictureTileLibrary, OurContentGivesFrontTilesAndTheTwoNamedTilesFromItsFiles) {
    const auto tiles = ByKey();
    ASSERT_TRUE(tiles.count("0|Stone"));
    EXPECT_EQ(tiles.at("0|Stone")->Layer, 7);
    ASSERT_TRUE(tiles.count("3|Grass"));
    ASSERT_TRUE(tiles.count("3|Pond"));
    EXPECT_EQ(tiles.at("3|Pond")->Layer, 6);
    EXPECT_TRUE(tiles.count("0|Dirt_Top")) << "an uncovered look takes its item's category";
    EXPECT_FALSE(tiles.count("0|Stone Wall")) << "other categories are not reference tiles";
    // The files the content tool wrote are the editor's sprites, pixel for pixel.
    const auto sprite = engine::Resources::Load<engine::Sprite>("Sprites/Tiles/Front/Brick");
    ASSERT_TRUE(sprite);
    // The region is passed as fractions of the texture, so the sprite's pixel rectangle is divided
    // by the texture's width and height.
    const auto fromSprite = IMI::RenderToPixels(*sprite->texture(), 32, 32,
                                                engine::Rect(sprite->rect().x / sprite->texture()->width(),
                                                             sprite->rect().y / sprite->texture()->height(),
                                                             32.0f / sprite->texture()->width(),
                                                             32.0f / sprite->texture()->height()));
    EXPECT_TRUE(std::equal(fromSprite.begin(), fromSprite.end(), tiles.at("0|Brick")->Pixels.begin()));
    // The tiles' own art is what the named cells need.
    EXPECT_EQ(IMI::ClassOf(CellOf(std::vector<Color32>(tiles.at("3|Grass")->Pixels.begin(), tiles.at("3|Grass")->Pixels.end()))),
              CellClass::Green);
    EXPECT_EQ(IMI::ClassOf(CellOf(std::vector<Color32>(tiles.at("3|Pond")->Pixels.begin(), tiles.at("3|Pond")->Pixels.end()))),
              CellClass::RegionCore);
}

TEST_F(PictureTileLibrary, AFileHidesItsSourcesResourcesAndFailedFilesFreeTheirNames) {
    const std::string folder = UseDataFolder();
    WriteTile(folder + "Tiles/Front/Only.png", 32, 1024);
    WriteTile(folder + "Tiles/Front/Few.png", 32, 47);
    WriteTile(folder + "Tiles/Front/Enough.png", 32, 48);
    // All 256 pixels are opaque, well above the 48 that suffice for Enough, so it is the side of
    // 16 that keeps this tile out.
    WriteTile(folder + "Tiles/Front/Small.png", 16, 256);
    // The file exists but cannot be decoded. Its folder thus yields no tile and the resources
    // still supply Grass, while the usable files in Front hide Stone.
    BoardPicture::WriteFile(folder + "Tiles/Detail/Grass.png", {'n', 'o', 't'});
    const auto tiles = ByKey();
    EXPECT_TRUE(tiles.count("0|Only"));
    EXPECT_TRUE(tiles.count("0|Enough"));
    EXPECT_FALSE(tiles.count("0|Few")) << "47 opaque pixels";
    EXPECT_FALSE(tiles.count("0|Small")) << "not 32 x 32";
    EXPECT_FALSE(tiles.count("0|Stone")) << "the source's resources are hidden by its files";
    EXPECT_TRUE(tiles.count("3|Grass")) << "an unreadable file leaves its source to the resources";
    EXPECT_EQ(&IMI::GetTileLibrary(), &IMI::GetTileLibrary()) << "kept for the run";
}

TEST_F(PictureTileLibrary, WithoutFilesTheResourcesSupplyTheSameTiles) {
    const auto fromFiles = ByKey();
    // The library must be dropped before the switch to the empty data folder, or the second ByKey
    // would return the tiles already loaded. The first map keeps its own tiles alive through
    // shared pointers. Equal sizes together with each key being found prove that both sets are the
    // same.
    IMI::ResetTileLibrary();
    UseDataFolder();
    const auto fromResources = ByKey();
    ASSERT_EQ(fromFiles.size(), fromResources.size());
    for (const auto& [key, tile] : fromFiles) {
        ASSERT_TRUE(fromResources.count(key)) << key;
        EXPECT_EQ(fromResources.at(key)->Pixels, tile->Pixels) << key;
    }
}

} // namespace
} // namespace mireholt
