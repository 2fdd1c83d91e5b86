#pragma once
#include <cstdint>
#include <optional>

#include "engine/input/KeyCode.h"

namespace engine {

// SDL's keys as KeyCodes. The key's symbol decides (so letters follow the keyboard layout);
// symbols with no KeyCode (letters of non-Latin layouts) fall back on the key's position.
class SdlKeyMap {
public:
    // `sym` is an SDL_Keycode, `scancode` an SDL_Scancode. Nothing for keys without a KeyCode.
    static std::optional<KeyCode> ToKeyCode(int32_t sym, int scancode);
};

} // namespace engine
