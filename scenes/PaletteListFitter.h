#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {

// Keeps the palette's item list below the tag panel while that is shown, so that the list the
// tags narrow stays in view; checked once a frame.
class PaletteListFitter : public engine::MonoBehaviour {
public:
    // The list (the palette's viewport), stretched over the drawer's panel.
    engine::Ref<engine::RectTransform> List;
    engine::Ref<engine::RectTransform> TagPanel;
    // The tag panel's visible part, as tall as its rows.
    engine::Ref<engine::RectTransform> TagContent;
    // The list's top inset below the panel's top while the tag panel is hidden.
    float TopInset = 0.0f;
    // Between the tag panel's foot and the list.
    float Gap = 6.0f;

    void LateUpdate() override;

    std::string TypeName() const override { return "PaletteListFitter"; }
};

} // namespace mireholt
