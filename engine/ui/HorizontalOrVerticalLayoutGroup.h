#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in one row or one column with spacing between them. Along the line,
// children get their minimum size, grow towards their preferred size as room allows, and share
// what is left by their flexible sizes; across it they fill the line when they are flexible.
// "Control" sizes a child by its layout sizes; without it the child keeps its size delta.
// "Force expand" makes every child flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float spacing() const { return spacing_; }
    void SetSpacing(float v) { SetProperty(spacing_, v); }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { SetProperty(childForceExpandWidth_, v); }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { SetProperty(childForceExpandHeight_, v); }
    bool childControlWidth() const { return childControlWidth_; }
    void SetChildControlWidth(bool v) { SetProperty(childControlWidth_, v); }
    bool childControlHeight() const { return childControlHeight_; }
    void SetChildControlHeight(bool v) { SetProperty(childControlHeight_, v); }
    // Children's local scale counts in their size.
    bool childScaleWidth() const { return childScaleWidth_; }
    void SetChildScaleWidth(bool v) { SetProperty(childScaleWidth_, v); }
    bool childScaleHeight() const { return childScaleHeight_; }
    void SetChildScaleHeight(bool v) { SetProperty(childScaleHeight_, v); }
    // Last child first.
    bool reverseArrangement() const { return reverseArrangement_; }
    void SetReverseArrangement(bool v) { SetProperty(reverseArrangement_, v); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;
};

} // namespace engine
