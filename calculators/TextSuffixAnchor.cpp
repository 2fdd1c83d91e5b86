/*
 * Moves a suffix child to the end of a text's rendered characters. Each placement goes through
 * Refresh, which resolves the parts, measures the text, moves the suffix and records the text and
 * size it worked from. TrackChanges compares against that record, except while refreshFrames_ is
 * above 0, when it places the suffix unconditionally.
 */
#include "calculators/TextSuffixAnchor.h"

#include "calculators/CalculatorTexts.h"
#include "calculators/SuffixPlacement.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"

namespace mireholt {

namespace {

engine::Vector2 RectSize(const engine::TMP_Text* text) {
    auto* rt = dynamic_cast<engine::RectTransform*>(text->transform());
    if (!rt) return {0, 0};
    return rt->rect().size();
}

} // namespace

TextSuffixAnchor* TextSuffixAnchor::EnsureOn(engine::TMP_Text* t) {
    if (!t) return nullptr;
    auto* anchor = t->GetComponent<TextSuffixAnchor>();
    if (!anchor) anchor = t->gameObject()->AddComponent<TextSuffixAnchor>();
    // Set before ResolveParts, which looks for a text on its own object only when none is set.
    anchor->text = t;
    anchor->ResolveParts();
    anchor->refreshFrames_ = SuffixPlacement::RefreshFrames;
    anchor->Refresh();
    return anchor;
}

void TextSuffixAnchor::ResolveParts() {
    if (!text) text = GetComponent<engine::TMP_Text>();
    if (!text) return;
    engine::Transform* textTransform = text->transform();
    if (!suffix || suffix->parent() != textTransform) {
        // A child of another type under the name counts as no suffix.
        if (engine::Transform* child = textTransform->Find(CalculatorTexts::SuffixName))
            suffix = dynamic_cast<engine::RectTransform*>(child);
    }
    if (suffix) {
        suffix->SetAnchorMin({0.5f, 0.5f});
        suffix->SetAnchorMax({0.5f, 0.5f});
        // With the pivot on the left edge, the x set in Refresh is where the suffix begins,
        // whatever its width.
        suffix->SetPivot({0.0f, 0.5f});
    }
}

void TextSuffixAnchor::Refresh() {
    ResolveParts();
    if (!text) return;
    if (auto* fitter = text->GetComponent<engine::ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetEnabled(false);
    if (suffix) {
        // The mesh is normally rebuilt later in the frame, so without this the bounds could still
        // describe the previous text.
        text->ForceMeshUpdate();
        engine::Bounds b = text->textBounds();
        float x = SuffixPlacement::SuffixX(b.center.x, b.extents.x, spacing);
        suffix->SetLocalPosition({x, 0.0f, 0.0f});
    }
    // Recorded even without a suffix; otherwise TrackChanges would see the same change again on
    // every frame.
    lastText_ = text->text();
    lastSize_ = RectSize(text.get());
}

void TextSuffixAnchor::RequestRefresh() {
    // A repeated request restarts the count at 2 and does not add to it.
    refreshFrames_ = SuffixPlacement::RefreshFrames;
    Refresh();
}

void TextSuffixAnchor::OnRectTransformDimensionsChange() {
    // Also sent while the object is being set up, before the anchor is usable.
    if (isActiveAndEnabled()) RequestRefresh();
}

void TextSuffixAnchor::TrackChanges() {
    if (!text) return;
    if (refreshFrames_ > 0) {
        // The count runs 2, 1, 0, so comparing resumes on the third call after a request.
        --refreshFrames_;
        Refresh();
        return;
    }
    if (SuffixPlacement::Changed(lastText_, lastSize_, text->text(), RectSize(text.get()))) Refresh();
}

} // namespace mireholt
