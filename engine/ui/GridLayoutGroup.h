#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in cells of one size, filling rows (or columns) from a start corner.
// Children are always sized to the cell. Without a constraint the number of columns is what fits
// in the width.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { SetProperty(startCorner_, c); }
    // The axis filled first.
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { SetProperty(startAxis_, a); }
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 s);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { SetProperty(constraint_, c); }
    // Columns or rows of a fixed constraint; at least 1.
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { SetProperty(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    std::string TypeName() const override { return "GridLayoutGroup"; }

private:
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace engine
