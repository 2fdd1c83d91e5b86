/*
 * Pairs the mask with the graphic on its own object, and tells UIStructure when enabling,
 * disabling or the show setting changes what is drawn.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIStructure.h"

namespace engine {

Graphic* Mask::graphic() const { return gameObject() ? GetComponent<Graphic>() : nullptr; }

void Mask::SetShowMaskGraphic(bool v) {
    showMaskGraphic_ = v;
    UIStructure::Changed();
}

void Mask::OnEnable() { UIStructure::Changed(); }
void Mask::OnDisable() { UIStructure::Changed(); }

bool Mask::MaskEnabled() const { return IsActive() && graphic(); }

bool Mask::IsRaycastLocationValid(Vector2 sp, const Camera* cam) const {
    // A disabled mask filters nothing, so it accepts each point.
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, cam);
}

} // namespace engine
