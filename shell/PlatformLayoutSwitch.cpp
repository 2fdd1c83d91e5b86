/*
 * Looks up four components and sets them together for one direction, so that the side that grows
 * with the content is also the side that scrolls. It can be applied again for the other direction.
 */
#include "shell/PlatformLayoutSwitch.h"

#include "engine/core/Debug.h"

namespace mireholt {

void PlatformLayoutSwitch::ApplyFor(bool phone) {
    Grid = GetComponent<engine::GridLayoutGroup>();
    Fitter = GetComponent<engine::ContentSizeFitter>();
    Scroll = GetComponentInParent<engine::ScrollRect>(true);
    Rect = dynamic_cast<engine::RectTransform*>(transform());
    // The four fields are already overwritten by now, so after a failure a missing component shows
    // as an empty field.
    if (!Grid || !Fitter || !Scroll || !Rect) {
        engine::Debug::LogError("PlatformLayoutSwitch needs a grid, a content size fitter, a scroll view and a rect "
                                "transform; the list on " + gameObject()->name() + " keeps its layout");
        return;
    }
    using Fit = engine::ContentSizeFitter::FitMode;
    if (phone) {
        Grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
        Grid->SetConstraintCount(1);
        Grid->SetChildAlignment(engine::TextAnchor::MiddleLeft);
        // The content takes the width its single row needs, which gives the horizontal scrolling
        // its range.
        Fitter->SetHorizontalFit(Fit::PreferredSize);
        Fitter->SetVerticalFit(Fit::Unconstrained);
        Scroll->SetHorizontal(true);
        Scroll->SetVertical(false);
        // With the pivot on the left edge, added width extends to the right; the desktop's top
        // pivot likewise makes the list grow downwards.
        Rect->SetPivot({0.0f, 0.5f});
    } else {
        Grid->SetConstraint(engine::GridLayoutGroup::Constraint::Flexible);
        Grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);
        Fitter->SetHorizontalFit(Fit::Unconstrained);
        Fitter->SetVerticalFit(Fit::PreferredSize);
        Scroll->SetHorizontal(false);
        Scroll->SetVertical(true);
        Rect->SetPivot({0.0f, 1.0f});
    }
}

} // namespace mireholt
