/*
 * Recomputes the list's top edge after each frame's updates and writes it only when it differs.
 */
#include "scenes/PaletteListFitter.h"

#include "engine/core/GameObject.h"

namespace mireholt {

void PaletteListFitter::LateUpdate() {
    if (!List) return;
    float top = TopInset;
    if (TagPanel && TagContent && TagPanel->gameObject()->activeSelf())
        top = TopInset + TagContent->rect().height + Gap;
    const engine::Vector2 max = List->offsetMax();
    // Offsets point up, so an inset of 30 is stored as -30.
    if (max.y != -top) List->SetOffsetMax({max.x, -top});
}

} // namespace mireholt
