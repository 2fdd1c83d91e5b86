#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "scenes/CardGridLayout.h"

namespace engine {
class RectTransform;
class TMP_Text;
}

namespace mireholt {

// Keeps a menu page's cards on screen: on the view the page scrolls in, it places the cards and
// the parts under them by CardGridLayout and sizes and scales the page, again whenever the
// view's size changes. A subheading that wraps to more lines pushes the view down by them.
class CardGridFitter : public engine::UIBehaviour {
public:
    // The heading and one line of subheading over the view, as built: the view's top inset.
    static constexpr float HeadingHeight = 80;
    static constexpr float SubheadingTop = 48;
    static constexpr float SubheadingHeight = 20;

    CardGridLayout::Spec Spec;
    // A line centred in its box from SubheadingTop, running across the page; optional.
    engine::Ref<engine::TMP_Text> Subheading;
    // The scroll content; anchored at the view's top left.
    engine::Ref<engine::RectTransform> Page;
    // In reading order; Spec.count is taken from here.
    std::vector<engine::Ref<engine::RectTransform>> Cards;
    // Under the cards, each at its own x; narrowed to the page's right margin when wider.
    std::vector<engine::Ref<engine::RectTransform>> Foot;

    // Fits the page now when the view's size differs from the last fit (or always with `force`).
    void Refit(bool force = false);
    const CardGridLayout::Plan& plan() const { return plan_; }

    void OnEnable() override { Refit(); }
    void OnRectTransformDimensionsChange() override { Refit(); }
    std::string TypeName() const override { return "CardGridFitter"; }

private:
    // Gives the subheading the lines it needs at the view's width; returns what they add.
    float FitSubheading(float viewWidth);
    struct FootPart {
        float x = 0, width = 0;
    };
    CardGridLayout::Plan plan_;
    // The foot's parts as built, read at the first fit.
    std::vector<FootPart> foot_;
    engine::Vector2 fittedView_;
    bool hasFit_ = false;
    bool fitting_ = false;
};

} // namespace mireholt
