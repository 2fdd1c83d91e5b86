#pragma once
#include "engine/input/ButtonControl.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shell/LegacyTouch.h"

namespace mireholt {

// Key, mouse-button, pointer, scroll and touch queries in the shape of key codes and button
// numbers, over the engine's input devices. Keeps no state: every call reads the current devices
// afresh, and a missing device reads as nothing held, zero or the empty touch. Only 64 key codes
// (letters, both digit rows, Enter, the arrows, the modifiers, a few others) map to keys; every
// other code is never held and never pressed. Main thread only.
class LegacyInput {
public:
    // The keyboard key of a mapped code; nullptr without a keyboard or for an unmapped code.
    static const engine::ButtonControl* KeyControlFor(engine::KeyCode keyCode);
    // One of the 64 mapped codes.
    static bool IsMappedKey(engine::KeyCode keyCode);
    static bool GetKey(engine::KeyCode keyCode);
    static bool GetKeyDown(engine::KeyCode keyCode);

    // 0 left, 1 right, 2 middle; nullptr without a mouse or for any other number.
    static const engine::ButtonControl* MouseButtonControl(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool MousePresent();
    // Screen pixels, z always 0; the origin without a mouse.
    static engine::Vector3 MousePosition();
    // The wheel as the input system reports it this frame (one notch is 1.0), not rescaled.
    static engine::Vector2 MouseScrollDelta();

    // Any keyboard key (mapped or not) or the left, right or middle button went down this frame.
    static bool AnyInputPressedThisFrame();

    // The touches counted by IsActiveTouch; 0 without a touchscreen.
    static int TouchCount();
    // The index-th active touch in the device's order; the empty touch for no such touch.
    static LegacyTouch GetTouch(int index);
    // Held, or in phase Began, Moved or Stationary. A touch that ended this frame still counts
    // while its press reads as held.
    static bool IsActiveTouch(const engine::Touch* touch);
    // Began → 0, Moved → 1, Ended → 3, Canceled → 4, anything else → 2.
    static int ToLegacyTouchPhase(engine::TouchPhase phase);
};

} // namespace mireholt
