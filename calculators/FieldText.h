#pragma once
#include <string>
#include <string_view>

namespace mireholt {

// The texts the calculator fields take from normalisation, the on-screen keypad and the physical
// keys. Texts are UTF-8; lengths and "the last character" count whole code points (a stray
// continuation byte belongs to the character before it). Each function returns the text to set;
// the caller decides whether the field is told.
class FieldText {
public:
    // A field never shows more characters than this.
    static constexpr int MaxLength = 5;

    static int Length(std::string_view text);
    // The first `count` code points (all of them when there are fewer).
    static std::string Left(std::string_view text, int count);
    // The text without its last code point; "" stays "".
    static std::string WithoutLastChar(std::string_view text);

    // "" becomes "0", a text longer than MaxLength is cut to its first MaxLength characters;
    // anything else, letters included, stays as it is.
    static std::string Normalised(std::string_view text);

    // An on-screen digit key ("0" to "9" or "00"): a lone "0" is replaced by the digits, except
    // that "00" leaves it "0"; any other text gets them appended, uncut (normalisation cuts).
    static std::string KeypadAppend(std::string_view text, std::string_view digits);
    // The on-screen backspace key: the last character goes; an empty text gives "0".
    static std::string KeypadBackspace(std::string_view text);

    // A digit from the keyboard (or AppendText): replaces a lone "0", is appended while the text
    // is shorter than MaxLength, and is ignored otherwise.
    static std::string TypedAppend(std::string_view text, std::string_view digit);
    // Backspace or Delete on the keyboard (or RemoveLastChar): "" and "0" give "0"; any other
    // text loses its last character.
    static std::string TypedErase(std::string_view text);
};

} // namespace mireholt
