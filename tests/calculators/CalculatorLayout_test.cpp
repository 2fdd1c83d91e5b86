/*
 * Checks the calculator's layout arithmetic without building any objects. The tests cover the
 * keypad plan for a safe area, the wide double-zero key, the extras, the row grids, the test for
 * changed inputs and the choice between columns side by side and stacked. Expected values are
 * mostly written as the sums that lead to them, so a changed constant shows which rule it touches.
 */
#include "calculators/CalculatorLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Rect;
using engine::ScreenOrientation;
using engine::Vector2;
using mireholt::CalculatorLayout;

namespace {

// One safe area and the plan expected for it. The cell is the size divided by the sum of allowance
// and divisor: 720 / (0 + 8) = 90 on a desktop, 1680 / (20 + 8) = 60 on a phone.
struct BandCase {
    const char* name;
    Rect area;
    bool mobile;
    float size;
    int allowance;
    int divisor;
    bool show;
    bool arrange;
    float cell;
};

TEST(CalculatorLayout, BandsBySafeAreaWidth) {
    // On a desktop the size is the area's height; on a phone it is the mean of width and height,
    // (1080 + 2280) / 2 = 1680, so turning the phone keeps the keys the same. The pairs 800 / 801
    // and 1280 / 1281 pin both sides of a band's edge: extras appear above 800 and are no longer
    // arranged above 1280.
    const BandCase cases[] = {
        {"desktop 800 x 480", {0, 0, 800, 480}, false, 480, 0, 10, false, false, 48},
        {"desktop 800 x 600", {0, 0, 800, 600}, false, 600, 0, 10, false, false, 60},
        {"desktop 801 x 600", {0, 0, 801, 600}, false, 600, 0, 9, true, true, 600.0f / 9},
        {"desktop 1000 x 700", {0, 0, 1000, 700}, false, 700, 0, 9, true, true, 700.0f / 9},
        {"desktop 1024 x 768", {0, 0, 1024, 768}, false, 768, 0, 9, true, true, 768.0f / 9},
        {"desktop 1280 x 720", {0, 0, 1280, 720}, false, 720, 0, 8, true, true, 90},
        {"desktop 1281 x 720", {0, 0, 1281, 720}, false, 720, 0, 7, true, false, 720.0f / 7},
        {"desktop 1920 x 1080", {0, 0, 1920, 1080}, false, 1080, 0, 7, true, false, 1080.0f / 7},
        {"desktop narrow portrait 480 x 800", {0, 0, 480, 800}, false, 800, 0, 10, false, false, 80},
        // A safe area inset from the screen is what counts, wherever it starts.
        {"desktop safe area 1200 x 700 of 1920", {360, 20, 1200, 700}, false, 700, 0, 8, true, true, 87.5f},
        {"phone landscape 2400 x 1080", {0, 0, 2400, 1080}, true, 1740, 20, 8, true, true, 1740.0f / 28},
        {"phone portrait 1080 x 2400", {0, 0, 1080, 2400}, true, 1740, 20, 8, true, true, 1740.0f / 28},
        {"phone portrait with a notch", {0, 0, 1080, 2280}, true, 1680, 20, 8, true, true, 60},
        {"narrow phone portrait 720 x 1520", {0, 48, 720, 1520}, true, 1120, 20, 10, false, false, 1120.0f / 30},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorLayout::KeypadPlan p = CalculatorLayout::PlanFor(c.area, c.mobile);
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.allowance, c.allowance);
        EXPECT_EQ(p.divisor, c.divisor);
        EXPECT_EQ(p.showExtras, c.show);
        EXPECT_EQ(p.arrangeExtras, c.arrange);
        EXPECT_FLOAT_EQ(p.cell, c.cell);
    }
}

// Where the engine's grid puts a key: cells anchored at the grid's top left, pivots centred.
Vector2 GridKeyPosition(std::string_view key, float cell) {
    // An unknown key gives a negative index. The check does not stop the function, since gtest's
    // ASSERT macros cannot be used where a value is returned.
    int i = CalculatorLayout::KeypadGridIndex(key);
    EXPECT_GE(i, 0) << key;
    // The grid fills row by row, so the remainder is the column and the quotient the row.
    int column = i % CalculatorLayout::KeypadColumns, row = i / CalculatorLayout::KeypadColumns;
    float step = cell + CalculatorLayout::KeySpacing;
    // Y is negative because rows run down from the top. With cells of 48 and gaps of 10, the
    // second column's centre is at 58 + 24 = 82.
    return {column * step + cell / 2, -(row * step + cell / 2)};
}

TEST(CalculatorLayout, DoubleZeroKeySpansTheColumnsOfEightAndNine) {
    for (Rect area : {Rect(0, 0, 800, 480), Rect(0, 0, 1280, 720), Rect(0, 0, 1920, 1080), Rect(0, 0, 1080, 2280)}) {
        // Of these areas only the portrait one, 1080 x 2280, is planned as a phone.
        bool mobile = area.height > area.width;
        float c = CalculatorLayout::PlanFor(area, mobile).cell;
        SCOPED_TRACE(c);
        Vector2 eight = GridKeyPosition("8", c), nine = GridKeyPosition("9", c), zero = GridKeyPosition("0", c);
        Vector2 size = CalculatorLayout::DoubleZeroSize(c);
        // The key has no grid cell of its own here: its place comes from three neighbours, halfway
        // between "8" and "9" across and level with "0".
        Vector2 at = CalculatorLayout::DoubleZeroPosition(eight, nine, zero);
        // Two cells and the gap between them: 106 wide for cells of 48.
        EXPECT_FLOAT_EQ(size.x, 2 * c + 10);
        EXPECT_FLOAT_EQ(size.y, c);
        EXPECT_FLOAT_EQ(at.x, (eight.x + nine.x) / 2);
        EXPECT_FLOAT_EQ(at.y, zero.y);
        // Its edges are those of "8" on the left and "9" on the right.
        EXPECT_FLOAT_EQ(at.x - size.x / 2, eight.x - c / 2);
        EXPECT_FLOAT_EQ(at.x + size.x / 2, nine.x + c / 2);
        // It sits right of "0", one gap away.
        EXPECT_FLOAT_EQ(at.x - size.x / 2, zero.x + c / 2 + CalculatorLayout::KeySpacing);
    }
}

TEST(CalculatorLayout, ArrangedExtrasAreHalfScaleOddOnesMirrored) {
    // Even extras are centred at half the width, 150 of 300; odd ones have a negative x scale,
    // which flips them, and stay at 0. The z scale is 0 and is compared as well.
    struct Case {
        size_t index;
        float width;
        engine::Vector3 scale;
        Vector2 position;
    } cases[] = {
        {0, 300, {0.5f, 0.5f, 0}, {150, 0}},
        {1, 300, {-0.5f, 0.5f, 0}, {0, 0}},
        {2, 120, {0.5f, 0.5f, 0}, {60, 0}},
        {3, 120, {-0.5f, 0.5f, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        auto p = CalculatorLayout::ArrangedExtra(c.index, c.width);
        EXPECT_TRUE(p.scale.x == c.scale.x && p.scale.y == c.scale.y && p.scale.z == c.scale.z) << c.index;
        EXPECT_TRUE(p.anchoredPosition.Equals(c.position)) << c.index;
    }
}

TEST(CalculatorLayout, RowGridsFollowTheContainerWidth) {
    // A field gets a fifth of the width left after 86 for the fixed parts: (1000 - 86) / 5 =
    // 182.8. At a width of exactly 86 nothing is left and the cell is 0.
    struct Case {
        float width;
        float fieldCell;
    } cases[] = {{1000, 182.8f}, {586, 100}, {86, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(CalculatorLayout::RowsGridCell(c.width).Equals(Vector2(c.width, 150)));
        auto cells = CalculatorLayout::RowGridCells(c.width);
        EXPECT_FLOAT_EQ(cells[0].x, c.fieldCell);
        EXPECT_EQ(cells[0].y, 20);
        EXPECT_FLOAT_EQ(cells[1].x, c.fieldCell);
        EXPECT_EQ(cells[1].y, 40);
    }
}

TEST(CalculatorLayout, RowGridsKeepTheirScreenSizeOnAScaledCanvas) {
    // A 1280 x 720 window over a canvas of 480 units high: 1.5 pixels a unit. A container of
    // 600 units is 900 pixels; the fields share 900 - 86 pixels.
    EXPECT_TRUE(CalculatorLayout::RowsGridCell(600, 1.5f).Equals(Vector2(600, 100)));
    // The sum is done in pixels and then turned back into units: (900 - 86) / 5 = 162.8 pixels,
    // about 108.5 units.
    auto cells = CalculatorLayout::RowGridCells(600, 1.5f);
    EXPECT_FLOAT_EQ(cells[0].x, (900.0f - 86) / 5 / 1.5f);
    EXPECT_FLOAT_EQ(cells[0].y, 20 / 1.5f);
    EXPECT_FLOAT_EQ(cells[1].y, 40 / 1.5f);
    // The same sum backwards: five fields and the fixed 86 pixels fill the container's 900
    // exactly.
    EXPECT_FLOAT_EQ(cells[1].x * 1.5f * 5 + 86, 900);
}

TEST(CalculatorLayout, PassRepeatsOnlyWhenItsInputsChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CalculatorLayout::Inputs last{{0, 0, 1280, 720}, 1280, 720, ScreenOrientation::LandscapeLeft};
    // Changes a copy, so each check differs from last in a single field and last itself stays as
    // it is.
    auto with = [&](auto change) {
        CalculatorLayout::Inputs i = last;
        change(i);
        return i;
    };
    EXPECT_TRUE(CalculatorLayout::SameInputs(last, last));
    EXPECT_FALSE(CalculatorLayout::SameInputs(last, with([](auto& i) { i.screenWidth = 1281; })));
    EXPECT_FALSE(CalculatorLayout::SameInputs(last, with([](auto& i) { i.screenHeight = 719; })));
    EXPECT_FALSE(CalculatorLayout::SameInputs(last, with([](auto& i) { i.safeArea.width = 1279; })));
    // A safe area that moves without changing size must count as a change too.
    EXPECT_FALSE(CalculatorLayout::SameInputs(last, with([](auto& i) { i.safeArea.y = 1; })));
    EXPECT_FALSE(CalculatorLayout::SameInputs(
        last, with([](auto& i) { i.orientation = ScreenOrientation::Portrait; })));
    CalculatorLayout::Inputs odd = with([&](auto& i) { i.safeArea.x = nan; });
    // NaN is not equal to itself under ==, so a plain comparison would call these inputs changed
    // on each check and the pass would keep repeating.
    EXPECT_TRUE(CalculatorLayout::SameInputs(odd, odd));
    // Treating NaN as equal to itself must not make it equal to a real number.
    EXPECT_FALSE(CalculatorLayout::SameInputs(odd, last));
}

TEST(CalculatorLayout, ColumnsStackOnlyWhenThatGivesLargerKeys) {
    // Panel sizes in canvas units; keypad grids are 4 keys and 3 gaps of 10 wide, 4 rows high.
    const struct {
        const char* name;
        Vector2 panel;
        // The cell is the wanted key size and also the upper limit: the 320 x 1000 panel has room
        // for larger keys but stays at 48. In the 200 x 300 panel the height left for keys is
        // below zero, so the minimum takes over.
        float cell, bodyMinHeight;
        bool stacked;
        float expectedCell;
    } cases[] = {
        {"wide: the keys fit beside the body", {800, 432}, 48, 310, false, 48},
        {"just fits: 0.4 x 600 - 18 = 4 x 48 + 30", {600, 432}, 48, 310, false, 48},
        {"a little narrower: smaller keys beside the body", {500, 432}, 48, 310, false, (500 * 0.4f - 18 - 30) / 4},
        {"narrow: stacked, the body's need decides", {320, 432}, 48, 250, true, (432 - 36 - 250 - 30) / 4.0f},
        {"narrow and tall: stacked at full size", {320, 1000}, 48, 250, true, 48},
        {"very narrow: stacked, the width decides", {150, 1000}, 48, 250, true, (150 - 24 - 30) / 4.0f},
        {"no room left: the smallest stacked keys", {200, 300}, 48, 250, true, CalculatorLayout::MinStackedCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculatorLayout::ColumnPlan p = CalculatorLayout::PlanColumns(c.panel, c.cell, c.bodyMinHeight);
        EXPECT_EQ(p.stacked, c.stacked);
        EXPECT_FLOAT_EQ(p.cell, c.expectedCell);
        // Four rows and three gaps of 10 when stacked, 146 for keys of 29; 0 when the keypad
        // stands beside the body.
        EXPECT_FLOAT_EQ(p.keypadHeight, c.stacked ? 4 * c.expectedCell + 30 : 0);
    }
}

} // namespace
