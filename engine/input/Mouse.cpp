#include "engine/input/Mouse.h"

namespace engine {

Mouse& Mouse::Instance() {
    static Mouse mouse;
    return mouse;
}

const Mouse* Mouse::current() { return present_ ? &Instance() : nullptr; }

void Mouse::BeginFrame() {
    for (ButtonControl& b : buttons_) b.BeginFrame();
    frameStartPosition_ = position_;
    scroll_ = Vector2();
}

void Mouse::MoveTo(Vector2 p) {
    // Where the pointer entered is no movement: otherwise the first frame would jump from (0, 0).
    if (!positionKnown_) {
        frameStartPosition_ = p;
        positionKnown_ = true;
    }
    position_ = p;
}

void Mouse::ReleaseAll() {
    for (ButtonControl& b : buttons_) b.Release();
}

} // namespace engine
