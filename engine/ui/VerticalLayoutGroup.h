/*
 * Arranges children in a column by passing true as the second argument to the base class's shared
 * axis routines, with axis 0 for the horizontal passes and 1 for the vertical ones.
 */
#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children one under another, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override {
        // The vertical counterpart has no such base call.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

} // namespace engine
