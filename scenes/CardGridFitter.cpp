#include "scenes/CardGridFitter.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

float CardGridFitter::FitSubheading(float viewWidth) {
    engine::TMP_Text* text = Subheading.get();
    engine::RectTransform* rt = text ? text->rectTransform() : nullptr;
    if (!rt) return 0;
    const float line = text->GetPreferredValues(text->text()).y;
    const float wrapped = text->GetPreferredValues(text->text(), viewWidth - Spec.left - Spec.right, 100000).y;
    if (wrapped <= line + 0.5f) {
        // One line: centred in its box, as built.
        text->SetAlignment(engine::TextAlignmentOptions::Left);
        rt->SetAnchoredPosition({rt->anchoredPosition().x, -SubheadingTop});
        rt->SetSizeDelta({rt->sizeDelta().x, SubheadingHeight});
        return 0;
    }
    // More: hung from where the one line's top was, the lines below it adding to the inset.
    text->SetAlignment(engine::TextAlignmentOptions::TopLeft);
    rt->SetAnchoredPosition({rt->anchoredPosition().x, -(SubheadingTop + (SubheadingHeight - line) / 2)});
    rt->SetSizeDelta({rt->sizeDelta().x, wrapped});
    return wrapped - line;
}

void CardGridFitter::Refit(bool force) {
    engine::RectTransform* view = rectTransform();
    engine::RectTransform* page = Page.get();
    if (fitting_ || !view) return;
    if (!page) {
        if (!hasFit_) engine::Debug::LogError("CardGridFitter: the page to fit is missing", this);
        hasFit_ = true;
        return;
    }
    if (!force && hasFit_ && view->rect().width == fittedView_.x && view->rect().height == fittedView_.y) return;
    // The view's top first, since it changes the height the cards have.
    fitting_ = true;
    view->SetOffsetMax({view->offsetMax().x, -(HeadingHeight + FitSubheading(view->rect().width))});
    fitting_ = false;
    const engine::Vector2 size = view->rect().size();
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
        const float width = std::max(0.0f, std::min(foot_[i].width, right - foot_[i].x));
        part->SetLayout({0, 1}, {0, 1}, {0, 1}, {foot_[i].x, -plan_.footTop}, {width, part->sizeDelta().y});
    }
    fitting_ = false;
}

} // namespace mireholt
