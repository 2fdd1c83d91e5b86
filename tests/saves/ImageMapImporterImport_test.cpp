/*
 * Runs whole imports from a picture file to a SaveData and compares the outcome, the progress
 * texts and the number of frames. The fixture loads the tile library first, and the tests draw
 * those tiles onto a background page, write the result as a PNG and import it through ImportRun,
 * which is stepped frame by frame. Further tests cover refused files, an import without tiles or
 * without a completion callback, and the naming of save slots. The library is kept between calls,
 * so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "saves/BoardPictures.h"
#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"
#include "saves/SaveStorage.h"

namespace mireholt {
namespace {

using engine::Color32;
using IMI = ImageMapImporter;
namespace texts = picture_import;
namespace fs = std::filesystem;

// Pages count from 1 and tabs from 0, so page 1 belongs to tab 0. A texture that does not load
// gives an empty vector, which the layout test catches by asserting the size.
std::vector<Color32> PageBoard(int page) {
    const auto t = engine::Resources::Load<engine::Texture2D>("Textures/ImportReference/Background" + std::to_string(page));
    return t ? t->GetPixels32() : std::vector<Color32>{};
}

class PictureImport : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        IMI::ResetTileLibrary();
        // Holding the shared pointers keeps the tiles alive after a later ResetTileLibrary. The
        // map goes by name alone, so of two tiles with the same name the later one stays.
        for (const TileSamplePtr& t : IMI::GetTileLibrary()) tiles_[t->Name] = t;
    }
    void TearDown() override {
        IMI::ResetTileLibrary();
        ShellFixture::TearDown();
    }
    std::string PathOf(const std::string& name) const { return engine::Application::persistentDataPath() + "/" + name; }
    ImportRun Import(const std::string& path) {
        ImportRun run;
        run.Run(path, [this] { Step(1); });
        return run;
    }
    const TileSample& TileNamed(const std::string& name) {
        // The expectation puts the missing name into the output; at() then throws and ends the
        // test, so no reference to a missing tile is returned.
        EXPECT_TRUE(tiles_.count(name)) << name;
        return *tiles_.at(name);
    }
    std::map<std::string, TileSamplePtr> tiles_;
};

struct Piece {
    std::string name;
    int category, layer;
    float x, y;
    // Floats are compared exactly, which works because the expected positions are whole numbers.
    bool operator==(const Piece&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Piece& p) {
        return os << p.name << " " << p.category << "/" << p.layer << " at " << p.x << "," << p.y;
    }
};
// The saved order is kept, so comparing with an expected list also checks the order in which the
// pieces were placed.
std::vector<Piece> Pieces(const SaveData& d) {
    std::vector<Piece> out;
    for (const auto& p : *d.PlacedObjects) {
        EXPECT_EQ(p->SpriteId, p->Name);
        EXPECT_EQ(p->Z, 0.0f);
        out.push_back({p->Name, p->Category, p->Layer, p->X, p->Y});
    }
    return out;
}

TEST_F(PictureImport, ABoardPictureBecomesItsLayoutFrameByFrame) {
    const std::vector<Color32> board = PageBoard(1);
    ASSERT_EQ(board.size(), 80u * 57u);
    BoardPicture picture(board);
    // Authored tiles, a green cell, a water blob of 4 × 3 cells.
    picture.Draw(0, 0, TileNamed("Stone"));
    picture.Draw(79, 0, TileNamed("Brick"));
    picture.Draw(5, 10, TileNamed("Plank"));
    picture.Draw(6, 10, TileNamed("Ice"));
    picture.Draw(40, 56, TileNamed("Lava"));
    picture.Draw(20, 30, TileNamed("Grass"));
    // Twelve connected cells are well above the six that a water region needs before it is named.
    for (int r = 40; r < 43; ++r)
        for (int c = 60; c < 64; ++c) picture.Draw(c, r, TileNamed("Pond"));
    const std::string path = PathOf("board.png");
    picture.WritePng(path);

    const ImportRun run = Import(path);
    ASSERT_TRUE(run.result);
    ASSERT_TRUE(run.result->Success) << run.result->Message;
    EXPECT_EQ(run.reports, 1);
    // Listed row by row from the top and left to right, which is why Lava in row 56 is added after
    // the Pond cells. Plank in column 5, row 10 lands at 5 - 39 = -34 and 30 - 10 = 20.
    std::vector<Piece> expected = {{"Stone", 0, 7, -39, 30}, {"Brick", 0, 7, 40, 30}, {"Plank", 0, 7, -34, 20},
                                   {"Ice", 0, 7, -33, 20},   {"Grass", 3, 6, -19, 0}};
    for (int r = 40; r < 43; ++r)
        for (int c = 60; c < 64; ++c) expected.push_back({"Pond", 3, 6, float(c - 39), float(30 - r)});
    expected.push_back({"Lava", 0, 7, 1, -26});
    const SaveData& d = *run.result->Data;
    EXPECT_EQ(Pieces(d), expected);
    EXPECT_EQ(run.result->PlacedCount, int(expected.size()));
    // Cells that stay empty count as failed: 18 pieces leave 4560 - 18 = 4542.
    EXPECT_EQ(run.result->FailedCount, IMI::CellCount - int(expected.size()));
    EXPECT_EQ(run.result->BackgroundTab, 0);
    EXPECT_EQ(d.BackgroundTab, 0);
    EXPECT_TRUE(d.CustomImages && d.CustomImages->empty());
    EXPECT_TRUE(d.HotbarEntries && d.HotbarEntries->empty());
    EXPECT_FALSE(d.Thumbnail);

    // The steps as sent, the placement rows from 0 to 98 %.
    ASSERT_EQ(run.progress.size(), 5u + 57u);
    EXPECT_EQ(run.progress[0], texts::kReading);
    EXPECT_EQ(run.progress[4], texts::kCellsRead);
    EXPECT_EQ(run.progress[5], "Placing items: 0%");
    EXPECT_EQ(run.progress.back(), "Placing items: 98%");
    // The read as the routine starts; then frames for the decode (6 bands of 320 rows, the last
    // with the size check), the bands, the library with rows 0-7, six of 8 rows, row 56; the tab,
    // the names and rows 0-1; 27 of 2 rows; row 56.
    EXPECT_EQ(run.frames, 6 + 1 + 1 + 6 + 1 + 1 + 27 + 1);
}

TEST_F(PictureImport, TheBackgroundPageIsFoundAndSavedWithTheLayout) {
    for (int page : {1, 2}) {
        BoardPicture picture(PageBoard(page));
        picture.Draw(10, 10, TileNamed("Stone"));
        const std::string path = PathOf("page.png");
        picture.WritePng(path);
        const ImportRun run = Import(path);
        ASSERT_TRUE(run.result && run.result->Success);
        EXPECT_EQ(run.result->BackgroundTab, page - 1);
        EXPECT_EQ(run.result->Data->BackgroundTab, page - 1);
        EXPECT_EQ(run.result->PlacedCount, 1) << "the board's own cells stay empty on page " << page;
    }
}

TEST_F(PictureImport, EveryFailureIsReportedAsAResult) {
    const std::string big = PathOf("big.png"), limit = PathOf("limit.png"), empty = PathOf("empty.png"),
                      text = PathOf("text.png"), shortPicture = PathOf("short.png"), bands = PathOf("bands.png");
    BoardPicture::WriteFile(text, {'h', 'e', 'l', 'l', 'o'});
    BoardPicture::WriteFile(empty, {});
    // The comma operator writes the file first, because truncate cannot create one; truncate then
    // extends it with zeros, without a 32 MiB buffer in the test. The file of exactly the limit
    // passes the size check, which shows in its message about the content instead of the size.
    ASSERT_EQ(::truncate((BoardPicture::WriteFile(big, {0}), big.c_str()), IMI::MaxFileBytes + 1), 0);
    ASSERT_EQ(::truncate((BoardPicture::WriteFile(limit, {0}), limit.c_str()), IMI::MaxFileBytes), 0);
    {
        // One pixel row short of 1920 but otherwise a proper PNG, so the size is the reason for
        // the refusal.
        auto t = engine::Texture2D::Create(2560, 1919);
        BoardPicture::WriteFile(shortPicture, engine::ImageConversion::EncodeToPNG(*t));
    }
    BoardPicture wrongBands(Color32{44, 52, 70, 255});
    wrongBands.SetBand(2, {0, 0, 255, 255});
    wrongBands.WritePng(bands);

    struct Case {
        const char* what;
        std::string path;
        std::string_view message;
    } cases[] = {
        {"no path", "", texts::kNoFile},
        {"no file", PathOf("missing.png"), texts::kNoFile},
        {"a folder", engine::Application::persistentDataPath(), texts::kNoFile},
        {"one byte over 32 MiB", big, texts::kFileTooLarge},
        {"exactly 32 MiB is read", limit, texts::kNotAPicture},
        {"empty", empty, texts::kNotAPicture},
        {"not a picture", text, texts::kNotAPicture},
        {"2560 x 1919", shortPicture, texts::kWrongSize},
        {"wrong bands", bands, texts::kNotABoard},
    };
    for (const Case& c : cases) {
        const ImportRun run = Import(c.path);
        ASSERT_TRUE(run.result) << c.what << ": no report after " << run.frames << " frames";
        EXPECT_FALSE(run.result->Success) << c.what;
        EXPECT_FALSE(run.result->Data) << c.what;
        EXPECT_EQ(run.result->Message, c.message) << c.what;
        EXPECT_EQ(run.reports, 1) << c.what;
    }
}

TEST_F(PictureImport, WithoutReferenceTilesTheImportSaysSo) {
    // The picture has to be written first, since PageBoard needs the resource index that LoadIndex
    // replaces below. The reset drops the library built in SetUp, which would otherwise still
    // supply tiles.
    BoardPicture(PageBoard(1)).WritePng(PathOf("board.png"));
    IMI::ResetTileLibrary();
    engine::Application::ConfigurePaths(engine::Application::persistentDataPath(), PathOf("no-content"));
    engine::Resources::LoadIndex(PathOf("no-content"));
    const ImportRun run = Import(PathOf("board.png"));
    ASSERT_TRUE(run.result);
    EXPECT_EQ(run.result->Message, texts::kNoTiles);
}

// PNG bytes with the IHDR's size replaced, the rest (and its now wrong CRC) kept.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // A PNG begins with 8 signature bytes, then the length and type of IHDR with 4 bytes each. The
    // width therefore starts at 16 and the height at 20, most significant byte first: 2560 becomes
    // 0, 0, 10, 0. The input needs at least 24 bytes.
    for (int i = 0; i < 4; ++i) {
        png[size_t(16 + i)] = uint8_t(w >> (24 - 8 * i));
        png[size_t(20 + i)] = uint8_t(h >> (24 - 8 * i));
    }
    return png;
}

// The messages tell the stages apart: sides of 2^30 are refused for their size, while a header
// with the right size but missing or too little data fails as a picture. The 33 bytes of "only a
// header" are the signature and the 25 bytes of the IHDR chunk.
TEST_F(PictureImport, HostilePicturesAreRefusedBeforeTheyCostMemory) {
    const std::vector<uint8_t> board = BoardPicture(PageBoard(1)).Png();
    auto small = engine::Texture2D::Create(64, 48);
    const std::vector<uint8_t> tiny = engine::ImageConversion::EncodeToPNG(*small);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string_view message;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(board.begin(), board.begin() + std::ptrdiff_t(board.size() / 2)), texts::kNotAPicture},
        {"a small picture whose header claims the board's size", WithDeclaredSize(tiny, 2560, 1920), texts::kNotAPicture},
        {"0 x 0", WithDeclaredSize(tiny, 0, 0), texts::kNotAPicture},
        {"huge", WithDeclaredSize(tiny, 1u << 30, 1u << 30), texts::kWrongSize},
        {"only a header", std::vector<uint8_t>(board.begin(), board.begin() + 33), texts::kNotAPicture},
        {"a JPEG cut short", [] {
             auto t = engine::Texture2D::Create(2560, 1920);
             std::vector<uint8_t> j = engine::ImageConversion::EncodeToJPG(*t);
             // The texture has the size of a board picture, so the missing half is what makes the
             // import refuse it.
             j.resize(j.size() / 2);
             return j;
         }(), texts::kNotAPicture},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf("hostile.png");
        BoardPicture::WriteFile(path, c.bytes);
        const ImportRun run = Import(path);
        ASSERT_TRUE(run.result) << c.what;
        EXPECT_EQ(run.result->Message, c.message) << c.what;
        // A complete import takes 44 frames. Seven cover the six decode bands and the band check,
        // so these pictures end before the tile library is loaded.
        EXPECT_LE(run.frames, 7) << c.what << ": refused by the read or the decode";
    }
}

TEST_F(PictureImport, WithoutACompletionCallbackTheImportStillRunsToItsEnd) {
    BoardPicture(PageBoard(1)).WritePng(PathOf("board.png"));
    std::vector<std::string> progress;
    auto* host = engine::GameObject::New("ImportHost")->AddComponent<CoroutineHost>();
    const engine::Coroutine c = host->StartCoroutine(
        IMI::ImportFile(PathOf("board.png"), [&](const std::string& t) { progress.push_back(t); }, nullptr));
    // The bound makes a stuck coroutine fail the next check instead of hanging the test, and 60
    // leaves room above the 44 frames of a complete import.
    for (int i = 0; i < 60 && c.isRunning(); ++i) Step(1);
    EXPECT_FALSE(c.isRunning());
    EXPECT_EQ(progress.back(), "Placing items: 98%");
}

TEST_F(PictureImport, ANewSlotNeverReplacesAnExistingOne) {
    SaveData first;
    const std::string a = IMI::SaveAsNewSlot(first);
    EXPECT_EQ(a, texts::kPictureSlotName);
    SaveData second;
    second.BackgroundTab = 1;
    const std::string b = IMI::SaveAsNewSlot(second);
    EXPECT_EQ(b, std::string(texts::kPictureSlotName) + " 2");
    std::shared_ptr<SaveData> loaded;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad(a, loaded, moved));
    // The second save had tab 1, so reading 0 here shows that the first slot kept its own content.
    EXPECT_EQ(loaded->BackgroundTab, 0);
}

} // namespace
} // namespace mireholt
