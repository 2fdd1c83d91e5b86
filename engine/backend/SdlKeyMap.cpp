/*
 * Translates an SDL key event's symbol and scancode into a KeyCode in two stages. FromSymbol goes
 * first, taking ASCII symbols by number and the other named keys from a table. Only when it finds
 * nothing does FromPosition read the scancode as a key of a US keyboard. Both are pure functions
 * without shared state, and an empty result from the second means that the key has no KeyCode
 * here.
 */
#include "engine/backend/SdlKeyMap.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace engine {
namespace {

std::optional<KeyCode> FromSymbol(int32_t sym) {
    // Printable ASCII and the few control characters share their numbers with KeyCode; SDL's
    // letter symbols are lower case, as are KeyCode's.
    if (sym >= 0 && sym < 128) {
        // Upper case is folded to lower case: 'A' is 65, plus 32 gives 97, which is 'a'.
        if (sym >= 'A' && sym <= 'Z') sym += 'a' - 'A';
        // The number is checked before it is used as a KeyCode, because not every value below 128
        // need be a keyboard key. A rejected one returns nothing, which sends ToKeyCode on to the
        // key's position.
        if (IsDefinedKeyCode(sym) && IsKeyboardKeyCode(static_cast<KeyCode>(sym))) return static_cast<KeyCode>(sym);
        return std::nullopt;
    }
    // SDL builds the symbols of keys without a character from the scancode with a high bit set, so
    // they cannot collide with ASCII. Their numbers do not follow KeyCode's, hence one case for
    // each.
    switch (sym) {
    // Keypad digits have symbols of their own, which keeps Keypad1 apart from Alpha1 on the main
    // row.
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    case SDLK_F5: return KeyCode::F5;
    case SDLK_F6: return KeyCode::F6;
    case SDLK_F7: return KeyCode::F7;
    case SDLK_F8: return KeyCode::F8;
    case SDLK_F9: return KeyCode::F9;
    case SDLK_F10: return KeyCode::F10;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    case SDLK_F13: return KeyCode::F13;
    case SDLK_F14: return KeyCode::F14;
    case SDLK_F15: return KeyCode::F15;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_LGUI: return KeyCode::LeftWindows;
    case SDLK_RGUI: return KeyCode::RightWindows;
    case SDLK_MODE: return KeyCode::AltGr;
    case SDLK_HELP: return KeyCode::Help;
    case SDLK_PRINTSCREEN: return KeyCode::Print;
    case SDLK_SYSREQ: return KeyCode::SysReq;
    case SDLK_PAUSE: return KeyCode::Pause;
    // Two SDL keys share one KeyCode, so the way back from Menu to an SDL key would be ambiguous.
    case SDLK_APPLICATION:
    case SDLK_MENU: return KeyCode::Menu;
    case SDLK_CLEAR: return KeyCode::Clear;
    // Non-Latin letters end here: the Cyrillic letter with symbol 1092 has no case, so its
    // position decides.
    default: return std::nullopt;
    }
}

// The US layout's meaning of the key at this position, for symbols KeyCode does not have.
std::optional<KeyCode> FromPosition(int sc) {
    // Scancodes A to Z are consecutive, as are the KeyCode letters, so the offset carries over:
    // SDL_SCANCODE_C is 2 past A and gives KeyCode::C.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // Zero is left out because SDL puts its scancode after 9, while KeyCode, numbered as ASCII,
    // has Alpha0 before Alpha1; it needs its own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    default: return std::nullopt;
    }
}

} // namespace

// On a French layout the key at the US Q position has the symbol 'a' and gives KeyCode::A, since
// the symbol wins. On a Russian layout the key at the US A position has no Latin symbol, so its
// scancode gives KeyCode::A.
std::optional<KeyCode> SdlKeyMap::ToKeyCode(int32_t sym, int scancode) {
    if (auto k = FromSymbol(sym)) return k;
    return FromPosition(scancode);
}

} // namespace engine
