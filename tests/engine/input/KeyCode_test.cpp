/*
 * Compares the KeyCode enumeration and its lookup functions with a table of numbers and names
 * written out by hand. The table is the reference: the list of codes, the test for defined codes
 * and the lookups in both directions must all agree with it, and numbers that it lacks must be
 * unknown. Further tests cover the tolerance of the name lookup, aliases, and which codes count as
 * keyboard keys. A new key code therefore needs an entry in the table too.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// The published numbering, written out independently of the enumeration.
std::map<int, std::string> PublishedCodes() {
    // Irregular codes are listed here and the regular runs are filled in by the loops below. The
    // map keeps its numbers in ascending order, which the comparison with AllKeyCodes relies on.
    std::map<int, std::string> m = {
        {0, "None"}, {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
        {27, "Escape"}, {32, "Space"}, {33, "Exclaim"}, {34, "DoubleQuote"}, {35, "Hash"},
        {36, "Dollar"}, {37, "Percent"}, {38, "Ampersand"}, {39, "Quote"}, {40, "LeftParen"},
        {41, "RightParen"}, {42, "Asterisk"}, {43, "Plus"}, {44, "Comma"}, {45, "Minus"},
        {46, "Period"}, {47, "Slash"}, {58, "Colon"}, {59, "Semicolon"}, {60, "Less"},
        {61, "Equals"}, {62, "Greater"}, {63, "Question"}, {64, "At"}, {91, "LeftBracket"},
        {92, "Backslash"}, {93, "RightBracket"}, {94, "Caret"}, {95, "Underscore"},
        {96, "BackQuote"}, {123, "LeftCurlyBracket"}, {124, "Pipe"}, {125, "RightCurlyBracket"},
        {126, "Tilde"}, {127, "Delete"}, {266, "KeypadPeriod"}, {267, "KeypadDivide"},
        {268, "KeypadMultiply"}, {269, "KeypadMinus"}, {270, "KeypadPlus"}, {271, "KeypadEnter"},
        {272, "KeypadEquals"}, {273, "UpArrow"}, {274, "DownArrow"}, {275, "RightArrow"},
        {276, "LeftArrow"}, {277, "Insert"}, {278, "Home"}, {279, "End"}, {280, "PageUp"},
        {281, "PageDown"}, {300, "Numlock"}, {301, "CapsLock"}, {302, "ScrollLock"},
        {303, "RightShift"}, {304, "LeftShift"}, {305, "RightControl"}, {306, "LeftControl"},
        {307, "RightAlt"}, {308, "LeftAlt"}, {309, "RightCommand"}, {310, "LeftCommand"},
        {311, "LeftWindows"}, {312, "RightWindows"}, {313, "AltGr"}, {315, "Help"}, {316, "Print"},
        {317, "SysReq"}, {318, "Break"}, {319, "Menu"},
    };
    // Both digit rows run upwards from a base: for d = 3, 51 is "Alpha3" and 259 is "Keypad3".
    for (int d = 0; d <= 9; ++d) {
        m[48 + d] = "Alpha" + std::to_string(d);
        m[256 + d] = "Keypad" + std::to_string(d);
    }
    // The numbers are those of the lowercase letters in ASCII while the names are uppercase: 97 is
    // "A" and 122 is "Z".
    for (int l = 0; l < 26; ++l) m[97 + l] = std::string(1, static_cast<char>('A' + l));
    // Counting starts at 1, so F1 is 282 and F15 is 296.
    for (int f = 1; f <= 15; ++f) m[281 + f] = "F" + std::to_string(f);
    for (int b = 0; b <= 6; ++b) m[323 + b] = "Mouse" + std::to_string(b);
    return m;
}

TEST(KeyCodeTest, MatchesThePublishedNumberingBothWays) {
    const auto published = PublishedCodes();
    std::vector<int> listed;
    for (KeyCode k : AllKeyCodes()) listed.push_back(static_cast<int>(k));
    std::vector<int> expected;
    for (const auto& [number, name] : published) expected.push_back(number);
    // Comparing whole vectors catches a missing code, an extra one, a duplicate and a wrong order
    // alike.
    EXPECT_EQ(listed, expected) << "AllKeyCodes must be exactly the published codes, ascending";

    for (const auto& [number, name] : published) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsDefinedKeyCode(number));
        EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(number)), name);
        EXPECT_EQ(KeyCodeFromName(name), static_cast<KeyCode>(number));
    }
    // Goes a little past both ends, so negative numbers and those at or above the limit are tried
    // along with the gaps.
    for (int v = -2; v <= kKeyCodeLimit + 2; ++v) {
        if (published.count(v)) continue;
        SCOPED_TRACE(v);
        EXPECT_FALSE(IsDefinedKeyCode(v));
        // An undefined code has an empty name, not a null one. EXPECT_STREQ compares the
        // characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(v)), "");
    }
}

TEST(KeyCodeTest, NameLookup) {
    struct Case {
        const char* text;
        // Empty means that no such name exists. That differs from KeyCode::None, which is a real
        // result for the text "none".
        std::optional<KeyCode> expected;
    };
    // Case and blanks around the name are ignored, but blanks inside it are not. The whole text
    // must match, so "LeftArrowX" fails, and a number such as "97" is not taken as a code. The
    // Apple names are accepted as aliases of the Command keys.
    const Case cases[] = {
        {"leftarrow", KeyCode::LeftArrow},
        {"  LEFTARROW\t", KeyCode::LeftArrow},
        {"z", KeyCode::Z},
        {"none", KeyCode::None},
        {"RightApple", KeyCode::RightCommand},
        {"leftapple", KeyCode::LeftCommand},
        {"f15", KeyCode::F15},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"97", std::nullopt},
        {"Digit3", std::nullopt},  // the input system's key names are not key-code names
        {"LeftCtrl", std::nullopt},
        {"Left Arrow", std::nullopt},
        {"LeftArrowX", std::nullopt},
        {"F16", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(KeyCodeFromName(c.text), c.expected);
    }
}

TEST(KeyCodeTest, AliasesShareTheirMainName) {
    // Two names share one number, so the way back from number to name can give only one of them,
    // and that is the Command name.
    EXPECT_STREQ(KeyCodeName(KeyCode::RightApple), "RightCommand");
    EXPECT_STREQ(KeyCodeName(KeyCode::LeftApple), "LeftCommand");
}

TEST(KeyCodeTest, KeyboardKeyCodesExcludeNoneAndMouseCodes) {
    // Backspace (8) and Menu (319) are the lowest and highest keyboard codes in the table, so they
    // mark the ends of the range. None lies below it and the mouse codes 323 to 329 above it,
    // while 14 is a gap inside.
    EXPECT_TRUE(IsKeyboardKeyCode(KeyCode::Backspace));
    EXPECT_TRUE(IsKeyboardKeyCode(KeyCode::Menu));
    EXPECT_FALSE(IsKeyboardKeyCode(KeyCode::None));
    EXPECT_FALSE(IsKeyboardKeyCode(KeyCode::Mouse0));
    EXPECT_FALSE(IsKeyboardKeyCode(KeyCode::Mouse6));
    EXPECT_FALSE(IsKeyboardKeyCode(static_cast<KeyCode>(14)));
    EXPECT_FALSE(IsKeyboardKeyCode(static_cast<KeyCode>(-1)));
    EXPECT_FALSE(IsKeyboardKeyCode(static_cast<KeyCode>(kKeyCodeLimit)));
}

} // namespace
} // namespace engine
