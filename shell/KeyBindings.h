#pragma once
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/input/KeyCode.h"

namespace mireholt {

// The editor's eighteen rebindable keys. Lives on an object of the first scene: the first instance
// becomes a process-wide singleton that survives scene loads, later copies destroy their own
// objects. Bindings are read from player preferences (one key name each) at wake; afterwards the
// fields are the truth. A key code of None is unbound and never fires. Main thread only.
class KeyBindings : public engine::MonoBehaviour {
public:
    using KeyCode = engine::KeyCode;

    KeyCode ZoomIn = KeyCode::Equals;
    KeyCode ZoomOut = KeyCode::Minus;
    KeyCode Undo = KeyCode::None;
    KeyCode Redo = KeyCode::None;
    KeyCode PanLeft = KeyCode::LeftArrow;
    KeyCode PanRight = KeyCode::RightArrow;
    KeyCode PanUp = KeyCode::UpArrow;
    KeyCode PanDown = KeyCode::DownArrow;
    KeyCode MoveMode = KeyCode::M;
    KeyCode TogglePanel = KeyCode::G;
    KeyCode ExportImage = KeyCode::R;
    KeyCode Statistics = KeyCode::I;
    KeyCode Variant1 = KeyCode::None;
    KeyCode Variant2 = KeyCode::None;
    KeyCode Variant3 = KeyCode::None;
    KeyCode Variant4 = KeyCode::None;
    KeyCode Variant5 = KeyCode::None;
    KeyCode Variant6 = KeyCode::None;

    // One binding: where it is stored, how the rebind buttons name it, its default and its field.
    struct Binding {
        std::string_view preferenceKey;
        std::string_view actionName;
        KeyCode defaultKey;
        KeyCode KeyBindings::*field;
    };
    // The eighteen bindings in field order.
    static std::span<const Binding> Bindings();
    // The binding named by its rebind action name (exact match); nullptr for none.
    static const Binding* FindBinding(std::string_view actionName);

    // The live singleton, or none.
    static engine::Ref<KeyBindings> Instance();

    void Awake() override;

    // The user's new key for a binding: sets the field, stores the key's name and saves the
    // preferences at once. False (nothing changed) for an unknown action name.
    bool Rebind(std::string_view actionName, KeyCode keyCode);

    // False for None; otherwise the input facade's held / pressed-this-frame answer.
    static bool IsHeld(KeyCode keyCode);
    static bool IsDown(KeyCode keyCode);
    // The key pressed this frame for capturing a new binding: the smallest mapped, non-excluded
    // code that went down. False (keyCode None) when there is none.
    static bool TryGetPressedKey(KeyCode& keyCode);
    // Mouse-button codes and game-controller codes never become bindings.
    static bool IsExcludedKey(KeyCode keyCode);

    // A key name (any case, blanks around ignored), the decimal number of a defined code, or a
    // legacy alias; fallback for anything else, an undefined number included.
    static KeyCode ParseKey(std::optional<std::string_view> text, KeyCode fallback);
    // The input system's own names, compared exactly (Digit0..Digit9, LeftCtrl, Enter, ...). No
    // match gives None, with success only for "None" in any case.
    static bool ParseLegacyAlias(std::string_view text, KeyCode& keyCode);

    // The stored form of a key code: its name, "None" for unbound.
    static std::string_view StoredName(KeyCode keyCode);

    static constexpr std::string_view StatisticsRepairedFrom = "S";
};

} // namespace mireholt
