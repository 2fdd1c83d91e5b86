/*
 * Ties each named action to a preference key, a default key and a KeyBindings field through one
 * table. Awake fills the fields from stored text by way of ParseKey, and Rebind changes a field
 * and its preference together. IsHeld and IsDown put a key to LegacyInput, with KeyCode::None
 * meaning unbound. TryGetPressedKey reports which key went down this frame, leaving out mouse
 * buttons and joystick codes.
 */
#include "shell/KeyBindings.h"

#include <charconv>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "shell/LegacyInput.h"

namespace mireholt {
namespace {

using engine::KeyCode;
using KB = KeyBindings;

// The member pointers let Awake and Rebind set the right field without a branch per action.
constexpr KeyBindings::Binding kBindings[] = {
    {"Key_ZoomIn", "ZoomIn", KeyCode::Equals, &KB::ZoomIn},
    {"Key_ZoomOut", "ZoomOut", KeyCode::Minus, &KB::ZoomOut},
    {"Key_Undo", "Undo", KeyCode::None, &KB::Undo},
    {"Key_Redo", "Redo", KeyCode::None, &KB::Redo},
    {"Key_PanLeft", "PanLeft", KeyCode::LeftArrow, &KB::PanLeft},
    {"Key_PanRight", "PanRight", KeyCode::RightArrow, &KB::PanRight},
    {"Key_PanUp", "PanUp", KeyCode::UpArrow, &KB::PanUp},
    {"Key_PanDown", "PanDown", KeyCode::DownArrow, &KB::PanDown},
    {"Key_MoveMode", "MoveMode", KeyCode::M, &KB::MoveMode},
    {"Key_TogglePanel", "TogglePanel", KeyCode::G, &KB::TogglePanel},
    {"Key_ExportImage", "ExportImage", KeyCode::R, &KB::ExportImage},
    {"Key_Statistics", "Statistics", KeyCode::I, &KB::Statistics},
    {"Key_Variant1", "Variant1", KeyCode::None, &KB::Variant1},
    {"Key_Variant2", "Variant2", KeyCode::None, &KB::Variant2},
    {"Key_Variant3", "Variant3", KeyCode::None, &KB::Variant3},
    {"Key_Variant4", "Variant4", KeyCode::None, &KB::Variant4},
    {"Key_Variant5", "Variant5", KeyCode::None, &KB::Variant5},
    {"Key_Variant6", "Variant6", KeyCode::None, &KB::Variant6},
};
// Position of Statistics in kBindings. Awake loops over rows 0 to 10 before it and 12 to 17 after
// it, so adding, removing or moving a row above Statistics means changing this number too.
constexpr size_t kStatisticsIndex = 11;

struct Alias {
    std::string_view text;
    KeyCode code;
};
// Matched by exact spelling, case included: "Digit1" gives Alpha1, while "digit1" finds nothing
// here.
constexpr Alias kAliases[] = {
    {"Digit0", KeyCode::Alpha0}, {"Digit1", KeyCode::Alpha1}, {"Digit2", KeyCode::Alpha2},
    {"Digit3", KeyCode::Alpha3}, {"Digit4", KeyCode::Alpha4}, {"Digit5", KeyCode::Alpha5},
    {"Digit6", KeyCode::Alpha6}, {"Digit7", KeyCode::Alpha7}, {"Digit8", KeyCode::Alpha8},
    {"Digit9", KeyCode::Alpha9}, {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift},
    {"LeftCtrl", KeyCode::LeftControl}, {"RightCtrl", KeyCode::RightControl}, {"LeftAlt", KeyCode::LeftAlt},
    {"RightAlt", KeyCode::RightAlt}, {"Enter", KeyCode::Return}, {"NumpadEnter", KeyCode::KeypadEnter},
};

engine::Ref<KeyBindings>& TheInstance() {
    static engine::Ref<KeyBindings> instance;
    return instance;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only the ASCII letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A decimal number, optionally signed, and nothing else.
std::optional<int> ParseDecimal(std::string_view text) {
    // from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12abc", and ec catches a number too large for
    // int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::span<const KeyBindings::Binding> KeyBindings::Bindings() { return kBindings; }

const KeyBindings::Binding* KeyBindings::FindBinding(std::string_view actionName) {
    for (const Binding& b : kBindings)
        if (b.actionName == actionName) return &b;
    return nullptr;
}

engine::Ref<KeyBindings> KeyBindings::Instance() { return TheInstance(); }

std::string_view KeyBindings::StoredName(KeyCode keyCode) {
    std::string_view name = engine::KeyCodeName(keyCode);
    return name.empty() ? std::string_view("None") : name;
}

void KeyBindings::Awake() {
    // Held by reference, so the assignment below fills the shared slot that Instance returns.
    engine::Ref<KeyBindings>& instance = TheInstance();
    if (!instance) {
        // Moved to the root before it is made persistent, so that it does not hang under a parent
        // that goes away with its scene.
        transform()->SetParent(nullptr);
        engine::Object::DontDestroyOnLoad(gameObject());
        instance = this;
    } else if (instance.get() != this) {
        engine::Object::Destroy(gameObject());
    }

    for (size_t i = 0; i < kStatisticsIndex; ++i) {
        const Binding& b = kBindings[i];
        // A missing preference reads as the default's own name, and text that cannot be parsed
        // falls back to the same default in ParseKey.
        std::string stored =
            engine::PlayerPrefs::GetString(std::string(b.preferenceKey), std::string(StoredName(b.defaultKey)));
        this->*b.field = ParseKey(stored, b.defaultKey);
    }

    // An S stored by older versions clashed with the editor's own use of the key: it becomes I.
    const Binding& stats = kBindings[kStatisticsIndex];
    std::string statsText = engine::PlayerPrefs::GetString(std::string(stats.preferenceKey), "");
    if (statsText.empty() || EqualsIgnoreCase(statsText, StatisticsRepairedFrom)) {
        Statistics = KeyCode::I;
        engine::PlayerPrefs::SetString(std::string(stats.preferenceKey), std::string(StoredName(KeyCode::I)));
    } else {
        Statistics = ParseKey(statsText, KeyCode::I);
    }

    for (size_t i = kStatisticsIndex + 1; i < std::size(kBindings); ++i) {
        const Binding& b = kBindings[i];
        std::string stored = engine::PlayerPrefs::GetString(std::string(b.preferenceKey), "None");
        this->*b.field = ParseKey(stored, KeyCode::None);
    }
}

bool KeyBindings::Rebind(std::string_view actionName, KeyCode keyCode) {
    const Binding* b = FindBinding(actionName);
    if (!b) return false;
    // The field changes first, so the new key applies at once; the preference is then written and
    // saved. An unknown action has already returned false with nothing changed.
    this->*b->field = keyCode;
    engine::PlayerPrefs::SetString(std::string(b->preferenceKey), std::string(StoredName(keyCode)));
    engine::PlayerPrefs::Save();
    return true;
}

// None is tested first, so an unbound action is not held and LegacyInput is not asked.
bool KeyBindings::IsHeld(KeyCode keyCode) { return keyCode != KeyCode::None && LegacyInput::GetKey(keyCode); }

bool KeyBindings::IsDown(KeyCode keyCode) { return keyCode != KeyCode::None && LegacyInput::GetKeyDown(keyCode); }

bool KeyBindings::TryGetPressedKey(KeyCode& keyCode) {
    // Cleared before any return, so a false result leaves None and not the caller's old value.
    keyCode = KeyCode::None;
    if (!LegacyInput::AnyInputPressedThisFrame()) return false;
    // If several keys go down in the same frame, the first in AllKeyCodes order wins.
    for (KeyCode code : engine::AllKeyCodes()) {
        if (code == KeyCode::None || IsExcludedKey(code)) continue;
        if (LegacyInput::GetKeyDown(code)) {
            keyCode = code;
            return true;
        }
    }
    return false;
}

bool KeyBindings::IsExcludedKey(KeyCode keyCode) {
    int code = static_cast<int>(keyCode);
    // The inclusive range relies on Mouse0 to Mouse6 having consecutive values.
    if (code >= static_cast<int>(KeyCode::Mouse0) && code <= static_cast<int>(KeyCode::Mouse6)) return true;
    return std::string_view(engine::KeyCodeName(keyCode)).starts_with("Joystick");
}

KeyCode KeyBindings::ParseKey(std::optional<std::string_view> text, KeyCode fallback) {
    if (!text) return fallback;
    std::string_view trimmed = Trim(*text);
    if (trimmed.empty()) return fallback;
    if (std::optional<KeyCode> named = engine::KeyCodeFromName(trimmed)) return *named;
    // A number settles the matter: " 97 " is trimmed and becomes code 97 if that code is defined,
    // otherwise the fallback, and the aliases are not tried.
    if (std::optional<int> number = ParseDecimal(trimmed))
        return engine::IsDefinedKeyCode(*number) ? static_cast<KeyCode>(*number) : fallback;
    KeyCode alias = KeyCode::None;
    if (ParseLegacyAlias(*text, alias)) return alias;
    return fallback;
}

bool KeyBindings::ParseLegacyAlias(std::string_view text, KeyCode& keyCode) {
    for (const Alias& a : kAliases) {
        if (a.text == text) {
            keyCode = a.code;
            return true;
        }
    }
    keyCode = KeyCode::None;
    // keyCode is None either way here; the result tells an explicit "none", in any case, from
    // unknown text, for which ParseKey uses its fallback.
    return EqualsIgnoreCase(text, "None");
}

} // namespace mireholt
