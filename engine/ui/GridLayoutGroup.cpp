/*
 * Arranges children in a grid of equal cells in two steps: the Calculate methods report how much
 * room the grid wants, and SetCellsAlongAxis places the children in the room it got. Both derive
 * the column and row counts from the constraint, or from the rect's size when there is none. The
 * vertical calculation reads the rect's width, so the horizontal layout has to be applied before
 * it. Setters mark the layout dirty when a value really changes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::SetCellSize(Vector2 s) {
    if (cellSize_.Equals(s)) return;
    cellSize_ = s;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 s) {
    if (spacing_.Equals(s)) return;
    spacing_ = s;
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step comes before the child count is read; the vertical calculation makes no such
    // call and uses the list as it stands.
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows give 2.33, so 3. The small subtraction
        // keeps float noise on an exact division, such as 6 / 3, from adding a column.
        minColumns = preferredColumns = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(constraintCount_) - 0.001f);
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns.
        preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(n)));
    }
    float ph = static_cast<float>(padding().horizontal());
    // The last column has no spacing after it, so one is taken off: 3 columns of 100 with spacing
    // 10 need 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(ph + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          ph + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(constraintCount_) - 0.001f);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = rectTransform()->rect().width;
        // One spacing is added to the width because the last cell needs none: 320 without padding,
        // cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps an exact fit
        // from rounding down to 2.
        int cellCountX = Mathf::Max(
            1, Mathf::FloorToInt((width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                 (cellSize_.x + spacing_.x)));
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX));
    }
    float minSpace = static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    int n = static_cast<int>(children.size());
    // Sizes are set with the horizontal pass, positions (both axes) with the vertical one: only
    // positions change across, so no horizontal layout depends on them.
    if (axis == 0) {
        for (RectTransform* rect : children)
            rect->SetLayout(Vector2::up(), Vector2::up(), rect->pivot(), rect->anchoredPosition(), cellSize_);
        return;
    }
    Rect r = rectTransform()->rect();
    float width = r.width, height = r.height;
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less would break the division, and such cells never use up the width,
        // so the count is unlimited here and clamped to the number of children below.
        if (cellSize_.x + spacing_.x <= 0) cellCountX = INT_MAX;
        else
            cellCountX = Mathf::Max(1, Mathf::FloorToInt((width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                                         (cellSize_.x + spacing_.x)));
        if (cellSize_.y + spacing_.y <= 0) cellCountY = INT_MAX;
        else
            cellCountY = Mathf::Max(1, Mathf::FloorToInt((height - static_cast<float>(padding().vertical()) + spacing_.y + 0.001f) /
                                                         (cellSize_.y + spacing_.y)));
    }
    // The enum value packs both sides: the remainder is 1 for right, the quotient is 1 for lower.
    // LowerRight, 3, gives 1 and 1.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the cells really used, so that alignment moves the filled block and not the empty
        // grid: 2 children with 5 fixed columns make a block 2 wide.
        actualX = Mathf::Clamp(cellCountX, 1, n);
        actualY = Mathf::Clamp(cellCountY, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = Mathf::Clamp(cellCountY, 1, n);
        actualX = Mathf::Clamp(cellCountX, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }
    Vector2 required(static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                     static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the cell within the used block: with 3 columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Both axes in one go: the same values as placing along each axis in turn, one update.
        RectTransform* child = children[static_cast<size_t>(i)];
        float x = start.x + (cellSize_.x + spacing_.x) * static_cast<float>(px);
        float y = start.y + (cellSize_.y + spacing_.y) * static_cast<float>(py);
        Vector2 pv = child->pivot();
        // Anchors sit at the parent's top left, where up is positive, so the downward offset y is
        // negated. The position is that of the pivot: the first cell of 100 with a centred pivot
        // and no offset lands at (50, -50).
        child->SetLayout(Vector2::up(), Vector2::up(), pv,
                         Vector2(x + cellSize_.x * pv.x, -y - cellSize_.y * (1.0f - pv.y)), cellSize_);
    }
}

} // namespace engine
