#pragma once
#include "engine/core/Object.h"

namespace engine {

class Selectable;

// How the arrow keys move the selection away from a selectable. None also keeps a press from
// selecting it.
struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    Mode mode = Mode::Automatic;
    bool wrapAround = false;
    // Explicit mode's neighbours.
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    static Navigation defaultNavigation() { return Navigation(); }
};

} // namespace engine
