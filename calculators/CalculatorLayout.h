#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Screen.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mireholt {

// The sizes the calculator panels give their keypad and rows for a safe area: square keys sized
// from the area's height, a double-width "00" key under "8" and "9", the wide-screen extras by
// width band, and row grids as wide as their container.
class CalculatorLayout {
public:
    // Safe-area widths (the shorter side on phones) at which the bands change; a width equal to
    // a threshold belongs to the band below.
    static constexpr float NarrowWidth = 800;
    static constexpr float MediumWidth = 1024;
    static constexpr float WideWidth = 1280;
    // Gap between keypad cells: the "00" key spans two cells and the gap between them.
    static constexpr float KeySpacing = 10;
    // The keypad grid's keys, row by row, four to a row: the digits with the erase keys on the
    // right. The "00" key lies over the last row, outside the grid's layout, next to "0".
    static constexpr int KeypadColumns = 4;
    static constexpr std::array<std::string_view, 13> KeypadGridOrder = {
        "7", "8", "9", "Backspace", "4", "5", "6", "ClearSelected", "1", "2", "3", "ClearAll", "0"};
    static int KeypadGridIndex(std::string_view key);
    static constexpr int KeypadRows =
        static_cast<int>((KeypadGridOrder.size() + KeypadColumns - 1) / KeypadColumns);
    // The keypad grid's extent for keys of `cell` (the "00" key lies inside it).
    static float KeypadGridWidth(float cell);
    static float KeypadGridHeight(float cell);
    static constexpr float RowsGridCellHeight = 150;
    // The row grids are this much narrower than the rows container: the row's margin and its caption.
    static constexpr float RowMargin = 26;
    static constexpr float RowCaptionWidth = 60;
    static constexpr float CaptionGridCellHeight = 20;
    static constexpr float FieldGridCellHeight = 40;
    static constexpr int FieldsPerRow = 5;

    // What a layout pass depends on.
    struct Inputs {
        engine::Rect safeArea;
        int screenWidth = 0;
        int screenHeight = 0;
        engine::ScreenOrientation orientation = engine::ScreenOrientation::LandscapeLeft;
    };
    // Equal in every part, the safe area compared as floats with NaN equal to NaN.
    static bool SameInputs(const Inputs& a, const Inputs& b);

    struct KeypadPlan {
        float size = 0;       // the length the keys are fitted to
        int allowance = 0;    // extra cells of room on phones
        int divisor = 0;      // cells that fit into size (with the allowance)
        bool showExtras = false;
        bool arrangeExtras = false;  // shown at half scale side by side; otherwise as the scene placed them
        float cell = 0;       // the keys' side
    };
    // The pass for a safe area. On a desktop the keys fit the area's height and the band follows
    // its width; on a phone they fit the mean of both sides and the band follows the shorter.
    static KeypadPlan PlanFor(engine::Rect area, bool mobile);
    // size ÷ (allowance + divisor).
    static float CellSize(float size, int allowance, int divisor);

    // The "00" key: two cells and the gap between them wide, one cell high.
    static engine::Vector2 DoubleZeroSize(float cell);
    // The "00" key's anchored position from those of the "8", "9" and "0" keys: midway between
    // "8" and "9", on the row of "0".
    static engine::Vector2 DoubleZeroPosition(engine::Vector2 eight, engine::Vector2 nine, engine::Vector2 zero);

    struct Placement {
        engine::Vector3 scale;
        engine::Vector2 anchoredPosition;
    };
    // An arranged wide-screen extra: half scale; odd indexes mirrored at the origin, even ones
    // moved right by half their own width.
    static Placement ArrangedExtra(size_t index, float rectWidth);

    // The panel's two columns, in canvas units: the body (rows and results) left of the keypad
    // column, split at BodyShare of the panel's width, ColumnMargin from the panel's edges and
    // ColumnGap apart.
    static constexpr float BodyShare = 0.6f;
    static constexpr float ColumnMargin = 12;
    static constexpr float ColumnGap = 12;
    // Stacked keys never get smaller than this, whatever is left for them.
    static constexpr float MinStackedCell = 16;
    struct ColumnPlan {
        bool stacked = false;     // the keypad under the body, both as wide as the panel
        float cell = 0;           // the keys' side
        float keypadHeight = 0;   // stacked: the keypad column's height
    };
    // The arrangement with the larger keys of at most `cell`, side by side on a tie (so always
    // while a keypad of `cell` fits its column). Side by side the keys shrink to fit the keypad
    // column; stacked, to fit the panel's width and to leave the body `bodyMinHeight` above the
    // keypad, but never below MinStackedCell. Lengths in canvas units.
    static ColumnPlan PlanColumns(engine::Vector2 panelSize, float cell, float bodyMinHeight);
    // The keypad column's width when side by side.
    static float SideKeypadColumnWidth(float panelWidth);

    // The rows grid's cell: one row group the container's width wide. Widths are in canvas
    // units; the fixed lengths are screen pixels, turned into units by `pixelsPerUnit` (the
    // canvas's scale factor) so that rows keep their size on screen however the canvas scales.
    static engine::Vector2 RowsGridCell(float containerWidth, float pixelsPerUnit = 1);
    // The cells of a row's two grids (captions, then fields): five to a row, together as wide
    // as the container less the row's margin and caption.
    static std::array<engine::Vector2, 2> RowGridCells(float containerWidth, float pixelsPerUnit = 1);
};

} // namespace mireholt
