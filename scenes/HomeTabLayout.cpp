#include "scenes/HomeTabLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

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


// ----- Decorations.

namespace {

// A box by its centre and half extents, in the view's units from its top left, y downwards.
struct Box {
    Vector2 centre, half;
    bool Overlaps(const Box& o) const {
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x && std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

Box BoxOf(const Rect& r, float scale) {
    return {Vector2{(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale}, Vector2{r.width / 2 * scale, r.height / 2 * scale}};
}

} // namespace

std::array<std::optional<Vector2>, HomeTabLayout::DecorationCount> HomeTabLayout::DecorationPlaces(
    Vector2 view, const Plan& plan, std::span<const Vector2, DecorationCount> preferred) {
    std::array<std::optional<Vector2>, DecorationCount> places;
    // A page that scrolls would carry its parts under them.
    if (plan.pageSize.y * plan.scale > view.y + 0.5f || view.x <= 0 || view.y <= 0) return places;
    std::vector<Box> taken;
    auto take = [&](const Rect& r) {
        if (r.width > 0 && r.height > 0) taken.push_back(BoxOf(r, plan.scale));
    };
    take(plan.title);
    take(plan.subtitle);
    take(plan.tip);
    for (const Rect& r : plan.shortcuts) take(r);
    for (const Rect& r : plan.foot) take(r);
    if (plan.card.width > 0) take(plan.card);
    // What a decoration may cover once jittered and turned, and the room kept around it.
    const Vector2 reach{DecorationReach + DecorationJitter.x, DecorationReach + DecorationJitter.y};
    const Vector2 room = reach + Vector2{DecorationGap, DecorationGap};
    auto free = [&](Vector2 c) {
        if (c.x - reach.x < 0 || c.y - reach.y < 0 || c.x + reach.x > view.x || c.y + reach.y > view.y) return false;
        const Box box{c, room};
        for (const Box& t : taken)
            if (box.Overlaps(t)) return false;
        return true;
    };
    const float limit = std::max(view.x, view.y);
    for (size_t i = 0; i < DecorationCount; ++i) {
        // The preferred place is given around the view's centre (y up) for an 800 × 436 view.
        const Vector2 want{view.x / 2 + preferred[i].x * view.x / 800, view.y / 2 - preferred[i].y * view.y / 436};
        for (float r = 0; r <= limit && !places[i]; r += DecorationSearchStep) {
            // The square ring at distance r, nearest points first along each side.
            const int steps = std::max(1, static_cast<int>(r / DecorationSearchStep));
            for (int k = 0; k <= steps && !places[i]; ++k) {
                const float d = static_cast<float>(k) * DecorationSearchStep;
                for (Vector2 c : {Vector2{want.x + d, want.y - r}, Vector2{want.x - d, want.y - r}, Vector2{want.x + d, want.y + r},
                                  Vector2{want.x - d, want.y + r}, Vector2{want.x - r, want.y + d}, Vector2{want.x - r, want.y - d},
                                  Vector2{want.x + r, want.y + d}, Vector2{want.x + r, want.y - d}})
                    if (free(c)) {
                        places[i] = c;
                        break;
                    }
            }
        }
        if (places[i]) taken.push_back({*places[i], reach});
    }
    // Back to the centred form the decorations are placed in (y up).
    for (auto& p : places)
        if (p) p = Vector2{p->x - view.x / 2, view.y / 2 - p->y};
    return places;
}

} // namespace mireholt
