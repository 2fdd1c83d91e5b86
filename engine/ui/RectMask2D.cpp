/*
 * Limits pointer hits to a padded rect, and reports a structure change whenever the mask goes on
 * or off.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIStructure.h"

namespace engine {

void RectMask2D::OnEnable() { UIStructure::Changed(); }
void RectMask2D::OnDisable() { UIStructure::Changed(); }

bool RectMask2D::IsRaycastLocationValid(Vector2 sp, const Camera* cam) const {
    if (!isActiveAndEnabled()) return true;
    // Signs flip because the helper grows by its padding: an inset of 10 passes -10.
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, cam, -padding_[0], -padding_[1],
                                                              -padding_[2], -padding_[3]);
}

} // namespace engine
