#include "engine/ui/Mask.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Graphic* Mask::graphic() const { return gameObject() ? GetComponent<Graphic>() : nullptr; }

bool Mask::MaskEnabled() const { return IsActive() && graphic(); }

bool Mask::IsRaycastLocationValid(Vector2 sp, const Camera* cam) const {
    if (!isActiveAndEnabled()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, cam);
}

} // namespace engine
