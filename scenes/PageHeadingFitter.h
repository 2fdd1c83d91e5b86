#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class RectTransform;
class TMP_Text;
}

namespace mireholt {

// Keeps a menu page's subheading whole at the page's width: on the page's panel, it lets the
// subheading (one line centred in its box, as built, running across the panel) wrap onto more
// lines hung from where that line's top was, and moves what lies under the heading down by the
// lines it adds. Fits again whenever the panel's size changes.
class PageHeadingFitter : public engine::UIBehaviour {
public:
    static constexpr float SubheadingTop = 48;
    static constexpr float SubheadingHeight = 20;

    engine::Ref<engine::TMP_Text> Subheading;
    // Rects under the heading; their top edges keep their built distance below the extra lines.
    std::vector<engine::Ref<engine::RectTransform>> Below;

    // Fits now when the panel's width differs from the last fit (or always with `force`).
    void Refit(bool force = false);
    // What the wrapped lines add to the heading, in canvas units.
    float extraHeight() const { return extra_; }

    void OnEnable() override { Refit(); }
    void OnRectTransformDimensionsChange() override { Refit(); }
    std::string TypeName() const override { return "PageHeadingFitter"; }

private:
    std::vector<float> builtTops_;
    float extra_ = 0;
    float fittedWidth_ = 0;
    bool hasFit_ = false;
    bool fitting_ = false;
};

} // namespace mireholt
