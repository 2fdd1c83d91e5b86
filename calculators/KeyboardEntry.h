#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace mireholt {

// What the physical keys do to the selected field in one frame.
class KeyboardEntry {
public:
    // Tells whether a key went down this frame.
    using KeyDown = std::function<bool(engine::KeyCode)>;

    // The digit typed this frame, "0" to "9": digits are tried from 0 up, the top-row key before
    // the keypad key, so the lowest digit wins when several went down.
    static std::optional<std::string> TypedDigit(const KeyDown& wentDown);

    // The selected field's new text for this frame's keys: a digit is typed (FieldText::TypedAppend);
    // without one, Backspace or Delete erases (FieldText::TypedErase); nothing otherwise.
    static std::optional<std::string> Edit(std::string_view text, const std::optional<std::string>& digit,
                                           bool eraseWentDown);
};

} // namespace mireholt
