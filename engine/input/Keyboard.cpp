/*
 * Keeps one button state per key code and an any-key state derived from the number of held keys,
 * for InputSystem to drive each frame.
 */
#include "engine/input/Keyboard.h"

#include <cstddef>

namespace engine {
namespace {
// Shared answer for codes out of range, so key() can always return a reference.
const ButtonControl kNeverPressed;
} // namespace

Keyboard& Keyboard::Instance() {
    static Keyboard keyboard;
    return keyboard;
}

const Keyboard* Keyboard::current() { return present_ ? &Instance() : nullptr; }

const ButtonControl& Keyboard::key(KeyCode code) const {
    int v = static_cast<int>(code);
    // Only keyboard codes are ever pressed, so the range check is all the guard reading needs.
    if (v < 0 || v >= kKeyCodeLimit) return kNeverPressed;
    return keys_[static_cast<std::size_t>(v)];
}

void Keyboard::BeginFrame() {
    for (ButtonControl& k : keys_) k.BeginFrame();
    anyKey_.BeginFrame();
    text_.clear();
}

void Keyboard::Press(KeyCode code) {
    // A repeated press stops here, which keeps heldCount_ exact.
    if (!keys_[static_cast<std::size_t>(code)].Press()) return;
    ++heldCount_;
    // Set directly because ButtonControl::Press would ignore a second key pressed while the first
    // is held.
    anyKey_.pressed_ = anyKey_.pressedThisFrame_ = true;
}

void Keyboard::Release(KeyCode code) {
    if (!keys_[static_cast<std::size_t>(code)].Release()) return;
    --heldCount_;
    anyKey_.releasedThisFrame_ = true;
    anyKey_.pressed_ = heldCount_ > 0;
}

void Keyboard::ReleaseAll() {
    for (int v = 0; v < kKeyCodeLimit && heldCount_ > 0; ++v)
        if (keys_[static_cast<std::size_t>(v)].isPressed()) Release(static_cast<KeyCode>(v));
}

} // namespace engine
