#pragma once
#include <vector>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

// The base of the layout groups: places the active children of its object (those not ignoring
// layout) inside its rect less the padding, and reports the size it needs to its own parent.
// Changes (settings, children, its size when it is the root group) mark the layout dirty; the
// children's rects are set in the next pre-draw pass or a forced rebuild.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& o);

    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return totalMinSize_[0]; }
    float preferredWidth() const override { return totalPreferredSize_[0]; }
    float flexibleWidth() const override { return totalFlexibleSize_[0]; }
    float minHeight() const override { return totalMinSize_[1]; }
    float preferredHeight() const override { return totalPreferredSize_[1]; }
    float flexibleHeight() const override { return totalFlexibleSize_[1]; }
    int layoutPriority() const override { return 0; }

    void Awake() override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override { SetDirty(); }

protected:
    // The children laid out in the current rebuild.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    float GetTotalMinSize(int axis) const { return totalMinSize_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferredSize_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexibleSize_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of this size (without padding) starts along the axis, from the left or top.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1 by the child alignment.
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the top left and puts it `pos` from the left (or top) edge.
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    static void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
    static void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor);
    bool isRootLayoutGroup() const;
    void SetDirty();
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    float totalMinSize_[2] = {0, 0};
    float totalPreferredSize_[2] = {0, 0};
    float totalFlexibleSize_[2] = {0, 0};
};

} // namespace engine
