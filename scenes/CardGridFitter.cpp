/*
 * Turns the view's current size into a plan through CardGridLayout::For and writes that plan onto
 * the page, its cards and the foot parts. Both engine callbacks call Refit, which returns early
 * while a fit is running or when the size has not changed.
 */
#include "scenes/CardGridFitter.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {

void CardGridFitter::Refit(bool force) {
    engine::RectTransform* view = rectTransform();
    engine::RectTransform* page = Page.get();
    if (fitting_ || !view) return;
    if (!page) {
        // hasFit_ also marks the error as reported, so repeated calls without a page log it at
        // most once.
        if (!hasFit_) engine::Debug::LogError("CardGridFitter: the page to fit is missing", this);
        hasFit_ = true;
        return;
    }
    const engine::Vector2 size = view->rect().size();
    if (!force && hasFit_ && size.x == fittedView_.x && size.y == fittedView_.y) return;
    // Read before the first SetLayout below overwrites x and width, so a part narrowed on a small
    // view can widen again on a larger one.
    if (foot_.size() != Foot.size()) {
        foot_.clear();
        for (const auto& f : Foot)
            foot_.push_back(f ? FootPart{f->anchoredPosition().x, f->sizeDelta().x} : FootPart{});
    }
    hasFit_ = true;
    fittedView_ = size;
    CardGridLayout::Spec spec = Spec;
    spec.count = static_cast<int>(Cards.size());
    plan_ = CardGridLayout::For(size, spec);

    // Moving the parts can come back here through their own size changes.
    fitting_ = true;
    page->SetAnchorMin({0, 1});
    page->SetAnchorMax({0, 1});
    page->SetPivot({0, 1});
    page->SetSizeDelta(plan_.pageSize);
    page->SetLocalScale({plan_.scale, plan_.scale, 1});
    for (size_t i = 0; i < Cards.size(); ++i) {
        if (engine::RectTransform* card = Cards[i].get()) {
            const engine::Rect& r = plan_.cards[i];
            card->SetLayout({0, 1}, {0, 1}, {0, 1}, {r.x, -r.y}, {r.width, r.height});
        }
    }
    const float right = plan_.pageSize.x - spec.right;
    for (size_t i = 0; i < Foot.size(); ++i) {
        engine::RectTransform* part = Foot[i].get();
        if (!part) continue;
        // With `right` at 300, a part at x 200 built 150 wide gets 100; one that starts beyond 300
        // gets 0, not a negative width.
        const float width = std::max(0.0f, std::min(foot_[i].width, right - foot_[i].x));
        part->SetLayout({0, 1}, {0, 1}, {0, 1}, {foot_[i].x, -plan_.footTop}, {width, part->sizeDelta().y});
    }
    fitting_ = false;
}

} // namespace mireholt
