// The whole program on the editor scene: tests/e2e/editor_tools.script selects, copies, pastes,
// undoes, mirrors and turns, draws a shape and hides layers; this reads the dumps it left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "editor/ScriptRunDir.h"
#include "editor/ShapeGeometry.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Cell = std::pair<int, int>;
using CellSet = std::multiset<Cell>;

// The script runs once for the suite and the tests only read its dumps, so their order does not
// matter. The dumps come from one session and build on each other: 6 painted pieces, 12 with the
// turned paste, 31 with the ellipse's 19.
class EditorToolsScriptTest : public testing::Test {
protected:
    static void SetUpTestSuite() { run_.Run("tools", "editor_tools.script"); }
    static void TearDownTestSuite() { run_.Remove(); }
    static json Dump(const std::string& name) { return run_.Dump(name); }
    // The placed pieces (children of the place tool's object), as cells of the first view.
    static CellSet Pieces(const std::string& dumpName, bool* anyShown = nullptr, bool* anyHidden = nullptr) {
        const json dump = Dump(dumpName);
        CellSet out;
        for (const json& scene : dump["scenes"])
            for (const json& root : scene["roots"]) {
                if (root["name"] != "PlacementController") continue;
                for (const json& piece : root["children"]) {
                    // EXPECT is needed here, because ASSERT returns without a value and cannot be
                    // used in a function that returns the cells.
                    EXPECT_EQ(piece["name"], "Dirt");
                    const json& r = piece.at("rect");
                    const float cx = r["x"].get<float>() + r["width"].get<float>() / 2;
                    const float cy = r["y"].get<float>() + r["height"].get<float>() / 2;
                    // Rects count from the top left, so y is turned round. Cell (0, 0) has its
                    // centre at pixel (625, 375), and a centre at (265, 315) gives (265 - 625) /
                    // 30 = -12 and (375 - 315) / 30 = 2. This holds only while the view has not
                    // moved.
                    out.emplace(static_cast<int>(std::lround((cx - 625.0f) / 30.0f)),
                                static_cast<int>(std::lround((375.0f - cy) / 30.0f)));
                    for (const json& c : piece["components"])
                        if (c["type"] == "SpriteRenderer") {
                            // The flags are set here but not cleared, so a caller that uses them
                            // again has to reset them first.
                            if (anyShown && c["enabled"].get<bool>()) *anyShown = true;
                            if (anyHidden && !c["enabled"].get<bool>()) *anyHidden = true;
                        }
                }
            }
        return out;
    }
    // Both corners belong to the block: Block(-12, 2, -10, 3) has 3 * 2 = 6 cells.
    static CellSet Block(int x0, int y0, int x1, int y1) {
        CellSet out;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) out.emplace(x, y);
        return out;
    }
    // The multiset keeps duplicates, so a second piece placed in an occupied cell shows up as a
    // difference and is not swallowed.
    static CellSet Join(CellSet a, const CellSet& b) {
        a.insert(b.begin(), b.end());
        return a;
    }

    static inline testsupport::ScriptRunDir run_;
};

TEST_F(EditorToolsScriptTest, TheScriptRunsToItsEnd) { EXPECT_EQ(run_.exitCode, 0); }

TEST_F(EditorToolsScriptTest, CopyPasteUndoAndATurnedPasteLandWhereThePreviewWas) {
    const CellSet block = Block(-12, 2, -10, 3);
    EXPECT_EQ(Pieces("painted"), block);
    EXPECT_EQ(Pieces("pasted"), Join(block, Block(-12, 6, -10, 7))) << "twelve pieces; the click did not paint";
    EXPECT_EQ(Pieces("undone"), block) << "one Ctrl+Z takes the whole paste back";
    EXPECT_EQ(Pieces("turned"), Join(block, Block(-12, -4, -11, -2))) << "mirrored and turned: two wide, three high";
}

TEST_F(EditorToolsScriptTest, TheFilledEllipseCoversExactlyItsNineteenCells) {
    const CellSet before = Pieces("turned");
    CellSet shape;
    // The expected cells come from the same geometry class the program has, so this comparison
    // checks the way from drag to board. The fixed count of 19 below is what notices a change in
    // the geometry itself.
    for (engine::Vector2 c : ShapeGeometry({0, 0}, {6, 4}).Shape(16, false))
        shape.emplace(static_cast<int>(c.x), static_cast<int>(c.y));
    ASSERT_EQ(shape.size(), 19u);
    EXPECT_EQ(Pieces("shaped"), Join(before, shape));
}

TEST_F(EditorToolsScriptTest, HidingALayerSwitchesOnlyItsPiecesRenderersOff) {
    bool shown = false, hidden = false;
    // 6 painted, 6 from the turned paste and 19 from the ellipse make 31. The paste that was
    // undone adds nothing.
    EXPECT_EQ(Pieces("backhidden", &shown, &hidden).size(), 31u);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(hidden) << "the Back layer holds none of the Dirt";
    shown = hidden = false;
    EXPECT_EQ(Pieces("fronthidden", &shown, &hidden).size(), 31u) << "hidden pieces stay on the board";
    EXPECT_FALSE(shown);
    EXPECT_TRUE(hidden);
}

TEST_F(EditorToolsScriptTest, APasteOverTheGroundStripPlacesNothing) {
    const json dump = Dump("refused");
    // The children are counted without turning their rects into cells, so the result does not
    // depend on where the view stands. The count stays 0, and the test fails, if the place tool's
    // object is not in the dump.
    size_t count = 0;
    for (const json& scene : dump["scenes"])
        for (const json& root : scene["roots"])
            if (root["name"] == "PlacementController") count = root["children"].size();
    EXPECT_EQ(count, 31u);
}

} // namespace
} // namespace mireholt
