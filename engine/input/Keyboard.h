#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/input/ButtonControl.h"
#include "engine/input/KeyCode.h"

namespace engine {

// The keyboard as of the last InputSystem::Update. Read it through current() every time: the
// device can go away (InputSystem::SetDevicesPresent).
class Keyboard {
public:
    // The keyboard, or nullptr when there is none.
    static const Keyboard* current();

    // The key's state; a code that is no keyboard key (None, Mouse0..Mouse6, an undefined
    // number) gives a control that is never pressed.
    const ButtonControl& key(KeyCode code) const;
    // Held now.
    bool IsPressed(KeyCode code) const { return key(code).isPressed(); }
    bool WasPressedThisFrame(KeyCode code) const { return key(code).wasPressedThisFrame(); }
    bool WasReleasedThisFrame(KeyCode code) const { return key(code).wasReleasedThisFrame(); }

    // Pressed while any key is held; pressed this frame when any key went down this frame (also
    // while another was already held); released this frame when any key went up.
    const ButtonControl& anyKey() const { return anyKey_; }

    // The text typed during this frame, UTF-8, in typing order; "" on most frames.
    const std::string& textThisFrame() const { return text_; }

private:
    friend class InputSystem;

    Keyboard() = default;

    static Keyboard& Instance();
    static inline bool present_ = true;

    void BeginFrame();
    void Press(KeyCode code);
    void Release(KeyCode code);
    void ReleaseAll();
    void AppendText(std::string_view utf8) { text_ += utf8; }
    void Clear() { *this = Keyboard(); }

    std::array<ButtonControl, kKeyCodeLimit> keys_{};
    ButtonControl anyKey_;
    int heldCount_ = 0;
    std::string text_;
};

} // namespace engine
