#pragma once
#include <array>
#include <cstddef>

#include "engine/input/ButtonControl.h"
#include "engine/math/Vector2.h"

namespace engine {

// The mouse as of the last InputSystem::Update. Read it through current() every time: the device
// can go away (InputSystem::SetDevicesPresent).
class Mouse {
public:
    static constexpr int kButtonCount = 3;

    // The mouse, or nullptr when there is none.
    static const Mouse* current();

    // Pointer position in screen pixels, origin at the bottom left; (0, 0) until the first move.
    Vector2 position() const { return position_; }
    // Movement during this frame (the first position ever reported moves nothing).
    Vector2 delta() const { return delta_; }
    // Wheel turned during this frame, summed over its events: y vertical (up positive),
    // x horizontal; 1.0 per notch.
    Vector2 scroll() const { return scroll_; }

    const ButtonControl& leftButton() const { return buttons_[0]; }
    const ButtonControl& rightButton() const { return buttons_[1]; }
    const ButtonControl& middleButton() const { return buttons_[2]; }
    // 0 left, 1 right, 2 middle; nullptr for any other number.
    const ButtonControl* button(int index) const {
        return index >= 0 && index < kButtonCount ? &buttons_[static_cast<std::size_t>(index)] : nullptr;
    }

private:
    friend class InputSystem;

    Mouse() = default;
    static Mouse& Instance();
    static inline bool present_ = true;

    void BeginFrame();
    void EndFrame() { delta_ = position_ - frameStartPosition_; }
    void MoveTo(Vector2 p);
    void Press(int index) { buttons_[static_cast<std::size_t>(index)].Press(); }
    void Release(int index) { buttons_[static_cast<std::size_t>(index)].Release(); }
    void ReleaseAll();
    void AddScroll(Vector2 s) { scroll_ += s; }
    void Clear() { *this = Mouse(); }

    Vector2 position_;
    Vector2 frameStartPosition_;
    Vector2 delta_;
    Vector2 scroll_;
    bool positionKnown_ = false;
    std::array<ButtonControl, kButtonCount> buttons_{};
};

} // namespace engine
