#pragma once
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

// Hides what lies below its object outside the rect of the graphic on its object (drawn as a
// rectangle clip, whatever the graphic's shape), and keeps the pointer from hitting it there.
// The graphic itself is drawn only when showMaskGraphic is set.
class Mask : public UIBehaviour, public ICanvasRaycastFilter {
public:
    Mask() = default;
    Mask(const Mask&) = default;

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v);
    Graphic* graphic() const;
    // Enabled, active and with a graphic to mask by.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Mask"; }

private:
    bool showMaskGraphic_ = true;
};

} // namespace engine
