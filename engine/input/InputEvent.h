#pragma once
#include <string>
#include <utility>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventType {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TextInput,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    FocusLost,  // the window lost the keyboard: every held key, button and touch is let go
};

// One raw event as the backend or the script player saw it, queued with InputSystem::QueueEvent.
// Positions are screen pixels with the origin at the bottom left: the backend flips the window
// system's top-left y once, before queueing.
struct InputEvent {
    InputEventType type = InputEventType::FocusLost;
    KeyCode key = KeyCode::None;  // KeyDown, KeyUp
    int button = 0;               // mouse buttons: 0 left, 1 right, 2 middle
    int touchId = 0;              // touch events
    Vector2 position;             // MouseMove and touch events
    Vector2 wheel;                // MouseWheel: x horizontal, y vertical; one notch is 1.0
    std::string text;             // TextInput, UTF-8

    static InputEvent KeyDown(KeyCode k) { return WithKey(InputEventType::KeyDown, k); }
    static InputEvent KeyUp(KeyCode k) { return WithKey(InputEventType::KeyUp, k); }
    static InputEvent MouseMove(Vector2 p) { return WithPosition(InputEventType::MouseMove, 0, p); }
    static InputEvent MouseButtonDown(int b) { return WithButton(InputEventType::MouseButtonDown, b); }
    static InputEvent MouseButtonUp(int b) { return WithButton(InputEventType::MouseButtonUp, b); }
    // Notches turned this event: dy up positive, dx right positive; fractions for smooth wheels.
    static InputEvent MouseWheel(float dy, float dx = 0.0f) {
        InputEvent e;
        e.type = InputEventType::MouseWheel;
        e.wheel = {dx, dy};
        return e;
    }
    static InputEvent TextInput(std::string utf8) {
        InputEvent e;
        e.type = InputEventType::TextInput;
        e.text = std::move(utf8);
        return e;
    }
    static InputEvent TouchBegan(int id, Vector2 p) { return WithPosition(InputEventType::TouchBegan, id, p); }
    static InputEvent TouchMoved(int id, Vector2 p) { return WithPosition(InputEventType::TouchMoved, id, p); }
    static InputEvent TouchEnded(int id, Vector2 p) { return WithPosition(InputEventType::TouchEnded, id, p); }
    static InputEvent TouchCanceled(int id, Vector2 p) { return WithPosition(InputEventType::TouchCanceled, id, p); }
    static InputEvent FocusLost() { return InputEvent{}; }

private:
    static InputEvent WithKey(InputEventType t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent WithButton(InputEventType t, int b) {
        InputEvent e;
        e.type = t;
        e.button = b;
        return e;
    }
    static InputEvent WithPosition(InputEventType t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.touchId = id;
        e.position = p;
        return e;
    }
};

} // namespace engine
