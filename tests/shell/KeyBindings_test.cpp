/*
 * Checks how key bindings are read from the stored preferences, parsed, queried, captured and
 * rebound. Adding the component reads the preferences at once into its key fields, so a test
 * stores its texts first and calls Wake afterwards. Rebind goes the other way, from an action name
 * to the field and the saved preference. One instance is kept in static state, so a test that
 * wakes a fresh one has to reset the world first. Parsing, key queries and capture are static and
 * work without an instance.
 */
#include "shell/KeyBindings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ShellFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/InputEvent.h"

namespace mireholt {
namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::KeyCode;
using engine::PlayerPrefs;

class KeyBindingsTest : public ShellFixture {
protected:
    // The world owns the returned component, so the pointer is good only until its object is
    // destroyed or the world is reset.
    KeyBindings* Wake() { return GameObject::New("KeyBindings")->AddComponent<KeyBindings>(); }
};

TEST_F(KeyBindingsTest, NothingStoredGivesTheDefaultsAndWritesTheStatisticsKey) {
    KeyBindings* kb = Wake();
    // Each table entry holds a pointer to a member, which lets this loop compare all fields with
    // their defaults without naming them.
    for (const KeyBindings::Binding& b : KeyBindings::Bindings())
        EXPECT_EQ(kb->*b.field, b.defaultKey) << b.actionName;
    EXPECT_EQ(kb->ZoomIn, KeyCode::Equals);
    EXPECT_EQ(kb->PanLeft, KeyCode::LeftArrow);
    EXPECT_EQ(kb->Statistics, KeyCode::I);
    EXPECT_EQ(kb->Variant6, KeyCode::None);
    EXPECT_EQ(PlayerPrefs::GetString("Key_Statistics"), "I");
    // Unload drops the values in memory, so the next lookup sees only what was saved. The key's
    // absence shows that loading wrote it without saving.
    PlayerPrefs::Unload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Key_Statistics")) << "the repair is written but not saved";
}

// One stored text under one preference key, and the key the matching field should hold after
// loading.
struct StoredCase {
    const char* preferenceKey;
    const char* stored;
    KeyCode expected;
};

TEST_F(KeyBindingsTest, StoredTextsParseByNameNumberOrAliasElseTheDefault) {
    // Names ignore case and surrounding blanks, but the alias "Digit3" needs its capital, so
    // "digit3" falls back. Numbers are key codes: "97" is A and " 276 " is LeftArrow, while 500, 1
    // and -1 name no key and give ZoomOut's default, Minus. "none" is a valid choice, so ZoomIn
    // becomes unbound instead of returning to Equals. For Statistics, a stored S in either case
    // becomes I.
    const StoredCase cases[] = {
        {"Key_PanRight", "leftarrow", KeyCode::LeftArrow},
        {"Key_PanRight", "  LeftArrow\t", KeyCode::LeftArrow},
        {"Key_Undo", "LeftCtrl", KeyCode::LeftControl},
        {"Key_Undo", "Digit3", KeyCode::Alpha3},
        {"Key_Undo", "digit3", KeyCode::None},
        {"Key_Redo", "Enter", KeyCode::Return},
        {"Key_Redo", "NumpadEnter", KeyCode::KeypadEnter},
        {"Key_ZoomIn", "none", KeyCode::None},
        {"Key_ZoomOut", "banana", KeyCode::Minus},
        {"Key_ZoomOut", "97", KeyCode::A},
        {"Key_ZoomOut", " 276 ", KeyCode::LeftArrow},
        {"Key_ZoomOut", "500", KeyCode::Minus},
        {"Key_ZoomOut", "1", KeyCode::Minus},
        {"Key_ZoomOut", "-1", KeyCode::Minus},
        {"Key_ZoomOut", "A, B", KeyCode::Minus},
        {"Key_ZoomOut", "", KeyCode::Minus},
        {"Key_ZoomOut", "   ", KeyCode::Minus},
        {"Key_Variant2", "Alpha2", KeyCode::Alpha2},
        {"Key_Variant2", "garbage", KeyCode::None},
        {"Key_Statistics", "s", KeyCode::I},
        {"Key_Statistics", "S", KeyCode::I},
        {"Key_Statistics", "Q", KeyCode::Q},
        {"Key_Statistics", "garbage", KeyCode::I},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.preferenceKey) + " = '" + c.stored + "'");
        // The previous case's instance has to go first, or the new component would count as a
        // later copy. Clearing the preferences keeps an earlier text from reaching this case.
        engine::World::Get().Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(c.preferenceKey, c.stored);
        KeyBindings* kb = Wake();
        const KeyBindings::Binding* b = nullptr;
        for (const KeyBindings::Binding& x : KeyBindings::Bindings())
            if (x.preferenceKey == c.preferenceKey) b = &x;
        // Stops on a mistyped preference key before the null pointer is used.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(kb->*b->field, c.expected);
    }
}

TEST_F(KeyBindingsTest, AStoredSIsReplacedByI) {
    PlayerPrefs::SetString("Key_Statistics", "s");
    Wake();
    EXPECT_EQ(PlayerPrefs::GetString("Key_Statistics"), "I");
    // Preferences outlive the world reset, so the second Wake reads this text. The field falls
    // back to its default, but the stored text stays; only the old S is rewritten.
    PlayerPrefs::SetString("Key_ZoomOut", "banana");
    engine::World::Get().Reset();
    Wake();
    EXPECT_EQ(PlayerPrefs::GetString("Key_ZoomOut"), "banana") << "an unreadable text is not rewritten";
}

TEST_F(KeyBindingsTest, ParseKeyOfNothingOrBlanksIsTheFallback) {
    EXPECT_EQ(KeyBindings::ParseKey(std::nullopt, KeyCode::G), KeyCode::G);
    EXPECT_EQ(KeyBindings::ParseKey("", KeyCode::G), KeyCode::G);
    EXPECT_EQ(KeyBindings::ParseKey(" \t ", KeyCode::G), KeyCode::G);
    EXPECT_EQ(KeyBindings::ParseKey("NONE", KeyCode::G), KeyCode::None);
    // Starts as something other than None to show that a failed lookup overwrites it.
    // "LeftControl" is a key's proper name and not an alias, so it is refused here; the alias is
    // "LeftCtrl".
    KeyCode code = KeyCode::A;
    EXPECT_FALSE(KeyBindings::ParseLegacyAlias("LeftControl", code));
    EXPECT_EQ(code, KeyCode::None);
    EXPECT_TRUE(KeyBindings::ParseLegacyAlias("nOnE", code));
    EXPECT_TRUE(KeyBindings::ParseLegacyAlias("RightCtrl", code));
    EXPECT_EQ(code, KeyCode::RightControl);
}

TEST_F(KeyBindingsTest, TheFirstInstanceStaysAndLaterCopiesDestroyTheirObjects) {
    GameObject* parent = GameObject::New("Menu");
    GameObject* first = GameObject::New("KeyBindings");
    first->transform()->SetParent(parent->transform());
    KeyBindings* kb = first->AddComponent<KeyBindings>();
    // The first instance detaches itself from its parent, so destroying the menu would not take
    // the bindings with it.
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_EQ(KeyBindings::Instance().get(), kb);

    GameObject* second = GameObject::New("KeyBindings2");
    second->AddComponent<KeyBindings>();
    // The copy's object is only marked at this point; the Step removes it, and the static instance
    // must still be the first one afterwards.
    EXPECT_TRUE(engine::Object::IsDestroyPending(second));
    Step(1);
    EXPECT_EQ(KeyBindings::Instance().get(), kb);

    engine::Object::Destroy(first);
    Step(1);
    // Once the first object is gone the instance reads as empty, not as a dangling pointer.
    EXPECT_FALSE(KeyBindings::Instance());
}

TEST_F(KeyBindingsTest, UnboundNeverFiresAndBoundKeysGoThroughTheFacade) {
    Input({InputEvent::KeyDown(KeyCode::M)});
    EXPECT_TRUE(KeyBindings::IsDown(KeyCode::M));
    EXPECT_TRUE(KeyBindings::IsHeld(KeyCode::M));
    // None stands for an unbound action and stays false even while a real key is down.
    EXPECT_FALSE(KeyBindings::IsHeld(KeyCode::None));
    EXPECT_FALSE(KeyBindings::IsDown(KeyCode::None));
    EXPECT_FALSE(KeyBindings::IsDown(KeyCode::Delete));
}

TEST_F(KeyBindingsTest, CaptureTakesTheSmallestMappedKeyPressedThisFrame) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        std::optional<KeyCode> captured;
    };
    // Smallest means the lowest key code, not the first press: W is queued before Q, yet Q (113)
    // beats W (119), and A (97) beats LeftShift (304). Keys without a mapping, such as Delete and
    // F1, are passed over even when pressed alone.
    const Case cases[] = {
        {"nothing pressed", {}, std::nullopt},
        {"only Delete", {InputEvent::KeyDown(KeyCode::Delete)}, std::nullopt},
        {"only F1", {InputEvent::KeyDown(KeyCode::F1)}, std::nullopt},
        {"a mouse button", {InputEvent::MouseButtonDown(0)}, std::nullopt},
        {"Q and W", {InputEvent::KeyDown(KeyCode::W), InputEvent::KeyDown(KeyCode::Q)}, KeyCode::Q},
        {"A before LeftShift", {InputEvent::KeyDown(KeyCode::LeftShift), InputEvent::KeyDown(KeyCode::A)}, KeyCode::A},
        {"Delete and Z", {InputEvent::KeyDown(KeyCode::Delete), InputEvent::KeyDown(KeyCode::Z)}, KeyCode::Z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears keys still held from the previous case, as the cases queue no key releases.
        engine::InputSystem::Reset();
        for (const InputEvent& e : c.events) engine::InputSystem::QueueEvent(e);
        engine::InputSystem::Update();
        // Space is not expected in any case, so a call that left the value untouched would be
        // noticed; failure has to set None.
        KeyCode code = KeyCode::Space;
        EXPECT_EQ(KeyBindings::TryGetPressedKey(code), c.captured.has_value());
        EXPECT_EQ(code, c.captured.value_or(KeyCode::None));
    }
}

TEST_F(KeyBindingsTest, MouseCodesAreExcludedFromCapture) {
    // Covers the seven mouse codes, both ends included, so that a click cannot be captured as a
    // key.
    for (int code = 323; code <= 329; ++code) EXPECT_TRUE(KeyBindings::IsExcludedKey(static_cast<KeyCode>(code)));
    EXPECT_FALSE(KeyBindings::IsExcludedKey(KeyCode::A));
    EXPECT_FALSE(KeyBindings::IsExcludedKey(KeyCode::LeftShift));
}

TEST_F(KeyBindingsTest, ARebindIsStoredByNameAndSavedAtOnce) {
    KeyBindings* kb = Wake();
    EXPECT_TRUE(kb->Rebind("ZoomIn", KeyCode::Z));
    EXPECT_TRUE(kb->Rebind("Variant3", KeyCode::None));
    EXPECT_FALSE(kb->Rebind("NoSuchAction", KeyCode::Z));
    EXPECT_EQ(kb->ZoomIn, KeyCode::Z);
    // With the memory copy dropped, the values below can come only from what Rebind saved. "None"
    // is stored as text, which lets an unbound action stay unbound on the next load instead of
    // taking its default.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetString("Key_ZoomIn"), "Z");
    EXPECT_EQ(PlayerPrefs::GetString("Key_Variant3"), "None");
}

} // namespace
} // namespace mireholt
