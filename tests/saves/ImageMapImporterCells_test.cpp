/*
 * Checks the importer's analysis of board cells on made-up colours. The board is 80 by 57 cells of
 * 32 by 32 pixels, and the tests follow the analysis upwards: colour helpers, the bands, sampling
 * a cell, its class and darkness, the naming of regions, and the choice of a background tab.
 * Striped fills a CellSample through the importer's own helpers, whereas Mean sets a few fields
 * directly, so that the background tests control exactly the values they vary.
 */
#include <gtest/gtest.h>

#include <vector>

#include "saves/ImageMapImporter.h"
#include "saves/PictureImportTexts.h"
#include "saves/BoardPictures.h"

namespace mireholt {
namespace {

using engine::Color32;
using IMI = ImageMapImporter;

// A cell whose rows alternate between two colours (a flat one when they are the same).
CellSample Striped(Color32 even, Color32 odd) {
    CellSample s;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) s.Pixels[size_t(y * 32 + x)] = y % 2 ? odd : even;
    // The derived fields have to follow the pixel loop, and ColorKey has to follow MeanColor.
    // Whoever changes Pixels afterwards must renew the fields that should change with them.
    s.Blocks = IMI::BuildBlockGrid(s.Pixels, false);
    s.MeanColor = IMI::MeanColor(s.Pixels);
    s.ColorKey = IMI::ColorKey(s.MeanColor);
    s.BrightCount = IMI::CountBrightPixels(s.Pixels);
    s.RowVariation = IMI::RowVariation(s.Pixels);
    return s;
}
CellSample Flat(Color32 c) { return Striped(c, c); }
// Mean (r, g, b) with a row variation of `v`: rows alternate ±v in every channel.
CellSample Rippled(int r, int g, int b, int v) {
    // The cast wraps outside 0 to 255, so r, g and b must each leave room for v on both sides. The
    // 16 even and 16 odd rows balance: 90 with 6 gives rows of 84 and 96 and a mean of 90.
    auto c = [](int x) { return uint8_t(x); };
    return Striped({c(r - v), c(g - v), c(b - v), 255}, {c(r + v), c(g + v), c(b + v), 255});
}

TEST(PictureColours, HelpersFollowTheirIntegerAndFloatRules) {
    // The distance is the mean of the absolute channel differences: (3 + 6 + 0) / 3 = 3.
    EXPECT_FLOAT_EQ(IMI::ColorDistance({10, 20, 30, 0}, {13, 14, 30, 255}), 3.0f) << "alpha ignored";
    const std::vector<Color32> px = {{1, 2, 3, 255}, {2, 2, 4, 0}};
    EXPECT_EQ(IMI::MeanColor(px), (Color32{1, 2, 3, 255})) << "fractions dropped";
    // The key joins the upper four bits of each channel: AB, CD and EF leave A, C and E.
    EXPECT_EQ(IMI::ColorKey({0xAB, 0xCD, 0xEF, 0}), 0xACE);
    const std::vector<Color32> bright = {{181, 181, 181, 255}, {180, 255, 255, 255}, {255, 255, 255, 0}};
    // A bright pixel needs red, green and blue above 180. The red of 180 rules out the second
    // pixel, while the third counts in spite of its alpha of 0.
    EXPECT_EQ(IMI::CountBrightPixels(bright), 2);
    EXPECT_FLOAT_EQ(Flat({90, 90, 90, 255}).RowVariation, 0.0f);
    EXPECT_FLOAT_EQ(Rippled(90, 90, 90, 6).RowVariation, 6.0f);

    // Opaque-only blocks count pixels above alpha 20; an empty block weighs nothing.
    CellSample s = Flat({100, 0, 0, 21});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) s.Pixels[size_t(y * 32 + x)] = {0, 0, 0, 20};
    s.Pixels[size_t(8 * 32 + 8 * 3)] = {50, 60, 70, 10};  // block row 1, column 3
    // The grid has 4 by 4 blocks of 8 by 8 pixels, so row 1, column 3 is index 7. Its one faint
    // pixel lowers the weight to 63 and stays out of the mean, which keeps R at exactly 100.
    const BlockGrid opaque = IMI::BuildBlockGrid(s.Pixels, true);
    EXPECT_EQ(opaque[0].Weight, 0);
    EXPECT_EQ(opaque[7].Weight, 63);
    EXPECT_FLOAT_EQ(opaque[7].R, 100.0f);
    EXPECT_EQ(IMI::BuildBlockGrid(s.Pixels, false)[0].Weight, 64);
}

TEST(PictureBoard, BandsPassWithinTenOfTheirColoursEachOnItsOwn) {
    struct Case {
        const char* what;
        int entry;
        Color32 colour;
        bool pass;
    } cases[] = {
        {"exact", 0, IMI::BandColors[0], true},
        {"distance exactly 10", 1, {131, 79, 62, 255}, true},
        {"distance 10.33", 2, {201, 76, 12, 255}, false},
        {"the band under the board off", 0, {101, 57, 52, 255}, false},
    };
    for (const Case& c : cases) {
        // A fresh picture for each case leaves the other bands untouched, so the result depends on
        // the changed band alone. Channel differences adding up to 30 give the distance 10, which
        // still passes; 31 give 10.33.
        BoardPicture p(Color32{0, 0, 0, 255});
        p.SetBand(c.entry, c.colour);
        EXPECT_EQ(IMI::ValidateBands(p.pixels()), c.pass) << c.what;
    }
    // Whatever the board shows: a white board with the bands passes.
    EXPECT_TRUE(IMI::ValidateBands(BoardPicture(Color32{255, 255, 255, 255}).pixels()));
    EXPECT_FALSE(IMI::ValidateBands(std::vector<Color32>(100)));
}

TEST(PictureBoard, CellsAreSampledFromTheTopAndPlacedOnTheBoard) {
    BoardPicture p(Color32{0, 0, 0, 255});
    p.Fill(79, 0, {200, 10, 10, 255});
    p.Fill(0, 56, {10, 200, 10, 255});
    EXPECT_EQ(IMI::SampleCell(p.pixels(), 79, 0).MeanColor, (Color32{200, 10, 10, 255}));
    EXPECT_EQ(IMI::SampleCell(p.pixels(), 0, 56).MeanColor, (Color32{10, 200, 10, 255}));
    // Pixel rows of cell row 0 start at 32 × 59 from the bottom.
    EXPECT_EQ(p.pixels()[size_t(32 * 59) * 2560 + 79 * 32], (Color32{200, 10, 10, 255}));
    EXPECT_EQ(IMI::CellToWorld(0, 0), (engine::Vector2{-39, 30}));
    // World x is column - 39 and y is 30 - row, so y falls while the row number grows.
    EXPECT_EQ(IMI::CellToWorld(79, 56), (engine::Vector2{40, -26}));
    EXPECT_EQ(IMI::CellIndex(3, 2), 163);
}

// Class and darkness are separate answers: a water core is a RegionCore and dark, the plain board
// is dark without a class. Several cases differ from a neighbour in one property to show a single
// limit; blue 85, for instance, leaves g - b at 45.
TEST(PictureCells, ClassesAndDarkCellsByMeanColourAndRipples) {
    struct Case {
        const char* what;
        CellSample cell;
        CellClass cls;
        bool dark;
    } cases[] = {
        {"green", Flat({60, 130, 70, 255}), CellClass::Green, false},
        {"green needs g - b >= 46", Flat({60, 130, 85, 255}), CellClass::None, false},
        {"water core (dark: not matched)", Rippled(50, 90, 110, 4), CellClass::RegionCore, true},
        {"water core needs ripples", Flat({50, 90, 110, 255}), CellClass::None, true},
        {"water too rippled", Rippled(50, 90, 110, 30), CellClass::None, false},
        {"water edge", Rippled(85, 110, 120, 4), CellClass::RegionEdge, false},
        {"board", Flat({44, 52, 70, 255}), CellClass::None, true},
        {"dark but warm", Flat({70, 50, 50, 255}), CellClass::None, false},
        {"dark with stars", [] {
             CellSample s = Flat({30, 30, 40, 255});
             for (int i = 0; i < 11; ++i) s.Pixels[size_t(i * 40)] = {255, 255, 255, 255};
             // Only the bright count is renewed. The mean stays that of the flat cell, so the 11
             // bright pixels alone explain why the cell no longer counts as dark.
             s.BrightCount = IMI::CountBrightPixels(s.Pixels);
             return s;
         }(), CellClass::None, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IMI::ClassOf(c.cell), c.cls) << c.what;
        EXPECT_EQ(IMI::IsDarkCell(c.cell), c.dark) << c.what;
    }
}

// A board of cells from a map of characters, row 0 first: '.' board, 'C' water core, 'E' water
// edge, 'f' fill colour only, 'G' green.
std::vector<CellSample> Board(const std::vector<std::string>& rows) {
    const CellSample board = Flat({44, 52, 70, 255}), core = Rippled(50, 90, 110, 4), edge = Rippled(85, 110, 120, 4),
                     fill = Rippled(80, 100, 110, 2), green = Flat({60, 130, 70, 255});
    // Guards the map itself: if 'f' had a class of its own, the gap cases would no longer show
    // that a gap gets filled.
    EXPECT_EQ(IMI::ClassOf(fill), CellClass::None);
    std::vector<CellSample> cells(IMI::CellCount, board);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            CellSample& s = cells[size_t(IMI::CellIndex(int(c), int(r)))];
            switch (rows[r][c]) {
                case 'C': s = core; break;
                case 'E': s = edge; break;
                case 'f': s = fill; break;
                case 'G': s = green; break;
                default: break;
            }
        }
    return cells;
}

// The names as characters: '.' none, 'W' water, 'G' grass.
std::vector<std::string> Names(const std::vector<CellSample>& cells, int rows, int columns) {
    // The whole grid is classified, but just the top left window is compared. An unexpected name
    // turns into '?', which occurs in no expected map and so fails the case.
    const std::vector<std::string> names = IMI::ClassifyCells(cells);
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            const std::string& n = names[size_t(IMI::CellIndex(c, r))];
            line += n.empty() ? '.' : n == picture_import::kRegionCellName ? 'W' : n == picture_import::kGreenCellName ? 'G' : '?';
        }
        out.push_back(line);
    }
    return out;
}

// A region needs six cells, three of them core. In the first gap case both sides have six and
// qualify separately; with three on each side neither does, so nothing is filled between them.
// Named cells above and below are not enough for a gap, but the extra 'C' on its left gives it a
// third named neighbour.
TEST(PictureCells, RegionsNeedThreeCoreAndSixCellsThenFillGapsAndShedStrays) {
    struct Case {
        const char* what;
        std::vector<std::string> board, names;
    } cases[] = {
        {"five core cells stay unnamed", {"CCCCC"}, {"....."}},
        {"six cells with three core are named", {"CCCEEE"}, {"WWWWWW"}},
        {"gap between left and right filled", {"CCCCCCfCCCCCC"}, {"WWWWWWWWWWWWW"}},
        {"gap with region above and below only stays", {"CCCCCCC", "...f...", "CCCCCCC"},
         {"WWWWWWW", ".......", "WWWWWWW"}},
        {"a third neighbour fills it", {"CCCCCCC", "..Cf...", "CCCCCCC"}, {"WWWWWWW", "..WW...", "WWWWWWW"}},
        {"a fill cell between small regions stays", {"CCCfCCC"}, {"......."}},
        {"green is named on its own", {"G.G"}, {"G.G"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Board(c.board), int(c.names.size()), int(c.names[0].size())), c.names) << c.what;
}

TEST(PictureCells, FrequentColoursAreThoseOfEighteenCells) {
    std::vector<CellSample> cells(IMI::CellCount, Flat({44, 52, 70, 255}));
    // Seventeen red cells stop one short of the limit, eighteen green ones reach it. With the
    // board's own colour that leaves two keys, 0x0C0 for the green and 0x234 for (44, 52, 70).
    for (int i = 0; i < 17; ++i) cells[size_t(i)] = Flat({200, 0, 0, 255});
    for (int i = 17; i < 35; ++i) cells[size_t(i)] = Flat({0, 200, 0, 255});
    const FrequentColorSet set(cells);
    EXPECT_TRUE(set.Contains(cells[100]));
    EXPECT_FALSE(set.Contains(cells[0])) << "17 cells are too few";
    EXPECT_TRUE(set.Contains(cells[17]));
    EXPECT_EQ(set.Keys.size(), 2u);
}

TEST(PictureCells, PlacementProgressRunsFromZeroToNinetyEight) {
    EXPECT_EQ(IMI::PlacementProgress(0), "Placing items: 0%");
    EXPECT_EQ(IMI::PlacementProgress(56), "Placing items: 98%");
    // 1 / 57 = 1.754…% → 2; 57 would be 100, which no row reaches.
    EXPECT_EQ(IMI::PlacementProgress(1), "Placing items: 2%");
}

} // namespace
} // namespace mireholt

namespace mireholt {
namespace {

using engine::Color32;
using IMI = ImageMapImporter;

BackgroundReference Reference(int tab, Color32 c) {
    return {"Tab" + std::to_string(tab), tab, std::vector<Color32>(IMI::CellCount, c)};
}
// Pixels, Blocks and RowVariation keep their defaults, as the background tests vary just the mean,
// its key and the bright count.
CellSample Mean(Color32 c, int bright = 0) {
    CellSample s;
    s.MeanColor = c;
    s.ColorKey = IMI::ColorKey(c);
    s.BrightCount = bright;
    return s;
}

// In the first case the distances are (50 + 40 + 20) / 3 = 36.7 and 2 / 3 = 0.7. A lone reference
// wins however far away it is, and an empty list gives tab 0. In the last case tab 2 is exactly 6
// away, but no cell has bright pixels.
TEST(PictureBackground, TheNearestReferenceWinsOverTheFrequentColours) {
    std::vector<CellSample> cells(IMI::CellCount, Mean({40, 50, 70, 255}));
    const FrequentColorSet frequent(cells);
    struct Case {
        const char* what;
        std::vector<BackgroundReference> references;
        int tab;
    } cases[] = {
        {"nearest", {Reference(0, {90, 90, 90, 255}), Reference(1, {42, 50, 70, 255})}, 1},
        {"a tie goes to the earlier", {Reference(0, {43, 50, 70, 255}), Reference(1, {37, 50, 70, 255})}, 0},
        {"none found: green alone", {Reference(10, {0, 255, 0, 255})}, 10},
        {"no references at all", {}, 0},
        {"tab 2 within 6 without dark specks loses", {Reference(0, {40, 50, 70, 255}), Reference(2, {40, 50, 88, 255})}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IMI::DetectBackgroundTab(cells, frequent, c.references), c.tab) << c.what;
}

// Raising red by 18 adds 18 / 3 = 6 for both kinds of cell: 0 becomes 6, and 30 becomes 36. Red 79
// adds 6.33 and loses. With 24 cells the dark colour is frequent as well.
TEST(PictureBackground, TabTwoWinsWithinSixWhenTheBoardHasDarkCellsWithSpecks) {
    // 24 dark cells, 4 of them with bright pixels, the rest of the board at the references.
    std::vector<CellSample> cells(IMI::CellCount, Mean({60, 60, 60, 255}));
    for (int i = 0; i < 24; ++i) cells[size_t(i)] = Mean({30, 30, 30, 255}, i < 4 ? 3 : 0);
    const FrequentColorSet frequent(cells);
    const auto best = Reference(0, {60, 60, 60, 255});
    EXPECT_EQ(IMI::DetectBackgroundTab(cells, frequent, {best, Reference(2, {78, 60, 60, 255})}), 2)
        << "exactly 6 above the best is within";
    EXPECT_EQ(IMI::DetectBackgroundTab(cells, frequent, {best, Reference(2, {79, 60, 60, 255})}), 0);
    cells[0].BrightCount = 0;
    EXPECT_EQ(IMI::DetectBackgroundTab(cells, frequent, {best, Reference(2, {78, 60, 60, 255})}), 0)
        << "only 3 dark cells with specks";
}

TEST(PictureBackground, FewFrequentColoursCompareEveryCell) {
    // Every cell its own colour: nothing is frequent, so all take part.
    std::vector<CellSample> cells;
    // Steps of 16 change the bits that ColorKey keeps, which gives 4096 keys for 4560 cells. The
    // first 464 keys occur twice, far below the eighteen cells a frequent colour needs.
    for (int i = 0; i < IMI::CellCount; ++i) cells.push_back(Mean({uint8_t(i % 16 * 16), uint8_t(i / 16 % 16 * 16), uint8_t(i / 256 % 16 * 16), 255}));
    const FrequentColorSet frequent(cells);
    ASSERT_TRUE(frequent.Keys.empty());
    BackgroundReference exact{"Exact", 4, {}};
    for (const CellSample& c : cells) exact.Pixels.push_back(c.MeanColor);
    EXPECT_EQ(IMI::DetectBackgroundTab(cells, frequent, {Reference(0, {0, 0, 7, 255}), exact}), 4);
    std::vector<int32_t> all(IMI::CellCount);
    for (int i = 0; i < IMI::CellCount; ++i) all[size_t(i)] = i;
    EXPECT_FLOAT_EQ(exact.Distance(cells, all), 0.0f);
}

} // namespace
} // namespace mireholt
