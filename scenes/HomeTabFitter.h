#pragma once
#include <array>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "scenes/HomeTabLayout.h"

namespace engine {
class RectTransform;
class TMP_Text;
}

namespace mireholt {

class CommunityFeedPanel;
class MenuDecoration;

// Keeps the main menu's home tab readable at its current size: on the tab's view (the rect the
// page scrolls in), it places the page's parts by HomeTabLayout, sizes and scales the page and
// wraps the texts as the plan says. It fits again when the view's size changes and, checked once
// a frame, when the feed's height changes or the feed is shown or hidden.
class HomeTabFitter : public engine::UIBehaviour {
public:
    // The scroll content; anchored at the view's top left.
    engine::Ref<engine::RectTransform> Page;
    engine::Ref<engine::TMP_Text> Title;
    engine::Ref<engine::TMP_Text> Subtitle;
    engine::Ref<engine::TMP_Text> Tip;
    std::array<engine::Ref<engine::RectTransform>, HomeTabLayout::ShortcutCount> Shortcuts;
    // The panel keeps its own width and height; only its place is set here.
    engine::Ref<CommunityFeedPanel> Feed;
    // The version line, the privacy switch, the full-screen switch.
    std::array<engine::Ref<engine::RectTransform>, HomeTabLayout::FootCount> Foot;
    // Placed in the free room of the view (they sit beside the page, in a rect of the view's
    // size); shrunk away when there is none. Optional.
    std::array<engine::Ref<MenuDecoration>, HomeTabLayout::DecorationCount> Decorations;

    // Fits the page now when its inputs differ from the last fit (or always with `force`).
    // Missing parts are logged once and skipped.
    void Refit(bool force = false);
    // The plan applied last.
    const HomeTabLayout::Plan& plan() const { return plan_; }

    void OnEnable() override { Refit(); }
    void LateUpdate() override { Refit(); }
    void OnRectTransformDimensionsChange() override { Refit(); }
    std::string TypeName() const override { return "HomeTabFitter"; }

private:
    struct Inputs {
        engine::Vector2 view;
        float feedHeight = 0;
        bool feedShown = true;
        // Exact, so that any change at all is followed.
        bool operator==(const Inputs& o) const {
            return view.x == o.view.x && view.y == o.view.y && feedHeight == o.feedHeight && feedShown == o.feedShown;
        }
    };
    Inputs Read() const;
    void Apply(const HomeTabLayout::Plan& plan);
    bool CheckParts();

    HomeTabLayout::Plan plan_;
    Inputs fitted_;
    bool hasFit_ = false;
    bool fitting_ = false;
    bool reported_ = false;
};

} // namespace mireholt
