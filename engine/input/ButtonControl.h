#pragma once

namespace engine {

class Keyboard;
class Mouse;
class Touchscreen;

// The state of one button (a key, a mouse button, a finger's press) as of the last
// InputSystem::Update. A press and a release inside one frame read as both.
class ButtonControl {
public:
    // Down at the end of the frame's events.
    bool isPressed() const { return pressed_; }
    // Went down at least once during the frame.
    bool wasPressedThisFrame() const { return pressedThisFrame_; }
    // Went up at least once during the frame.
    bool wasReleasedThisFrame() const { return releasedThisFrame_; }

private:
    friend class Keyboard;
    friend class Mouse;
    friend class Touchscreen;

    // Both return whether the state changed; a down while down and an up while up do nothing.
    bool Press() {
        if (pressed_) return false;
        pressed_ = pressedThisFrame_ = true;
        return true;
    }
    bool Release() {
        if (!pressed_) return false;
        pressed_ = false;
        releasedThisFrame_ = true;
        return true;
    }
    void BeginFrame() { pressedThisFrame_ = releasedThisFrame_ = false; }

    bool pressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

} // namespace engine
