#pragma once
#include "engine/math/Vector2.h"

namespace mireholt {

// The pointer rules the editor's board tools share: where the pointer is, whether it is held and
// whether it is over the user interface. Touches count when they are neither Ended nor Canceled.
// Main thread only.
class EditorPointer {
public:
    // Touches of this frame that are neither Ended nor Canceled.
    static int CountActiveTouches();
    // Touch 0 while a touch is counted; else the mouse when one is present; else false on a
    // mobile platform and the mouse position (zero without a mouse) elsewhere.
    static bool TryGetPointerPosition(engine::Vector2& screenPosition);
    // With no counted touch the left mouse button is held; otherwise touch 0 is neither Ended nor
    // Canceled.
    static bool IsPointerHeld();
    // False without an event system; otherwise whether a UI raycast at the point hits anything.
    static bool IsScreenPointOverUi(engine::Vector2 screenPosition);
    // False without an event system or without a pointer position.
    static bool IsPointerOverUi();
    // Android or iPhone.
    static bool IsMobilePlatform();
};

} // namespace mireholt
