/*
 * Fixes the shared line layout to a row: isVertical is false in each call, so axis 0 runs along
 * the children and axis 1 across them.
 */
#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override {
        // The base step goes first, before CalcAlongAxis reads the child list.
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

} // namespace engine
