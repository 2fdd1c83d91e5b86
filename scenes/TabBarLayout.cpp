/*
 * Computes button positions for a bar width from constants alone, without touching UI objects. For
 * picks the number of rows and one common scale, PlaceRun fills in the placements run by run, and
 * the height follows from the rows. Both runs have to be placed in each branch, or buttons would
 * keep default placements.
 */
#include "scenes/TabBarLayout.h"

#include <algorithm>

namespace mireholt {
namespace {

constexpr int kLinksFirst = TabBarLayout::TabCount;
constexpr int kEnd = TabBarLayout::ButtonCount;

float ScaleToFit(float room, float width) { return std::clamp(room / width, 0.0f, 1.0f); }

// Buttons [first, last) side by side on `row`, from the left end or (last button outermost) from
// the right.
void PlaceRun(TabBarLayout::Plan& plan, int first, int last, bool fromRight, int row, float scale) {
    using L = TabBarLayout;
    const float top = L::RowPadding + static_cast<float>(row) * (L::ButtonHeight + L::RowGap);
    float inset = L::EdgeMargin;
    for (int k = 0; k < last - first; ++k) {
        // From the right the walk goes backwards, so Quit is placed first at the margin.
        const int i = fromRight ? last - 1 - k : first + k;
        const L::ButtonSpec& spec = L::Buttons[static_cast<size_t>(i)];
        plan.buttons[static_cast<size_t>(i)] = {fromRight, inset, top, spec.width * scale, scale};
        // A gap is stored with its left-hand button, so going leftwards it is read from the next
        // one. At full scale the second link's inset is 12 + 64 + 8 = 84.
        const float gap = fromRight ? (i > first ? L::Buttons[static_cast<size_t>(i - 1)].gapAfter : 0) : spec.gapAfter;
        inset += (spec.width + gap) * scale;
    }
}

} // namespace

float TabBarLayout::RunWidth(int first, int last) {
    float w = 0;
    for (int i = first; i < last; ++i) {
        w += Buttons[static_cast<size_t>(i)].width;
        if (i + 1 < last) w += Buttons[static_cast<size_t>(i)].gapAfter;
    }
    return w;
}

TabBarLayout::Plan TabBarLayout::For(float barWidth) {
    Plan plan;
    const float room = barWidth - 2 * EdgeMargin;
    const float tabs = RunWidth(0, TabCount), links = RunWidth(kLinksFirst, kEnd);

    // The tabs take 488 and the links 256. With the margins and the unscaled group gap, full size
    // needs a bar of 784, and MinScale is reached at 598.
    const float oneRow = ScaleToFit(room - GroupGap, tabs + links);
    if (oneRow >= MinScale) {
        PlaceRun(plan, 0, TabCount, false, 0, oneRow);
        PlaceRun(plan, kLinksFirst, kEnd, true, 0, oneRow);
        plan.rows = 1;
    } else {
        // Every row at the scale of the tightest, so that the bar reads as one.
        const float linkScale = ScaleToFit(room, links);
        const float tabRow = std::min(linkScale, ScaleToFit(room, tabs));
        float scale = tabRow;
        if (tabRow >= MinWrappedScale) {
            PlaceRun(plan, 0, TabCount, false, 0, scale);
            plan.rows = 2;
        } else {
            const int half = TabCount / 2;
            // Three tabs need only 242, less than the links' 256, so here the links set the scale.
            scale = std::min(linkScale, ScaleToFit(room, RunWidth(0, half)));
            PlaceRun(plan, 0, half, false, 0, scale);
            PlaceRun(plan, half, TabCount, false, 1, scale);
            plan.rows = 3;
        }
        PlaceRun(plan, kLinksFirst, kEnd, true, plan.rows - 1, scale);
    }
    plan.height = HeightFor(plan.rows);
    return plan;
}

} // namespace mireholt
