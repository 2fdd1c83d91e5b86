#pragma once

namespace engine {

// Gives scripts and scene dumps the screen place of objects with a renderer: the screen rect
// of the renderer's bounds as the main camera sees them (none without a main camera).
class ScreenRectsOfRenderers {
public:
    // Registers the ScreenRects provider; only the first call does anything. The first renderer
    // made calls it.
    static void Install();
};

} // namespace engine
