/*
 * Pure arithmetic that turns a safe area and panel size into key, column and row sizes; nothing is
 * stored between calls. PlanFor picks a width band and gets its key side from CellSize. That side
 * can then serve as the upper limit in PlanColumns, which weighs side-by-side against stacked
 * columns using the same grid extents as KeypadGridWidth and KeypadGridHeight.
 */
#include "calculators/CalculatorLayout.h"

#include <algorithm>

namespace mireholt {

bool CalculatorLayout::SameInputs(const Inputs& a, const Inputs& b) {
    return a.safeArea.Equals(b.safeArea) && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.orientation == b.orientation;
}

CalculatorLayout::KeypadPlan CalculatorLayout::PlanFor(engine::Rect area, bool mobile) {
    KeypadPlan plan;
    float v;
    // A 1280 by 720 desktop area falls in the third band: 720 / 8 gives keys of 90. A 2400 by 1080
    // phone shares that band through its shorter side, but gets 1740 / 28, about 62.
    if (mobile) {
        float longer = std::max(area.width, area.height), shorter = std::min(area.width, area.height);
        plan.size = (longer + shorter) * 0.5f;
        v = shorter;
        plan.allowance = 20;
    } else {
        plan.size = area.height;
        v = area.width;
        plan.allowance = 0;
    }
    if (v <= NarrowWidth) {
        plan.divisor = 10;
    } else if (v <= MediumWidth) {
        plan.divisor = 9;
        plan.showExtras = plan.arrangeExtras = true;
    } else if (v <= WideWidth) {
        plan.divisor = 8;
        plan.showExtras = plan.arrangeExtras = true;
    } else {
        plan.divisor = 7;
        plan.showExtras = true;
    }
    plan.cell = CellSize(plan.size, plan.allowance, plan.divisor);
    return plan;
}

int CalculatorLayout::KeypadGridIndex(std::string_view key) {
    for (size_t i = 0; i < KeypadGridOrder.size(); ++i)
        if (KeypadGridOrder[i] == key) return static_cast<int>(i);
    // "00" also ends here, since it is not in the grid order.
    return -1;
}

float CalculatorLayout::KeypadGridWidth(float cell) {
    return KeypadColumns * cell + (KeypadColumns - 1) * KeySpacing;
}

float CalculatorLayout::KeypadGridHeight(float cell) { return KeypadRows * cell + (KeypadRows - 1) * KeySpacing; }

float CalculatorLayout::SideKeypadColumnWidth(float panelWidth) {
    // Each column gives up half the gap and one outer margin: a 600 panel leaves 240 - 6 - 12 =
    // 222.
    return panelWidth * (1 - BodyShare) - ColumnGap / 2 - ColumnMargin;
}

CalculatorLayout::ColumnPlan CalculatorLayout::PlanColumns(engine::Vector2 panelSize, float cell,
                                                           float bodyMinHeight) {
    // Inverse of KeypadGridWidth: 222 less three gaps of 10, over four columns, gives 48.
    auto fitWidth = [](float width) { return (width - (KeypadColumns - 1) * KeySpacing) / KeypadColumns; };
    const float side = std::min(cell, fitWidth(SideKeypadColumnWidth(panelSize.x)));
    const float keypadRoom = panelSize.y - 2 * ColumnMargin - ColumnGap - bodyMinHeight;
    const float heightFit = (keypadRoom - (KeypadRows - 1) * KeySpacing) / KeypadRows;
    // The floor is applied last, so on a short panel the body can get less than bodyMinHeight. It
    // also keeps this positive when heightFit is negative.
    const float stacked =
        std::max(MinStackedCell, std::min({cell, fitWidth(panelSize.x - 2 * ColumnMargin), heightFit}));
    if (side >= stacked) return {false, side, 0};
    return {true, stacked, KeypadGridHeight(stacked)};
}

float CalculatorLayout::CellSize(float size, int allowance, int divisor) {
    return size / static_cast<float>(allowance + divisor);
}

engine::Vector2 CalculatorLayout::DoubleZeroSize(float cell) { return {2.0f * cell + KeySpacing, cell}; }

engine::Vector2 CalculatorLayout::DoubleZeroPosition(engine::Vector2 eight, engine::Vector2 nine,
                                                     engine::Vector2 zero) {
    return {(nine.x - eight.x) * 0.5f + eight.x, zero.y};
}

CalculatorLayout::Placement CalculatorLayout::ArrangedExtra(size_t index, float rectWidth) {
    if (index % 2 == 1) return {{-0.5f, 0.5f, 0.0f}, {0.0f, 0.0f}};
    return {{0.5f, 0.5f, 0.0f}, {rectWidth * 0.5f, 0.0f}};
}

engine::Vector2 CalculatorLayout::RowsGridCell(float containerWidth, float pixelsPerUnit) {
    return {containerWidth, RowsGridCellHeight / pixelsPerUnit};
}

std::array<engine::Vector2, 2> CalculatorLayout::RowGridCells(float containerWidth, float pixelsPerUnit) {
    // The fixed lengths are pixels, so the width is converted first and the result divided back:
    // 293 units at scale 2 give 586 - 86 = 500 pixels, or 50 units a field. pixelsPerUnit must not
    // be zero.
    float width = containerWidth * pixelsPerUnit - RowMargin - RowCaptionWidth;
    float cell = width / FieldsPerRow / pixelsPerUnit;
    return {engine::Vector2{cell, CaptionGridCellHeight / pixelsPerUnit},
            engine::Vector2{cell, FieldGridCellHeight / pixelsPerUnit}};
}

} // namespace mireholt
