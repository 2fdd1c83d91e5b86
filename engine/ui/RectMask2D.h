#pragma once
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips everything below its object to its rect (grown or shrunk by `padding`), for drawing and
// for the pointer. Nested masks clip to the intersection.
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;

    // Insets from the left, bottom, right and top edges (positive shrinks).
    float paddingLeft() const { return padding_[0]; }
    float paddingBottom() const { return padding_[1]; }
    float paddingRight() const { return padding_[2]; }
    float paddingTop() const { return padding_[3]; }
    void SetPadding(float left, float bottom, float right, float top) {
        padding_[0] = left;
        padding_[1] = bottom;
        padding_[2] = right;
        padding_[3] = top;
    }

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "RectMask2D"; }

private:
    float padding_[4] = {0, 0, 0, 0};
};

} // namespace engine
