/*
 * Maps key codes to names and back, and tells which numbers are real codes and which of them
 * belong to a keyboard. One hand-kept list, kNamedCodes, is the source: at compile time it is
 * turned into a name table indexed by code number and a compact list of codes. A static assertion
 * checks the list's order and its end. Lookups by number use the table, while lookups by name scan
 * the list and then the aliases. To add a code, put it at its place in the list and keep
 * kKeyCodeLimit one above the last number.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

struct NamedCode {
    KeyCode code;
    const char* name;
};

// Ascending by number; the order of AllKeyCodes.
constexpr NamedCode kNamedCodes[] = {
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"},
    {KeyCode::DoubleQuote, "DoubleQuote"},
    {KeyCode::Hash, "Hash"},
    {KeyCode::Dollar, "Dollar"},
    {KeyCode::Percent, "Percent"},
    {KeyCode::Ampersand, "Ampersand"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::LeftParen, "LeftParen"},
    {KeyCode::RightParen, "RightParen"},
    {KeyCode::Asterisk, "Asterisk"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Colon, "Colon"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Less, "Less"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::Greater, "Greater"},
    {KeyCode::Question, "Question"},
    {KeyCode::At, "At"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Caret, "Caret"},
    {KeyCode::Underscore, "Underscore"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket"},
    {KeyCode::Pipe, "Pipe"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket"},
    {KeyCode::Tilde, "Tilde"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::KeypadEquals, "KeypadEquals"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::F13, "F13"},
    {KeyCode::F14, "F14"},
    {KeyCode::F15, "F15"},
    {KeyCode::Numlock, "Numlock"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightCommand, "RightCommand"},
    {KeyCode::LeftCommand, "LeftCommand"},
    {KeyCode::LeftWindows, "LeftWindows"},
    {KeyCode::RightWindows, "RightWindows"},
    {KeyCode::AltGr, "AltGr"},
    {KeyCode::Help, "Help"},
    {KeyCode::Print, "Print"},
    {KeyCode::SysReq, "SysReq"},
    {KeyCode::Break, "Break"},
    {KeyCode::Menu, "Menu"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
    {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},
    {KeyCode::Mouse5, "Mouse5"},
    {KeyCode::Mouse6, "Mouse6"},
};

// Extra spellings that KeyCodeFromName accepts. They stay out of the main list so that they never
// appear in AllKeyCodes or as the result of KeyCodeName; an alias sharing a number with a listed
// code would also fail the strict order check.
constexpr NamedCode kAliases[] = {
    {KeyCode::RightApple, "RightApple"},
    {KeyCode::LeftApple, "LeftApple"},
};

constexpr std::size_t kCodeCount = std::size(kNamedCodes);

struct Tables {
    // Indexed by code number. Numbers that no code uses stay null, which is how the lookups below
    // recognize a gap.
    std::array<const char*, kKeyCodeLimit> nameByCode{};
    std::array<KeyCode, kCodeCount> codes{};
};

// Runs in the compiler, so a listed code outside the name table stops the build instead of writing
// out of bounds.
constexpr Tables BuildTables() {
    Tables t;
    for (std::size_t i = 0; i < kCodeCount; ++i) {
        t.nameByCode[static_cast<std::size_t>(kNamedCodes[i].code)] = kNamedCodes[i].name;
        t.codes[i] = kNamedCodes[i].code;
    }
    return t;
}

constexpr Tables kTables = BuildTables();

// Strict order also rules out duplicates: numbers 3, 5, 5 fail at the third entry because 5 >= 5.
// Duplicates would overwrite each other's name in the table.
constexpr bool Ascending() {
    for (std::size_t i = 1; i < kCodeCount; ++i)
        if (static_cast<int>(kNamedCodes[i - 1].code) >= static_cast<int>(kNamedCodes[i].code)) return false;
    // Ties the limit to the last code, so the name table is neither too short nor longer than
    // needed.
    return static_cast<int>(kNamedCodes[kCodeCount - 1].code) == kKeyCodeLimit - 1;
}
static_assert(Ascending(), "key code table must be strictly ascending and end at kKeyCodeLimit - 1");

// Changes ASCII capitals only, whatever the locale: 'Q' is 81 - 65 + 97 = 113, which is 'q'. Other
// bytes pass unchanged.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths are what make b[i] valid in the loop.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Written out because std::isspace depends on the locale and must not be given a negative char.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's characters, so it lives no longer than they do. Text of
// blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

// Never returns null: numbers out of range and gaps both give an empty string.
const char* KeyCodeName(KeyCode code) {
    int v = static_cast<int>(code);
    if (v < 0 || v >= kKeyCodeLimit) return "";
    const char* name = kTables.nameByCode[static_cast<std::size_t>(v)];
    return name ? name : "";
}

// Ignores case and outer blanks, so " leftshift " gives LeftShift, but "left shift" matches
// nothing because inner blanks count. The name "None" gives KeyCode::None, which is different from
// the nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    name = Trim(name);
    if (name.empty()) return std::nullopt;
    for (const NamedCode& n : kNamedCodes)
        if (EqualsIgnoreCase(name, n.name)) return n.code;
    for (const NamedCode& n : kAliases)
        if (EqualsIgnoreCase(name, n.name)) return n.code;
    return std::nullopt;
}

bool IsDefinedKeyCode(int value) {
    // The range tests come first because they protect the table index.
    return value >= 0 && value < kKeyCodeLimit && kTables.nameByCode[static_cast<std::size_t>(value)] != nullptr;
}

bool IsKeyboardKeyCode(KeyCode code) {
    int v = static_cast<int>(code);
    // Zero and the block from Mouse0 to Mouse6 are refused, so a mouse button can't be queued as a
    // key event.
    return v != 0 && IsDefinedKeyCode(v) && (v < static_cast<int>(KeyCode::Mouse0) || v > static_cast<int>(KeyCode::Mouse6));
}

// The span points into a compile-time table, so it stays valid for the whole run. It includes None
// and the mouse codes.
std::span<const KeyCode> AllKeyCodes() { return kTables.codes; }

} // namespace engine
