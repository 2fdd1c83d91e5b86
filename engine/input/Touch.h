#pragma once
#include "engine/input/ButtonControl.h"
#include "engine/math/Vector2.h"

namespace engine {

// The input system's numbering (not the older 0-based one).
enum class TouchPhase : int {
    None = 0,
    Began = 1,       // the finger went down this frame
    Moved = 2,       // down before this frame and its position changed
    Ended = 3,       // lifted this frame; the touch is gone the next frame
    Canceled = 4,    // taken away by the system this frame (focus lost); gone the next frame
    Stationary = 5,  // down before this frame and did not move
};

// One finger on the touchscreen as of the last InputSystem::Update.
class Touch {
public:
    // The id the backend gave the finger; unique among the touches that are down.
    int touchId() const { return touchId_; }
    // Screen pixels, origin at the bottom left.
    Vector2 position() const { return position_; }
    // Movement during this frame; zero in the frame the touch began.
    Vector2 delta() const { return delta_; }
    TouchPhase phase() const { return phase_; }
    // Held while the finger is down: released this frame when it ended or was cancelled.
    const ButtonControl& press() const { return press_; }

private:
    friend class Touchscreen;

    int touchId_ = 0;
    Vector2 position_;
    Vector2 frameStartPosition_;
    Vector2 delta_;
    TouchPhase phase_ = TouchPhase::None;
    ButtonControl press_;
    bool canceled_ = false;
};

} // namespace engine
