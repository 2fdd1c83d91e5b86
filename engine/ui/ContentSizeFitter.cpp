/*
 * Sets the size of its rect, one axis per layout call, from what LayoutUtility reports. Changed
 * settings or dimensions only mark the rect for a rebuild; the size is written when the layout
 * calls arrive.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m == horizontalFit_) return;
    horizontalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m == verticalFit_) return;
    verticalFit_ = m;
    SetDirty();
}

// Marks directly, since the IsActive test in SetDirty could turn the request away while the
// component is being disabled.
void ContentSizeFitter::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

void ContentSizeFitter::SetDirty() {
    if (!gameObject() || !IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Axis 0 is horizontal. An unconstrained axis keeps its present size.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    RectTransform* rt = rectTransform();
    if (!rt || fit == FitMode::Unconstrained) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine
