/*
 * Checks the text rules of a calculator field: at most five characters, never empty once
 * normalised, and counted in code points instead of bytes. Each operation computes a new text from
 * the old one; SetWithNotification then plays the input field, deciding whether listeners hear of
 * it and what text remains. Keypad and keyboard input are covered separately because they differ
 * in when they notify.
 */
#include "calculators/FieldText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using mireholt::FieldText;

namespace {

TEST(FieldTextLength, CountsCodePointsNotBytes) {
    EXPECT_EQ(FieldText::Length(""), 0);
    EXPECT_EQ(FieldText::Length("12345"), 5);
    // Eight bytes but four characters: two letters of one byte, the emoji with four and the
    // accented letter with two.
    EXPECT_EQ(FieldText::Length("ab\xF0\x9F\x98\x80\xC3\xA9"), 4);  // a b 😀 é
    EXPECT_EQ(FieldText::Left("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(FieldText::Left("abc", 9), "abc");
    EXPECT_EQ(FieldText::WithoutLastChar("1\xF0\x9F\x98\x80"), "1");
    EXPECT_EQ(FieldText::WithoutLastChar(""), "");
}

// An input field as the panels use it: a text set "with notification" tells the field's
// listeners only when it differs, and the listener normalises the field silently.
struct Edit {
    std::string finalText;
    bool fired;
};
// The comparison uses the text as set, before normalising. So "12345" set to "123457" has fired
// although "12345" is what remains.
Edit SetWithNotification(const std::string& before, const std::string& set) {
    return {FieldText::Normalised(set), set != before};
}

enum class Op { Normalise, KeypadAppend, KeypadBackspace, TypedAppend, TypedErase };

// One operation with its input, the text the field ends up with and whether its listeners were
// told.
struct Case {
    Op op;
    std::string before;
    std::string argument;
    std::string finalText;
    bool fired;
};

// Only the two append operations use the argument; the others ignore it.
std::string Apply(Op op, const std::string& text, const std::string& argument) {
    switch (op) {
    case Op::Normalise: return FieldText::Normalised(text);
    case Op::KeypadAppend: return FieldText::KeypadAppend(text, argument);
    case Op::KeypadBackspace: return FieldText::KeypadBackspace(text);
    case Op::TypedAppend: return FieldText::TypedAppend(text, argument);
    case Op::TypedErase: return FieldText::TypedErase(text);
    }
    return {};
}

// Kept as a constant of its own because a hex escape takes in any hex digits that follow: a "1"
// written straight after \xA9 in the same literal would become part of the escape.
const char* const kE = "\xC3\xA9";          // é, two bytes
const char* const kSmile = "\xF0\x9F\x98\x80";  // 😀, four bytes

// Repeats a whole character n times, so n is the length in characters and not in bytes.
std::string Times(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The keypad and keyboard rows differ at the limits. A sixth digit from the keypad fires and is
// cut back, while a typed one leaves the text as it was and stays silent. Backspace on "0" fires
// from the keypad, which passes through an empty text, but not from the keyboard.
TEST(FieldTextTransforms, TextAndEventForEveryOperation) {
    const Case cases[] = {
        // Normalisation is silent: it never fires.
        {Op::Normalise, "", "", "0", false},
        {Op::Normalise, "1234567", "", "12345", false},
        {Op::Normalise, "abc", "", "abc", false},
        {Op::Normalise, "-12", "", "-12", false},
        {Op::Normalise, "12345", "", "12345", false},
        {Op::Normalise, Times(kE, 7), "", Times(kE, 5), false},
        {Op::Normalise, Times(kSmile, 6), "", Times(kSmile, 5), false},
        // The on-screen digit keys.
        {Op::KeypadAppend, "0", "00", "0", false},
        {Op::KeypadAppend, "0", "0", "0", false},
        {Op::KeypadAppend, "0", "7", "7", true},
        {Op::KeypadAppend, "5", "00", "500", true},
        {Op::KeypadAppend, "1234", "00", "12340", true},
        {Op::KeypadAppend, "12345", "7", "12345", true},  // fired for "123457", then cut back
        {Op::KeypadAppend, "ab", "1", "ab1", true},
        {Op::KeypadAppend, Times(kE, 4), "1", Times(kE, 4) + "1", true},
        {Op::KeypadAppend, Times(kE, 4), "00", Times(kE, 4) + "0", true},
        // The on-screen backspace.
        {Op::KeypadBackspace, "123", "", "12", true},
        {Op::KeypadBackspace, "7", "", "0", true},   // fired for "", then "0"
        {Op::KeypadBackspace, "0", "", "0", true},   // the same: the text was "" in between
        {Op::KeypadBackspace, "", "", "0", true},
        {Op::KeypadBackspace, std::string("1") + kE, "", "1", true},
        {Op::KeypadBackspace, kSmile, "", "0", true},
        // Digits typed on the keyboard.
        {Op::TypedAppend, "0", "3", "3", true},
        {Op::TypedAppend, "0", "0", "0", false},
        {Op::TypedAppend, "1234", "5", "12345", true},
        {Op::TypedAppend, "12345", "6", "12345", false},
        {Op::TypedAppend, "", "4", "4", true},
        {Op::TypedAppend, Times(kE, 4), "1", Times(kE, 4) + "1", true},
        {Op::TypedAppend, Times(kE, 5), "1", Times(kE, 5), false},  // five characters in ten bytes
        // Backspace or Delete on the keyboard.
        {Op::TypedErase, "123", "", "12", true},
        {Op::TypedErase, "7", "", "0", true},
        {Op::TypedErase, "0", "", "0", false},
        {Op::TypedErase, "", "", "0", true},
        {Op::TypedErase, std::string("12") + kE, "", "12", true},
        {Op::TypedErase, kSmile, "", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("op " + std::to_string(static_cast<int>(c.op)) + " on \"" + c.before + "\" with \"" +
                     c.argument + "\"");
        std::string set = Apply(c.op, c.before, c.argument);
        // Normalising is the listener's own step, so its result is compared directly and not sent
        // through SetWithNotification, which would normalise it again.
        if (c.op == Op::Normalise) {
            EXPECT_EQ(set, c.finalText);
            continue;
        }
        Edit e = SetWithNotification(c.before, set);
        EXPECT_EQ(e.finalText, c.finalText);
        EXPECT_EQ(e.fired, c.fired);
    }
}

TEST(FieldTextTransforms, KeypadTextsStayDigitsOfAtMostFiveCharacters) {
    // Any sequence of keypad keys from "0" leaves a normalised digit text.
    const char* keys[] = {"0", "00", "1", "9", "00", "5", "3", "00", "7"};
    std::string text = "0";
    for (const char* k : keys) {
        // Normalises after each key, as the field's listener does, so the next key starts from the
        // shortened text. The steps are "0", "0", "1", "19", "1900" and "19005"; the last three
        // keys find five characters and change nothing.
        text = FieldText::Normalised(FieldText::KeypadAppend(text, k));
        EXPECT_LE(FieldText::Length(text), FieldText::MaxLength);
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
        // A zero may lead only when it is the whole text.
        EXPECT_TRUE(text == "0" || text[0] != '0') << text;
    }
    EXPECT_EQ(text, "19005");
}

} // namespace
