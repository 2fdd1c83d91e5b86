/*
 * Measures the subheading on one line and again wrapped at its own width, then resizes it and
 * lowers the rects below by the difference. Tops are computed from the recorded built values, so
 * repeated fits don't add up.
 */
#include "scenes/PageHeadingFitter.h"

#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

void PageHeadingFitter::Refit(bool force) {
    engine::RectTransform* panel = rectTransform();
    // Resizing rects here can trigger the dimension callback, which would enter Refit again.
    if (fitting_ || !panel) return;
    engine::TMP_Text* text = Subheading.get();
    engine::RectTransform* rt = text ? text->rectTransform() : nullptr;
    if (!rt) {
        // hasFit_ also keeps this error from being logged twice.
        if (!hasFit_) engine::Debug::LogError("PageHeadingFitter: the subheading is missing", this);
        hasFit_ = true;
        return;
    }
    const float width = panel->rect().width;
    if (!force && hasFit_ && width == fittedWidth_) return;
    // Fill Below while its rects still have their built tops, as they are read here.
    if (builtTops_.size() != Below.size()) {
        builtTops_.clear();
        for (const auto& b : Below) builtTops_.push_back(b ? b->offsetMax().y : 0);
    }
    hasFit_ = true;
    fittedWidth_ = width;

    fitting_ = true;
    const float line = text->GetPreferredValues(text->text()).y;
    const float wrapped = text->GetPreferredValues(text->text(), rt->rect().width, 100000).y;
    if (wrapped <= line + 0.5f) {
        text->SetAlignment(engine::TextAlignmentOptions::Left);
        rt->SetAnchoredPosition({rt->anchoredPosition().x, -SubheadingTop});
        rt->SetSizeDelta({rt->sizeDelta().x, SubheadingHeight});
        extra_ = 0;
    } else {
        text->SetAlignment(engine::TextAlignmentOptions::TopLeft);
        // With a line of 16 wrapping to 32, the top goes to 48 + (20 - 16) / 2 = 50 and extra_ is
        // 16.
        rt->SetAnchoredPosition({rt->anchoredPosition().x, -(SubheadingTop + (SubheadingHeight - line) / 2)});
        rt->SetSizeDelta({rt->sizeDelta().x, wrapped});
        extra_ = wrapped - line;
    }
    for (size_t i = 0; i < Below.size(); ++i)
        if (engine::RectTransform* b = Below[i].get()) b->SetOffsetMax({b->offsetMax().x, builtTops_[i] - extra_});
    fitting_ = false;
}

} // namespace mireholt
