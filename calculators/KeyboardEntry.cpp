/*
 * Turns one frame's key presses into at most one edit of a field's text, reading the keys through
 * the caller's callback.
 */
#include "calculators/KeyboardEntry.h"

#include "calculators/FieldText.h"

namespace mireholt {

std::optional<std::string> KeyboardEntry::TypedDigit(const KeyDown& wentDown) {
    for (int d = 0; d <= 9; ++d) {
        // Relies on each block of digit key codes being consecutive from 0 to 9.
        auto topRow = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + d);
        auto keypad = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Keypad0) + d);
        if (wentDown(topRow) || wentDown(keypad)) return std::string(1, static_cast<char>('0' + d));
    }
    return std::nullopt;
}

std::optional<std::string> KeyboardEntry::Edit(std::string_view text, const std::optional<std::string>& digit,
                                               bool eraseWentDown) {
    // The digit comes first: with 5 and Backspace down together, "12" becomes "125" and the erase
    // is dropped.
    if (digit) return FieldText::TypedAppend(text, *digit);
    if (eraseWentDown) return FieldText::TypedErase(text);
    return std::nullopt;
}

} // namespace mireholt
