// The whole program on the editor scene: tests/e2e/editor_paint.script paints, undoes, redoes,
// zooms and pans, dumping the scene and taking shots on the way; this reads what it left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/ScriptRunDir.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A rectangle in screen pixels with y growing downward, so bottom() is the larger value.
struct ScreenRect {
    float x = 0, top = 0, width = 0, height = 0;
    float centreX() const { return x + width / 2; }
    float centreY() const { return top + height / 2; }
    float bottom() const { return top + height; }
};

// The program runs once for the whole suite, and the tests only read the dumps and shots it left.
// They can therefore run in any order, and the files are removed after the last one.
class EditorPaintScriptTest : public testing::Test {
protected:
    static void SetUpTestSuite() { run_.Run("paint", "editor_paint.script"); }
    static void TearDownTestSuite() { run_.Remove(); }
    static json Dump(const std::string& name) { return run_.Dump(name); }
    // The result points into the dump passed in, so the caller must keep that dump alive while
    // using it. It is null when no scene has a root of that name.
    static const json* Root(const json& dump, const std::string& name) {
        for (const json& scene : dump["scenes"])
            for (const json& root : scene["roots"])
                if (root["name"] == name) return &root;
        return nullptr;
    }
    static ScreenRect RectOf(const json& object) {
        const json& r = object.at("rect");
        return {r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(), r["height"].get<float>()};
    }
    // The placed pieces: the children of the place tool's object.
    static std::vector<ScreenRect> Pieces(const std::string& dumpName) {
        // Kept in a local because the tool pointer refers into it; the rectangles returned are
        // copies and outlive it.
        const json dump = Dump(dumpName);
        const json* tool = Root(dump, "PlacementController");
        EXPECT_NE(tool, nullptr);
        std::vector<ScreenRect> out;
        // A failed EXPECT does not end the function, so null has to be handled here before the
        // children are read.
        if (!tool) return out;
        for (const json& child : (*tool)["children"]) {
            EXPECT_EQ(child["name"], "Dirt");
            out.push_back(RectOf(child));
        }
        return out;
    }
    static ScreenRect Board(const std::string& dumpName) {
        const json dump = Dump(dumpName);
        const json* root = Root(dump, "SecondaryMapRoot");
        const json* bg = nullptr;
        if (root)
            for (const json& child : (*root)["children"])
                if (child["name"] == "Background") bg = &child;
        EXPECT_NE(bg, nullptr);
        // An empty rectangle lets the calling test go on to fail its own checks instead of
        // crashing.
        return bg ? RectOf(*bg) : ScreenRect();
    }
    // A pixel of a shot, x and y from the top left as the script counts them.
    static engine::Color32 Pixel(const std::string& shot, int x, int y) {
        std::vector<uint8_t> bytes;
        std::string error;
        // Reads at most 16 MiB. The file is read and decoded again for each pixel asked for.
        EXPECT_TRUE(engine::AtomicFile::ReadAll((run_.dir / shot).string(), bytes, 1 << 24, &error)) << error;
        // The size is only a placeholder; loading the picture gives the texture its real
        // dimensions.
        auto tex = engine::Texture2D::Create(1, 1);
        EXPECT_TRUE(engine::ImageConversion::LoadImage(*tex, bytes));
        // Texture rows count from the bottom, so row 364 of a 720 pixel shot is texture row 355.
        return tex->GetPixel32(x, tex->height() - 1 - y);
    }

    // Shared by the static helpers and all tests of the suite, so the run must be finished before
    // any of them is called.
    static inline testsupport::ScriptRunDir run_;
};

TEST_F(EditorPaintScriptTest, TheScriptRunsToItsEnd) { EXPECT_EQ(run_.exitCode, 0); }

TEST_F(EditorPaintScriptTest, ADragAcrossFiveCellsIsFivePiecesThatOneUndoTakesBackAndRedoReturns) {
    EXPECT_TRUE(Pieces("start").empty());
    const std::vector<ScreenRect> painted = Pieces("painted");
    ASSERT_EQ(painted.size(), 5u);
    for (size_t i = 0; i < painted.size(); ++i) {
        // At size 12 a cell is 720 / 24 = 30 pixels. The view is centred on (0.5, 0.5), so the
        // centre of cell (0, 0) lies 15 pixels left of and below the middle, at (625, 375).
        EXPECT_NEAR(painted[i].centreX(), 625.0f + 30.0f * static_cast<float>(i), 1.0f) << i;
        EXPECT_NEAR(painted[i].centreY(), 375.0f, 1.0f) << i;
        EXPECT_NEAR(painted[i].width, 30.0f, 0.5f);
    }
    EXPECT_TRUE(Pieces("undone").empty()) << "one Ctrl+Z: the drag was one step";
    const std::vector<ScreenRect> redone = Pieces("redone");
    ASSERT_EQ(redone.size(), 5u);
    // Redo must bring the pieces back in the same places and the same order.
    for (size_t i = 0; i < redone.size(); ++i) EXPECT_NEAR(redone[i].centreX(), painted[i].centreX(), 0.5f);
}

TEST_F(EditorPaintScriptTest, TheWheelZoomsAndAMiddleDragPansWithinTheLimits) {
    const ScreenRect first = Board("redone");
    EXPECT_NEAR(first.width, 80 * 30.0f, 1.0f) << "size 12: 30 pixels a cell";
    const ScreenRect zoomed = Board("zoomed");
    // At size 10 a cell is 720 / 20 = 36 pixels, so the board is 2880 wide.
    EXPECT_NEAR(zoomed.width, 80 * 36.0f, 1.0f) << "one Ctrl-wheel notch: size 10";
    const ScreenRect panned = Board("panned");
    EXPECT_NEAR(panned.x, 0.0f, 0.5f) << "the pan stops with the board's left edge on the view's";
    // The board has to reach from the view's top down to at least the 32 pixel bar, leaving no gap
    // at either end.
    EXPECT_LE(panned.top, 0.0f);
    EXPECT_GE(panned.bottom(), 720.0f - 32.0f);
    EXPECT_EQ(Pieces("panned").size(), 5u) << "a pan places nothing, and its release picks nothing";

    // The board's 60 rows fill the 688 pixels above the bar, about 11.5 pixels a cell.
    const ScreenRect whole = Board("whole");
    EXPECT_NEAR(whole.centreX(), 640.0f, 1.0f) << "zoomed out: the home column";
    EXPECT_NEAR(whole.top, 0.0f, 1.0f);
    EXPECT_NEAR(whole.bottom(), 720.0f - 32.0f, 1.0f) << "the board rests on the bottom bar";
}

TEST_F(EditorPaintScriptTest, TheShotsShowThePiecesOverTheBoardAndTheGroundStrip) {
    // Dirt with nothing above shows its grassy top (cell (2, 0) spans rows 360 to 390).
    const engine::Color32 piece = Pixel("before.png", 685, 364);
    EXPECT_GT(piece.g, piece.r);
    EXPECT_GT(piece.g, piece.b);
    const engine::Color32 board = Pixel("before.png", 685, 200);
    EXPECT_LT(board.g, 80);
    EXPECT_GT(board.b, board.r);

    // The whole board: the ground rows -29, -28 and -27 above the bar, in their colours.
    const float cell = 688.0f / 60.0f;
    struct Row {
        int y;
        engine::Color32 colour;
    };
    for (const Row& row : {Row{-29, {191, 66, 1, 255}}, Row{-28, {121, 69, 52, 255}}, Row{-27, {70, 57, 52, 255}}}) {
        // The board's lower edge, y = -29.5, is at pixel 688, and each row is sampled at its
        // middle. Row -29 is half a cell up, at 688 - 5.7, so 682; rows -28 and -27 give 671 and
        // 659.
        const int py = static_cast<int>(std::lround(688.0f - (static_cast<float>(row.y) + 29.5f) * cell));
        const engine::Color32 c = Pixel("after.png", 400, py);
        // A margin of 12 out of 255 allows for small differences in drawing yet still tells the
        // three rows apart.
        EXPECT_NEAR(c.r, row.colour.r, 12) << row.y;
        EXPECT_NEAR(c.g, row.colour.g, 12) << row.y;
        EXPECT_NEAR(c.b, row.colour.b, 12) << row.y;
    }
    // Column 2 is 1.5 cells right of the view's middle: 640 + 17.2 gives 657.
    const engine::Color32 small = Pixel("after.png", 657, 345);  // the grass at the top of row 0 (344 to 355)
    EXPECT_GT(small.g, small.r) << "the pieces show at the whole-board view too";
}

} // namespace
} // namespace mireholt
