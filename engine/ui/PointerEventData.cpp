/*
 * Looks up the tracked objects on request and remembers the previous press.
 */
#include "engine/ui/PointerEventData.h"

#include "engine/ui/EventSystem.h"

namespace engine {

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

std::vector<GameObject*> PointerEventData::hovered() const {
    std::vector<GameObject*> out;
    // Entries whose reference has become null are left out.
    for (const auto& h : hovered_)
        if (h) out.push_back(h.get());
    return out;
}

void PointerEventData::SetPointerPress(GameObject* g) {
    // Setting the same object again must not overwrite lastPress_ with it.
    if (pointerPress_.get() == g) return;
    lastPress_ = pointerPress_;
    pointerPress_ = g;
}

} // namespace engine
