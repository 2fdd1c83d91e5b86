#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "scenes/CardGridLayout.h"

namespace engine {
class RectTransform;
}

namespace mireholt {

// Keeps a menu page's cards on screen: on the view the page scrolls in, it places the cards and
// the parts under them by CardGridLayout and sizes and scales the page, again whenever the
// view's size changes.
class CardGridFitter : public engine::UIBehaviour {
public:
    CardGridLayout::Spec Spec;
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
