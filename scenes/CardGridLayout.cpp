/*
 * Computes a plan by arithmetic alone: the view's width fixes the scale and the columns, the
 * columns fix the rows and card places, and the last card fixes the foot and the page's height.
 */
#include "scenes/CardGridLayout.h"

#include <algorithm>
#include <cmath>

namespace mireholt {

CardGridLayout::Plan CardGridLayout::For(engine::Vector2 view, const Spec& spec) {
    Plan plan;
    const float width = std::max(view.x, 0.0f), height = std::max(view.y, 0.0f);
    const float narrowest = spec.left + spec.cardSize.x + spec.right;
    const float pageWidth = std::max(width, narrowest);
    plan.scale = pageWidth > 0 ? width / pageWidth : 1;
    const float room = pageWidth - spec.left - spec.right;
    const float step = spec.cardSize.x + spec.gap.x;
    // n cards need only n - 1 gaps, so one gap is added before dividing: room 430, cards 100 wide
    // and gap 10 give 440 / 110 = 4 columns.
    const int fit = step > 0 ? static_cast<int>(std::floor((room + spec.gap.x) / step)) : 1;
    plan.columns = std::clamp(fit, 1, std::max(spec.maxColumns, 1));
    const int count = std::max(spec.count, 0);
    plan.rows = (count + plan.columns - 1) / plan.columns;
    for (int i = 0; i < count; ++i) {
        const float col = static_cast<float>(i % plan.columns), row = static_cast<float>(i / plan.columns);
        plan.cards.push_back({spec.left + col * step, spec.top + row * (spec.cardSize.y + spec.gap.y), spec.cardSize.x,
                              spec.cardSize.y});
    }
    const float gridBottom = plan.cards.empty() ? spec.top : plan.cards.back().yMax();
    plan.footTop = gridBottom + spec.footGap;
    // The page is drawn shrunk, so at scale 0.5 a view 400 high needs a page 800 high to fill it.
    const float viewHeight = plan.scale > 0 ? height / plan.scale : 0;
    plan.pageSize = {pageWidth, std::max(viewHeight, plan.footTop + spec.footHeight + spec.bottom)};
    return plan;
}

} // namespace mireholt
