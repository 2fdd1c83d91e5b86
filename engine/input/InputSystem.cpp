/*
 * Collects raw input events between frames and replays them once per frame into the keyboard,
 * mouse and touchscreen singletons. QueueEvent checks an event before storing it, so Apply passes
 * values on without testing them again. Update swaps the queues, starts a new frame on the
 * devices, applies the events in arrival order and then closes the frame. Whether a device is
 * present is looked up when an event is applied, not when it is queued.
 */
#include "engine/input/InputSystem.h"
#include "engine/core/StaticReset.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct Queue {
    std::vector<InputEvent> pending;
    std::vector<InputEvent> applying;  // kept to reuse its storage
};

// Built on first use, so it is ready even for a caller that runs during static initialization.
Queue& Events() {
    static Queue q;
    return q;
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Empty when the event is fine, else why it is dropped.
std::string Problem(const InputEvent& e) {
    switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        // Keyboard::Press and Release index their array with this code unchecked, so this test is
        // what keeps them in range.
        if (!IsKeyboardKeyCode(e.key))
            return "key code " + std::to_string(static_cast<int>(e.key)) + " is no keyboard key";
        return {};
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
        if (e.button < 0 || e.button >= Mouse::kButtonCount)
            return "mouse button " + std::to_string(e.button) + " does not exist (0 left, 1 right, 2 middle)";
        return {};
    case InputEventType::MouseMove:
    case InputEventType::TouchBegan:
    case InputEventType::TouchMoved:
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled:
        if (!IsFinite(e.position)) return "position is not finite";
        return {};
    case InputEventType::MouseWheel:
        if (!IsFinite(e.wheel)) return "wheel amount is not finite";
        return {};
    case InputEventType::TextInput:
        if (!Utf8::IsValid(e.text)) return "text is not valid UTF-8";
        return {};
    case InputEventType::FocusLost:
        return {};
    }
    // Reached only by a type value outside the enum, such as one made by a cast.
    return "unknown event type " + std::to_string(static_cast<int>(e.type));
}

} // namespace

void InputSystem::Apply(const InputEvent& e) {
    // An absent device becomes a null pointer, and each case below then skips its event.
    Keyboard* keyboard = Keyboard::present_ ? &Keyboard::Instance() : nullptr;
    Mouse* mouse = Mouse::present_ ? &Mouse::Instance() : nullptr;
    Touchscreen* touch = Touchscreen::present_ ? &Touchscreen::Instance() : nullptr;
    switch (e.type) {
    case InputEventType::KeyDown: if (keyboard) keyboard->Press(e.key); break;
    case InputEventType::KeyUp: if (keyboard) keyboard->Release(e.key); break;
    case InputEventType::TextInput: if (keyboard) keyboard->AppendText(e.text); break;
    case InputEventType::MouseMove: if (mouse) mouse->MoveTo(e.position); break;
    case InputEventType::MouseButtonDown: if (mouse) mouse->Press(e.button); break;
    case InputEventType::MouseButtonUp: if (mouse) mouse->Release(e.button); break;
    case InputEventType::MouseWheel: if (mouse) mouse->AddScroll(e.wheel); break;
    case InputEventType::TouchBegan: if (touch) touch->Began(e.touchId, e.position); break;
    case InputEventType::TouchMoved: if (touch) touch->Moved(e.touchId, e.position); break;
    case InputEventType::TouchEnded: if (touch) touch->Lifted(e.touchId, e.position, false); break;
    case InputEventType::TouchCanceled: if (touch) touch->Lifted(e.touchId, e.position, true); break;
    case InputEventType::FocusLost:
        // Held keys go through the normal release, so they read as released this frame.
        if (keyboard) keyboard->ReleaseAll();
        if (mouse) mouse->ReleaseAll();
        if (touch) touch->CancelAll();
        break;
    }
}

void InputSystem::QueueEvent(InputEvent event) {
    std::string problem = Problem(event);
    if (!problem.empty()) {
        Debug::LogWarning("Input event dropped: " + problem);
        return;
    }
    Events().pending.push_back(std::move(event));
}

void InputSystem::Update() {
    Queue& q = Events();
    // Swapped out first, so an event queued while these are applied waits for the next frame.
    q.applying.swap(q.pending);
    // Has to precede the events: it clears the this-frame flags that the events are about to set.
    // Absent devices are included, so they keep no old flags.
    Keyboard::Instance().BeginFrame();
    Mouse::Instance().BeginFrame();
    Touchscreen::Instance().BeginFrame();
    for (const InputEvent& e : q.applying) Apply(e);
    // Without this the next swap would turn the applied events into pending ones and replay them a
    // frame later. The capacity is kept.
    q.applying.clear();
    // Runs after the last event, so these devices see the frame's final state.
    Mouse::Instance().EndFrame();
    Touchscreen::Instance().EndFrame();
}

void InputSystem::Reset() {
    Queue& q = Events();
    q.pending.clear();
    q.applying.clear();
    Keyboard::Instance().Clear();
    Mouse::Instance().Clear();
    Touchscreen::Instance().Clear();
    Keyboard::present_ = true;
    Mouse::present_ = true;
    Touchscreen::present_ = false;
}

void InputSystem::SetDevicesPresent(bool keyboard, bool mouse, bool touchscreen) {
    // Compared before the flags are overwritten below. A device whose presence doesn't change
    // keeps what it holds.
    if (keyboard != Keyboard::present_) Keyboard::Instance().Clear();
    if (mouse != Mouse::present_) Mouse::Instance().Clear();
    if (touchscreen != Touchscreen::present_) Touchscreen::Instance().Clear();
    Keyboard::present_ = keyboard;
    Mouse::present_ = mouse;
    Touchscreen::present_ = touchscreen;
}

} // namespace engine

// The variable exists for its initializer, which hands Reset to StaticReset during static
// initialization.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&engine::InputSystem::Reset);
