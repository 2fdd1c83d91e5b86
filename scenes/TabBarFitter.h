#pragma once
#include <array>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "scenes/TabBarLayout.h"

namespace engine {
class RectTransform;
class TMP_Text;
}

namespace mireholt {

// Keeps the main menu's tab bar usable at its current width: on the bar's own object (a rect
// stretched along the top of the menu), it places the buttons by TabBarLayout, sizes their
// captions with them, gives the bar the plan's height and starts the content below it. It
// re-fits whenever the bar's width changes, so a resized window is followed in the same frame.
class TabBarFitter : public engine::UIBehaviour {
public:
    // In TabBarLayout's order; each button's caption is the first text below it.
    std::array<engine::Ref<engine::RectTransform>, TabBarLayout::ButtonCount> Buttons;
    // The area under the bar; its top edge is kept at the bar's foot.
    engine::Ref<engine::RectTransform> Content;

    // Fits the bar now when its width differs from the last fit (or always with `force`).
    // Captions are measured, as built, the first time; a missing button or caption is logged
    // once and skipped.
    void Refit(bool force = false);
    // The plan applied last.
    const TabBarLayout::Plan& plan() const { return plan_; }

    void OnRectTransformDimensionsChange() override { Refit(); }
    std::string TypeName() const override { return "TabBarFitter"; }

private:
    struct Caption {
        engine::Ref<engine::TMP_Text> text;
        engine::Ref<engine::RectTransform> rect;
        float fontSize = 0;
        // The caption's offsets from its button's left and right sides.
        float left = 0, right = 0;
    };
    void MeasureCaptions();
    void Apply(const TabBarLayout::Plan& plan);

    TabBarLayout::Plan plan_;
    std::array<Caption, TabBarLayout::ButtonCount> captions_;
    bool measured_ = false;
    bool fitted_ = false;
    bool fitting_ = false;
    float fittedWidth_ = 0;
};

} // namespace mireholt
