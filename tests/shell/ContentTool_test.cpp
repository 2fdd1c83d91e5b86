// The content tool, run as the build runs it, on small source folders of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/ContentIndex.h"
#include "engine/math/Color32.h"
#include "engine/render/ImageConversion.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;

// A test writes source files with Source, runs the tool as a separate process with Run, then
// checks the exit code, output_ and the files under the output folder. Source takes paths relative
// to src, while Read takes them relative to dir_, so a result is read as "out/index.json".
class ContentToolTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six trailing X characters in place, so the pattern has to be a
        // writable string and holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "mireholt-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Creating src up front gives the tool a source folder to open even before a test has
        // written anything.
        fs::create_directories(dir_ / "src" / "sprites");
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec instead of throwing, so
        // clean-up trouble cannot fail a test that has passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Source(const std::string& relative, const std::string& text) {
        // Nested paths such as "tables/t.tsv" need their folder first, because ofstream does not
        // create folders. Writing the same path again replaces its text.
        fs::create_directories((dir_ / "src" / relative).parent_path());
        std::ofstream(dir_ / "src" / relative, std::ios::binary) << text;
    }
    // Runs the tool into out/; its exit code, with what it printed in output_.
    int Run(const std::string& out = "out") {
        const std::string tool = std::string(MIREHOLT_BINARY_DIR) + "/tools/mireholt_content_tool";
        // The log lies beside src and the output folder, so it is neither read as content nor
        // counted as a result. Each run overwrites it, leaving output_ with the latest run alone.
        const std::string log = (dir_ / "log.txt").string();
        // The single quotes keep a path with spaces as one shell word. The 2>&1 has to follow the
        // redirection to the log, or error messages would go to the old standard output and be
        // absent from output_.
        const std::string command = "'" + tool + "' --source '" + (dir_ / "src").string() + "' --out '" +
                                    (dir_ / out).string() + "' > '" + log + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(log);
        output_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // system returns a wait status, not an exit code: on Linux, exit code 1 arrives as 256 and
        // WEXITSTATUS turns it back into 1. A run that did not exit normally gives -1, which no
        // expected code matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string, so comparing two results proves
    // something only once they are known not to be empty.
    std::string Read(const std::string& relative) const {
        std::ifstream in(dir_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    std::string output_;
};

// The two keys differ in case alone and come from separate files. Besides exit code 1, both places
// have to be named and no index may be left for a later step to pick up.
TEST_F(ContentToolTest, KeysCollidingIgnoringCaseFailTheBuildAndNameBothPlaces) {
    Source("sprites/a.sprites", "Sprites/Items/Front_Stone block #808080\n");
    Source("sprites/b.sprites", "sprites/items/FRONT_STONE disc #FF0000\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(output_.find("collides"), std::string::npos) << output_;
    EXPECT_NE(output_.find("sprites/a.sprites:1"), std::string::npos) << output_;
    EXPECT_NE(output_.find("sprites/b.sprites:1"), std::string::npos) << output_;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "index.json"));
}

TEST_F(ContentToolTest, ACollisionAcrossKindsAndASequenceFrameCollideToo) {
    // frames=2 makes the keys "Sequences/Water 0" and "Sequences/Water 1". The quoted text key
    // below matches the second one when case is ignored, although it names a text and not a
    // sprite.
    Source("sprites/a.sprites", "Sequences/Water wave #3A7BD5 frames=2\n");
    Source("text/t.txt", "x");
    Source("texts.list", "\"sequences/water 1\" t.txt\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(output_.find("texts.list:1"), std::string::npos) << output_;
}

TEST_F(ContentToolTest, ANonAsciiKeyFailsTheBuild) {
    // The bytes C3 BC are one letter in UTF-8. The hex escape ends before the n, since n is not a
    // hex digit.
    Source("sprites/a.sprites", "Sprites/Items/Gr\xC3\xBCn block #808080\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(output_.find("not ASCII"), std::string::npos) << output_;
}

TEST_F(ContentToolTest, BadLinesAreReportedWithTheirPlace) {
    Source("sprites/a.sprites", "# comment\nSprites/A blob #808080\nSprites/B block red\nSprites/C block #808080 size=3\n");
    Source("tables.list", "Tables/T missing.tsv\n");
    Source("materials.list", "Materials/A #808080\nMaterials/B grey\nMaterials/C\nmaterials/a #000000\n");
    EXPECT_EQ(Run(), 1);
    for (const char* place : {"a.sprites:2", "a.sprites:3", "a.sprites:4", "tables.list:1", "materials.list:2",
                              "materials.list:3", "materials.list:4"})
        EXPECT_NE(output_.find(place), std::string::npos) << place << " in\n" << output_;
}

// Six hex digits give an opaque colour, so #8A949E ends with alpha FF. With eight digits the last
// pair is the alpha, so #FFFFFF80 gives 80. Entries keep the order of the list, which is why they
// can be checked by index.
TEST_F(ContentToolTest, MaterialsGoIntoTheIndexWithTheirColour) {
    Source("materials.list", "# flat colours\nMaterials/Iron #8A949E\nMaterials/Glass #FFFFFF80\n");
    ASSERT_EQ(Run(), 0) << output_;
    engine::ContentIndex index;
    std::vector<std::string> problems;
    ASSERT_TRUE(engine::ContentIndex::FromJson(Read("out/index.json"), index, problems));
    ASSERT_EQ(index.entries.size(), 4u) << "the two materials and the importer's two background boards";
    EXPECT_EQ(index.entries[0].kind, engine::AssetKind::Material);
    EXPECT_EQ(engine::Color32(index.entries[0].color), engine::Color32(0x8A, 0x94, 0x9E, 0xFF));
    EXPECT_EQ(engine::Color32(index.entries[1].color).a, 0x80);
}

TEST_F(ContentToolTest, AGoodSourceBuildsTheSameBytesEveryTime) {
    Source("sprites/a.sprites", "sheet Textures/A\nSprites/A block #808080\nSequences/S spark #FFE066 frames=3\n");
    Source("tables/t.tsv", "id\tname\n1\tone\n");
    Source("tables.list", "Tables/T t.tsv\n");
    ASSERT_EQ(Run("one"), 0) << output_;
    ASSERT_EQ(Run("two"), 0) << output_;
    for (const char* file : {"index.json", "sprites/a.png", "tables/t.bytes"}) {
        // Two missing files would compare as equal, so the first build's file must have content
        // before the bytes are compared.
        EXPECT_FALSE(Read(std::string("one/") + file).empty()) << file;
        EXPECT_EQ(Read(std::string("one/") + file), Read(std::string("two/") + file)) << file;
    }
    engine::ContentIndex index;
    std::vector<std::string> problems;
    ASSERT_TRUE(engine::ContentIndex::FromJson(Read("one/index.json"), index, problems));
    std::vector<std::string> keys;
    for (const auto& e : index.entries) keys.push_back(e.key);
    // The picture importer's background boards come with every content folder.
    EXPECT_EQ(keys, (std::vector<std::string>{"Textures/A", "Sprites/A", "Sequences/S 0", "Sequences/S 1",
                                              "Sequences/S 2", "Tables/T", "Textures/ImportReference/Background1",
                                              "Textures/ImportReference/Background2"}));
}

TEST_F(ContentToolTest, ItemSpritesOfTheImportersFoldersAreAlsoWrittenAsTileFiles) {
    Source("sprites/a.sprites",
           "Sprites/Tiles/Front/Stone block #808080\n\"Sprites/Tiles/Detail/Gold Leaf\" disc #E0C040\n"
           "Sprites/Tiles/Back/Wall block #404040\nSprites/Uncovered/Stone_Top checker #60A040\n");
    ASSERT_EQ(Run(), 0) << output_;
    // The tile files keep the key's folders below the leading "Sprites/", so
    // "Sprites/Tiles/Front/Stone" ends up as Tiles/Front/Stone.png here.
    const fs::path tiles = dir_ / "out" / "ImportReference" / "Sprites";
    EXPECT_TRUE(fs::exists(tiles / "Tiles" / "Front" / "Stone.png"));
    EXPECT_TRUE(fs::exists(tiles / "Tiles" / "Detail" / "Gold Leaf.png"));
    EXPECT_TRUE(fs::exists(tiles / "Uncovered" / "Stone_Top.png"));
    EXPECT_FALSE(fs::exists(tiles / "Tiles" / "Back")) << "not a folder the importer reads";
    engine::DecodedImage picture;
    std::string error;
    const std::string png = Read("out/ImportReference/Sprites/Tiles/Front/Stone.png");
    // Decoding the file shows that it holds a real picture of 32 by 32 pixels, which its mere
    // existence would not.
    ASSERT_TRUE(engine::ImageConversion::DecodeImage(std::vector<uint8_t>(png.begin(), png.end()), {}, picture, error));
    EXPECT_EQ(picture.width, 32);
    EXPECT_EQ(picture.height, 32);
    EXPECT_TRUE(fs::exists(dir_ / "out" / "ImportReference" / "Backgrounds" / "Background2.png"));
}

TEST_F(ContentToolTest, ARebuildDropsFilesOfContentThatWasRemoved) {
    Source("sprites/old.sprites", "Sprites/Old block #808080\n");
    ASSERT_EQ(Run(), 0) << output_;
    // Without this check, the later test for the missing old.png would also pass if the file had
    // never been written. Both runs use the same output folder.
    ASSERT_TRUE(fs::exists(dir_ / "out" / "sprites" / "old.png"));
    fs::remove(dir_ / "src" / "sprites" / "old.sprites");
    Source("sprites/new.sprites", "Sprites/New block #808080\n");
    ASSERT_EQ(Run(), 0) << output_;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "sprites" / "old.png"));
    EXPECT_TRUE(fs::exists(dir_ / "out" / "sprites" / "new.png"));
}

} // namespace
} // namespace mireholt
