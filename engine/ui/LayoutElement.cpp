/*
 * Queues a layout rebuild for this object, unless it is inactive and the call isn't forced.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutElement::SetDirty(bool evenIfInactive) {
    if (!gameObject() || (!evenIfInactive && !IsActive())) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

} // namespace engine
