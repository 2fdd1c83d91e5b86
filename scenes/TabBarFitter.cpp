/*
 * Carries a computed tab bar arrangement over to the real buttons and captions. A change of the
 * bar's dimensions leads to Refit, which gets a plan for the current width and passes it to Apply.
 * Captions are measured once, before the first plan is applied, and each fit scales those stored
 * values, so repeated resizing cannot add up rounding errors.
 */
#include "scenes/TabBarFitter.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

void TabBarFitter::MeasureCaptions() {
    // Set even if something turns out to be missing, so the errors are not repeated at each fit. A
    // skipped entry keeps its null references, which Apply passes over.
    measured_ = true;
    for (size_t i = 0; i < Buttons.size(); ++i) {
        engine::RectTransform* button = Buttons[i].get();
        if (!button) {
            engine::Debug::LogError("TabBarFitter: tab bar button " + std::to_string(i + 1) + " is missing", this);
            continue;
        }
        engine::TMP_Text* text = button->GetComponentInChildren<engine::TMP_Text>(true);
        if (!text) {
            engine::Debug::LogError("TabBarFitter: " + button->gameObject()->name() + " has no caption", this);
            continue;
        }
        engine::RectTransform* rect = text->rectTransform();
        captions_[i] = {text, rect, text->fontSize(), rect ? rect->offsetMin().x : 0, rect ? rect->offsetMax().x : 0};
    }
}

void TabBarFitter::Refit(bool force) {
    engine::RectTransform* bar = rectTransform();
    if (!bar || fitting_) return;
    const float width = bar->rect().width;
    if (!force && fitted_ && width == fittedWidth_) return;
    if (!measured_) MeasureCaptions();
    fitted_ = true;
    fittedWidth_ = width;
    // Setting the bar's height below comes back here as a change of its dimensions.
    fitting_ = true;
    Apply(TabBarLayout::For(width));
    fitting_ = false;
}

void TabBarFitter::Apply(const TabBarLayout::Plan& plan) {
    plan_ = plan;
    engine::RectTransform* bar = rectTransform();
    // Only the height changes; the horizontal part belongs to the stretched bar and is passed back
    // as it is.
    bar->SetSizeDelta({bar->sizeDelta().x, plan.height});
    if (engine::RectTransform* content = Content.get())
        content->SetOffsetMax({content->offsetMax().x, -plan.height});
    for (size_t i = 0; i < Buttons.size(); ++i) {
        engine::RectTransform* button = Buttons[i].get();
        if (!button) continue;
        const TabBarLayout::Placement& p = plan.buttons[i];
        const float side = p.fromRight ? 1.0f : 0.0f;
        // Anchors and pivot share one top corner, so the inset counts from that side and is
        // negated at the right end: an inset of 12 becomes x = -12 there.
        button->SetLayout({side, 1}, {side, 1}, {side, 1}, {p.fromRight ? -p.inset : p.inset, -p.top},
                          {p.width, TabBarLayout::ButtonHeight});
        const Caption& c = captions_[i];
        if (engine::TMP_Text* text = c.text.get()) text->SetFontSize(c.fontSize * p.scale);
        if (engine::RectTransform* rect = c.rect.get()) {
            rect->SetOffsetMin({c.left * p.scale, rect->offsetMin().y});
            rect->SetOffsetMax({c.right * p.scale, rect->offsetMax().y});
        }
    }
}

} // namespace mireholt
