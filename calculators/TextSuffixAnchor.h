#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "engine/ui/UIBehaviour.h"

namespace mireholt {

// Keeps a result text's suffix child (named CalculatorTexts::SuffixName) just after the text's
// last visible character: placed when asked and in the two frames after, and whenever the text
// or the size of its rect changes.
class TextSuffixAnchor : public engine::UIBehaviour {
public:
    // The text followed; the text on this object when none is set.
    engine::Ref<engine::TMP_Text> text;
    // The child placed after the text; looked up by name under the text when unset or elsewhere.
    engine::Ref<engine::RectTransform> suffix;
    // Gap between the end of the text and the suffix.
    float spacing = 8.0f;

    // The anchor on the text's object (added when there is none), pointed at the text and
    // refreshed now and in the next two frames; nullptr for no text.
    static TextSuffixAnchor* EnsureOn(engine::TMP_Text* text);

    // Finds the text and the suffix and gives the suffix its centred anchors and left pivot.
    void ResolveParts();
    // Places the suffix now and records what it was placed for.
    void Refresh();
    // Refresh now and in each of the next two frames.
    void RequestRefresh();
    // The per-frame check: a pending refresh, or a change of the text or its rect's size.
    void TrackChanges();

    const std::string& lastText() const { return lastText_; }
    engine::Vector2 lastSize() const { return lastSize_; }
    int refreshFrames() const { return refreshFrames_; }

    void Awake() override { ResolveParts(); }
    void OnEnable() override { RequestRefresh(); }
    void OnRectTransformDimensionsChange() override;
    void LateUpdate() override { TrackChanges(); }
    std::string TypeName() const override { return "TextSuffixAnchor"; }

private:
    std::string lastText_;
    engine::Vector2 lastSize_;
    int refreshFrames_ = 0;
};

} // namespace mireholt
