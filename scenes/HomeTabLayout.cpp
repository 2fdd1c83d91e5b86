#include "scenes/HomeTabLayout.h"

#include <algorithm>

namespace mireholt {
namespace {

using L = HomeTabLayout;
using engine::Rect;
using engine::Vector2;

Vector2 Measure(const L::TextMeasure& m, float wrap) { return m ? m(wrap) : Vector2(); }

// The title, subtitle, shortcuts and tip down the left, texts wrapped at `room` at most; gives
// the column's foot.
float PlaceLeftColumn(L::Plan& plan, const L::Content& content, float room) {
    plan.subtitleWrap = std::min(L::SubtitleSize.x, room);
    plan.tipWrap = std::min(L::TipSize.x, room);
    plan.title = {L::LeftX, L::TitleTop, std::min(L::TitleSize.x, room), L::TitleSize.y};
    const float subtitleTop = plan.title.yMax() + L::SubtitleGap;
    plan.subtitle = {L::LeftX, subtitleTop, plan.subtitleWrap,
                     std::max(L::SubtitleSize.y, Measure(content.subtitle, plan.subtitleWrap).y)};
    float y = plan.subtitle.yMax() + L::ShortcutsGap;
    for (Rect& r : plan.shortcuts) {
        r = {L::LeftX, y, std::min(L::ShortcutSize.x, room), L::ShortcutSize.y};
        y += L::ShortcutStep;
    }
    const float tipTop = plan.shortcuts.back().yMax() + L::TipGap;
    plan.tip = {L::LeftX, tipTop, plan.tipWrap, std::max(L::TipSize.y, Measure(content.tip, plan.tipWrap).y)};
    return plan.tip.yMax();
}

// The foot's parts along the page's bottom edge: in their built places when the page is wide
// enough for them, else left to right, wrapping to further rows. Gives the foot's height.
float PlaceFoot(L::Plan& plan, float pageWidth) {
    std::array<float, L::FootCount> x{};
    std::array<int, L::FootCount> row{};
    int rows = 1;
    if (L::BuiltFootX.back() + L::FootWidths.back() + L::RightMargin <= pageWidth) {
        x = L::BuiltFootX;
    } else {
        const float limit = pageWidth - L::RightMargin;
        float at = L::LeftX;
        for (int i = 0; i < L::FootCount; ++i) {
            const float w = L::FootWidths[static_cast<size_t>(i)];
            if (at > L::LeftX && at + w > limit) {
                ++rows;
                at = L::LeftX;
            }
            x[static_cast<size_t>(i)] = at;
            row[static_cast<size_t>(i)] = rows - 1;
            at += w + L::FootItemGap;
        }
    }
    const float height = static_cast<float>(rows) * L::FootRowHeight + static_cast<float>(rows - 1) * L::FootRowGap;
    // Rows are counted from the top of the foot; the page's height is not known yet, so the
    // caller moves them down to the page's foot.
    for (size_t i = 0; i < plan.foot.size(); ++i) {
        const float rowTop = static_cast<float>(row[i]) * (L::FootRowHeight + L::FootRowGap);
        plan.foot[i] = {x[i], rowTop + (L::FootRowHeight - L::FootHeights[i]) / 2, L::FootWidths[i], L::FootHeights[i]};
    }
    return height;
}

} // namespace

HomeTabLayout::Plan HomeTabLayout::For(Vector2 view, const Content& content) {
    Plan plan;
    const float width = std::max(view.x, 0.0f), height = std::max(view.y, 0.0f);
    const float cardLeft = width - CardRightInset - CardWidth;
    const float leftRoom = cardLeft - ColumnGap - LeftX;
    const float cardHeight = CardHeight(content.feedHeight);
    const float narrowest = std::max(ShortcutSize.x, content.titleWidth);

    const float builtNeeds = std::max({narrowest, Measure(content.subtitle, SubtitleSize.x).x,
                                       Measure(content.tip, TipSize.x).x});
    float contentBottom = 0;
    if (leftRoom >= narrowest) {
        plan.arrangement = builtNeeds <= leftRoom ? Arrangement::Built : Arrangement::TwoColumns;
        // As built, the texts keep their built widths even where they pass the card's edge:
        // their words stop short of it.
        const float room = plan.arrangement == Arrangement::Built ? TipSize.x : leftRoom;
        contentBottom = PlaceLeftColumn(plan, content, room);
        plan.card = {cardLeft, CardTop, CardWidth, cardHeight};
        plan.pageSize = {width, height};
    } else {
        plan.arrangement = Arrangement::OneColumn;
        const float pageWidth = std::max(width, MinPageWidth);
        plan.scale = width / pageWidth;
        plan.pageSize = {pageWidth, plan.scale > 0 ? height / plan.scale : 0};
        contentBottom = PlaceLeftColumn(plan, content, pageWidth - 2 * LeftX);
        plan.card = {LeftX, contentBottom + StackGap, CardWidth, cardHeight};
    }
    if (content.feedShown) contentBottom = std::max(contentBottom, plan.card.yMax());

    const float footHeight = PlaceFoot(plan, plan.pageSize.x);
    plan.pageSize.y = std::max(plan.pageSize.y, contentBottom + StackGap + footHeight + FootBottomInset);
    const float footTop = plan.pageSize.y - FootBottomInset - footHeight;
    for (Rect& r : plan.foot) r.y += footTop;
    return plan;
}

} // namespace mireholt
