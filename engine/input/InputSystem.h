#pragma once
#include "engine/input/InputEvent.h"

namespace engine {

// Turns raw events into the device states that Keyboard, Mouse and Touchscreen report. The
// backend and the script player queue events as they come; the runtime calls Update once a
// frame, before any component's Update, so that every caller of a frame sees the same states.
// Main thread only.
class InputSystem {
public:
    // Keeps the event for the next Update. A malformed event (a code no keyboard key sends, a
    // mouse button other than 0..2, a non-finite position, text that is not UTF-8) is logged as a
    // warning and dropped.
    static void QueueEvent(InputEvent event);

    // Starts a new frame: clears last frame's pressed/released flags, scroll, text and delta,
    // drops the touches that ended last frame, then applies every queued event in order. Events
    // for an absent device are dropped.
    static void Update();

    // Back to the start-up state (keyboard and mouse present, no touchscreen, nothing held,
    // nothing queued). For tests.
    static void Reset();

    // Which devices exist; a device that appears or goes away starts again from nothing held.
    static void SetDevicesPresent(bool keyboard, bool mouse, bool touchscreen);

private:
    static void Apply(const InputEvent& event);
};

} // namespace engine
