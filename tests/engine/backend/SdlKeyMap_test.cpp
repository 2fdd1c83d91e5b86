/*
 * Checks in one table how an SDL key event becomes an engine key. The symbol, which depends on the
 * keyboard layout, is tried first; the scancode, which is the key's position, is used only when
 * the symbol names no engine key. If neither does, the result is empty.
 */
#include "engine/backend/SdlKeyMap.h"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

namespace engine {
namespace {

TEST(SdlKeyMapTest, KeysMapByTheirSymbolAndFallBackOnTheirPosition) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        // Empty when the engine has no such key.
        std::optional<KeyCode> expected;
    };
    // With Z typed at the Y position both values name a key, and the symbol decides. 0x00e9 names
    // none, so the scancode gives Alpha2, and the same symbol with an unknown scancode gives
    // nothing. The volume key has both values but no engine key.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KeyCode::A},
        {SDLK_z, SDL_SCANCODE_Y, KeyCode::Z},  // a German layout: the symbol wins
        {'Q', SDL_SCANCODE_Q, KeyCode::Q},     // an upper-case symbol still names the key
        {SDLK_1, SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDLK_0, SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, KeyCode::Delete},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, KeyCode::Minus},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
        {SDLK_F1, SDL_SCANCODE_F1, KeyCode::F1},
        {SDLK_F15, SDL_SCANCODE_F15, KeyCode::F15},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDLK_LALT, SDL_SCANCODE_LALT, KeyCode::LeftAlt},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, KeyCode::LeftWindows},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
        {0x0444, SDL_SCANCODE_A, KeyCode::A},        // a Cyrillic letter: the key's position
        {0x00e9, SDL_SCANCODE_2, KeyCode::Alpha2},   // é on a French layout's 2 key
        {0x00e9, SDL_SCANCODE_UNKNOWN, std::nullopt},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, std::nullopt},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds both numbers to a failure message, since the rows have no names to tell them apart.
        SCOPED_TRACE(testing::Message() << "sym " << c.sym << " scancode " << c.scancode);
        EXPECT_EQ(SdlKeyMap::ToKeyCode(c.sym, c.scancode), c.expected);
    }
}

} // namespace
} // namespace engine
