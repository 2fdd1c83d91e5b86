/*
 * Key, mouse and touch queries fetch their device anew, turn a null device into a neutral answer
 * and then read a control on it. Key queries go through KeyControlFor, and so through IsMappedKey;
 * queries for a numbered button go through MouseButtonControl. The touch queries walk the device's
 * list with IsActiveTouch as their filter, so an index below TouchCount finds a touch in GetTouch
 * as long as the list has not changed between the two calls.
 */
#include "shell/LegacyInput.h"

#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace mireholt {

using engine::KeyCode;

bool LegacyInput::IsMappedKey(KeyCode keyCode) {
    int code = static_cast<int>(keyCode);
    // These 18 codes are tested one by one. With the three ranges below (10 digits, 26 letters, 10
    // keypad digits) they make up the 64 mapped codes.
    switch (keyCode) {
        case KeyCode::Backspace:
        case KeyCode::Tab:
        case KeyCode::Return:
        case KeyCode::Escape:
        case KeyCode::Space:
        case KeyCode::Minus:
        case KeyCode::Equals:
        case KeyCode::KeypadEnter:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::RightArrow:
        case KeyCode::LeftArrow:
        case KeyCode::RightShift:
        case KeyCode::LeftShift:
        case KeyCode::RightControl:
        case KeyCode::LeftControl:
        case KeyCode::RightAlt:
        case KeyCode::LeftAlt:
            return true;
        default:
            break;
    }
    // Each range test relies on its codes being consecutive numbers in KeyCode.
    return (code >= static_cast<int>(KeyCode::Alpha0) && code <= static_cast<int>(KeyCode::Alpha9)) ||
           (code >= static_cast<int>(KeyCode::A) && code <= static_cast<int>(KeyCode::Z)) ||
           (code >= static_cast<int>(KeyCode::Keypad0) && code <= static_cast<int>(KeyCode::Keypad9));
}

const engine::ButtonControl* LegacyInput::KeyControlFor(KeyCode keyCode) {
    const engine::Keyboard* keyboard = engine::Keyboard::current();
    // The mapping test comes before the lookup, so the keyboard is never asked for a code outside
    // the mapped set.
    if (!keyboard || !IsMappedKey(keyCode)) return nullptr;
    return &keyboard->key(keyCode);
}

bool LegacyInput::GetKey(KeyCode keyCode) {
    const engine::ButtonControl* control = KeyControlFor(keyCode);
    return control && control->isPressed();
}

bool LegacyInput::GetKeyDown(KeyCode keyCode) {
    const engine::ButtonControl* control = KeyControlFor(keyCode);
    return control && control->wasPressedThisFrame();
}

const engine::ButtonControl* LegacyInput::MouseButtonControl(int button) {
    const engine::Mouse* mouse = engine::Mouse::current();
    return mouse ? mouse->button(button) : nullptr;
}

bool LegacyInput::GetMouseButton(int button) {
    const engine::ButtonControl* control = MouseButtonControl(button);
    return control && control->isPressed();
}

bool LegacyInput::GetMouseButtonDown(int button) {
    const engine::ButtonControl* control = MouseButtonControl(button);
    return control && control->wasPressedThisFrame();
}

bool LegacyInput::GetMouseButtonUp(int button) {
    const engine::ButtonControl* control = MouseButtonControl(button);
    return control && control->wasReleasedThisFrame();
}

bool LegacyInput::MousePresent() { return engine::Mouse::current() != nullptr; }

engine::Vector3 LegacyInput::MousePosition() {
    const engine::Mouse* mouse = engine::Mouse::current();
    // A missing mouse reads the same as a pointer at the origin; MousePresent tells the two apart.
    if (!mouse) return {};
    engine::Vector2 p = mouse->position();
    return {p.x, p.y, 0.0f};
}

engine::Vector2 LegacyInput::MouseScrollDelta() {
    const engine::Mouse* mouse = engine::Mouse::current();
    return mouse ? mouse->scroll() : engine::Vector2{};
}

bool LegacyInput::AnyInputPressedThisFrame() {
    // Asks the keyboard's own any-key control rather than KeyControlFor, which would leave out
    // unmapped keys. A keyboard without a new press falls through to the mouse.
    if (const engine::Keyboard* keyboard = engine::Keyboard::current())
        if (keyboard->anyKey().wasPressedThisFrame()) return true;
    if (const engine::Mouse* mouse = engine::Mouse::current())
        return mouse->leftButton().wasPressedThisFrame() || mouse->rightButton().wasPressedThisFrame() ||
               mouse->middleButton().wasPressedThisFrame();
    return false;
}

bool LegacyInput::IsActiveTouch(const engine::Touch* touch) {
    if (!touch) return false;
    // The press decides first; the phase matters only once it reads as released. A released touch
    // in phase Ended or Canceled is therefore not active.
    if (touch->press().isPressed()) return true;
    engine::TouchPhase phase = touch->phase();
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
           phase == engine::TouchPhase::Stationary;
}

int LegacyInput::ToLegacyTouchPhase(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began: return 0;
        case engine::TouchPhase::Moved: return 1;
        case engine::TouchPhase::Ended: return 3;
        case engine::TouchPhase::Canceled: return 4;
        // Stationary has no case of its own and gets its 2 here.
        default: return 2;
    }
}

int LegacyInput::TouchCount() {
    const engine::Touchscreen* screen = engine::Touchscreen::current();
    if (!screen) return 0;
    int count = 0;
    for (const engine::Touch& touch : screen->touches())
        if (IsActiveTouch(&touch)) ++count;
    return count;
}

LegacyTouch LegacyInput::GetTouch(int index) {
    const engine::Touchscreen* screen = engine::Touchscreen::current();
    if (!screen || index < 0) return {};
    int seen = 0;
    for (const engine::Touch& touch : screen->touches()) {
        if (!IsActiveTouch(&touch)) continue;
        // Compares first and counts after, so seen is the number of active touches already passed.
        // For index 1 over an inactive and two active touches, the first is skipped, the second
        // compares 0 and the third compares 1 and is returned.
        if (seen++ == index)
            return {touch.touchId(), touch.position(), touch.delta(), ToLegacyTouchPhase(touch.phase())};
    }
    return {};
}

} // namespace mireholt
