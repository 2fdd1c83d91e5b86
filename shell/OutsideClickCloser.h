#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
}

namespace mireholt {

// Closes a confirmation-style popup while the pointer is held anywhere but on the popup and its
// two buttons, and then takes the runtime click listeners off both buttons (the scene's own
// wiring stays). Configured by its fields only. Main thread only.
class OutsideClickCloser : public engine::MonoBehaviour {
public:
    // Pressing on either button does not count as outside.
    engine::Ref<engine::Button> FirstButton;
    engine::Ref<engine::Button> SecondButton;
    // Hidden to close the popup.
    engine::Ref<engine::GameObject> Popup;

    // What the pointer does this frame, touch first: the first counted touch decides when there
    // is one (Ended stops the frame's handling), else the left mouse button.
    enum class PointerState { Up, Down, TouchEnded };
    // The rule shared with PopupDismisser, which reads the mouse on its own: `mouseHeld` and
    // `mousePosition` are used only when no touch is counted. `position` gets the pointer.
    static PointerState ReadPointer(bool mouseHeld, engine::Vector2 mousePosition, engine::Vector2& position);
    // Down (not Up and not a touch that ended), with the position of the pointer.
    static bool IsPointerDown(engine::Vector2& position);

    void Update() override;
};

} // namespace mireholt
