/*
 * Tests the two steps from physical keys to field text: TypedDigit asks a predicate which keys
 * went down and yields one digit at most, and Edit applies that digit or an erase to the current
 * text.
 */
#include "calculators/KeyboardEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::KeyCode;
using mireholt::KeyboardEntry;

namespace {

KeyboardEntry::KeyDown Down(std::vector<KeyCode> keys) {
    // The list is captured by value, since the predicate outlives the argument it was built from.
    return [keys](KeyCode k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
}

TEST(KeyboardEntry, LowestDigitWinsTopRowOrKeypad) {
    struct Case {
        std::vector<KeyCode> down;
        std::optional<std::string> digit;
    } cases[] = {
        {{}, std::nullopt},
        {{KeyCode::Alpha7}, "7"},
        {{KeyCode::Keypad0}, "0"},
        {{KeyCode::Keypad9}, "9"},
        {{KeyCode::Alpha3, KeyCode::Keypad1}, "1"},
        {{KeyCode::Keypad4, KeyCode::Alpha8, KeyCode::Alpha6}, "4"},
        {{KeyCode::Alpha5, KeyCode::Keypad5}, "5"},
        {{KeyCode::Backspace, KeyCode::Delete, KeyCode::A, KeyCode::Minus}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyboardEntry::TypedDigit(Down(c.down)), c.digit);
}

TEST(KeyboardEntry, DigitBeatsErase) {
    EXPECT_EQ(KeyboardEntry::Edit("12", "4", true), "124");
    EXPECT_EQ(KeyboardEntry::Edit("12", std::nullopt, true), "1");
    EXPECT_EQ(KeyboardEntry::Edit("0", std::nullopt, true), "0");
    EXPECT_EQ(KeyboardEntry::Edit("12", std::nullopt, false), std::nullopt);
    // At five characters the digit is dropped, yet the unchanged text comes back rather than
    // nullopt.
    EXPECT_EQ(KeyboardEntry::Edit("12345", "4", false), "12345");
}

} // namespace
