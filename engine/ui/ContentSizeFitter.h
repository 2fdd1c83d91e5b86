#pragma once
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sizes its own rect to the minimum or preferred size of what is on its object (a text, a layout
// group), keeping the anchors. Takes effect in the next pre-draw pass or forced rebuild.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
    void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }
    std::string TypeName() const override { return "ContentSizeFitter"; }

private:
    void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

} // namespace engine
