/*
 * Measures and places children in a single line, one axis per call. CalcAlongAxis adds up the
 * children's minimum, preferred and flexible sizes and stores the totals; SetChildrenAlongAxis
 * later compares those totals with the rect's real size to decide what each child gets. The totals
 * for an axis must therefore be calculated before children are set along it. Both get the sizes
 * from GetChildSizes, so measuring and placing agree.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = Axis(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the flexible size to at least 1; a child that asks for more keeps its larger share.
    if (childForceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis runs across the line: axis 0 of a column or axis 1 of a row.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float s = Axis(child->localScale(), axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        // Across the line the largest child decides and padding counts once for each candidate;
        // along it the sizes add up.
        if (alongOtherAxis) {
            totalMin = Mathf::Max(min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, one too many: three children of 50 with spacing
    // 10 reach 180 and need 170. With no children nothing was added, so nothing is taken off.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // A child's preferred size can be below its minimum, so the total is lifted to keep preferred
    // at or above minimum.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Axis(rectTransform()->rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = rectChildren();
    int count = static_cast<int>(children.size());
    // With no children, start equals end in both directions and the loops don't run.
    int start = reverseArrangement_ ? count - 1 : 0;
    int end = reverseArrangement_ ? -1 : count;
    int step = reverseArrangement_ ? -1 : 1;
    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (int i = start; i != end; i += step) {
            RectTransform* child = children[static_cast<size_t>(i)];
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scaleFactor = useScale ? Axis(child->localScale(), axis) : 1.0f;
            // A flexible child fills the inner size, others stop at their preferred size, and the
            // minimum wins even if it overflows. With 180 inside, a preferred size of 120 gives
            // 120, or 180 when flexible.
            float requiredSpace = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float startOffset = GetStartOffset(axis, requiredSpace * scaleFactor);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, startOffset, requiredSpace, scaleFactor);
            } else {
                // The child keeps its own size and is aligned within the space reserved for it: 80
                // in a space of 200, centred, moves by 60.
                float offsetInCell = (requiredSpace - Axis(child->sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scaleFactor);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float itemFlexibleMultiplier = 0.0f;
    float surplusSpace = size - GetTotalPreferredSize(axis);
    if (surplusSpace > 0) {
        // With nothing flexible, the whole block is shifted by the alignment. Otherwise the
        // surplus is split per flexible unit: 90 left over 3 units gives 30 each, so a child with
        // flexible 2 grows by 60.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplusSpace / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Tells how far children grow from minimum to preferred: size 150 between totals of 100 and
    // 200 gives 0.5. Equal totals would divide by zero, so the factor stays 0.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int i = start; i != end; i += step) {
        RectTransform* child = children[static_cast<size_t>(i)];
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scaleFactor = useScale ? Axis(child->localScale(), axis) : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scaleFactor);
        } else {
            float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scaleFactor);
        }
        // The advance uses the scaled size, matching the totals, which were scaled too.
        pos += childSize * scaleFactor + spacing_;
    }
}

} // namespace engine
