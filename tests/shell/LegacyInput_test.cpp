/*
 * Feeds key, mouse and touch events through input frames and checks what the static queries report
 * for them. Input(...) runs one frame with the given events, and an empty Input() runs one without
 * any. Presses, releases, wheel movement and touch phases belong to a single frame, so a query has
 * to come before the next Input, while held keys last until their release event. Codes, buttons
 * and touch indexes outside the supported ones read as nothing instead of failing.
 */
#include "shell/LegacyInput.h"

#include <gtest/gtest.h>

#include <set>

#include "ShellFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"

namespace mireholt {
namespace {

using engine::InputEvent;
using engine::InputSystem;
using engine::KeyCode;

class LegacyInputTest : public ShellFixture {};

// The 64 codes that read keys, written out independently of the implementation.
std::set<int> MappedCodes() {
    // 18 codes are listed here; the loops add 10 digits, 26 letters and 10 keypad digits, which
    // makes 64.
    std::set<int> codes = {8, 9, 13, 27, 32, 45, 61, 271, 273, 274, 275, 276, 303, 304, 305, 306, 307, 308};
    for (int c = 48; c <= 57; ++c) codes.insert(c);
    for (int c = 97; c <= 122; ++c) codes.insert(c);
    for (int c = 256; c <= 265; ++c) codes.insert(c);
    return codes;
}

TEST_F(LegacyInputTest, ExactlyTheSixtyFourMappedCodesReadTheirKeys) {
    const std::set<int> mapped = MappedCodes();
    // A set drops duplicates, so a code entered twice would show up here as a smaller size.
    ASSERT_EQ(mapped.size(), 64u);
    for (KeyCode code : engine::AllKeyCodes()) {
        // Mouse and other codes that are not keyboard keys cannot be sent as key events, so they
        // are left out.
        if (!engine::IsKeyboardKeyCode(code)) continue;
        int n = static_cast<int>(code);
        bool expected = mapped.count(n) > 0;
        Input({InputEvent::KeyDown(code)});
        EXPECT_EQ(LegacyInput::GetKeyDown(code), expected) << engine::KeyCodeName(code);
        EXPECT_EQ(LegacyInput::GetKey(code), expected) << engine::KeyCodeName(code);
        // The any-input query does not go through the mapping: a key such as Delete counts here
        // although GetKey reports it as not held.
        EXPECT_TRUE(LegacyInput::AnyInputPressedThisFrame()) << "every key counts: " << engine::KeyCodeName(code);
        // The release and the empty frame after it let the next code start with no key held and no
        // press or release left over.
        Input({InputEvent::KeyUp(code)});
        Input();
    }
}

TEST_F(LegacyInputTest, EachCodeReadsItsOwnKeyAndNoOther) {
    struct Case {
        KeyCode pressed;
        KeyCode asked;
        bool held;
    };
    // The main and keypad versions of Enter and 0 are separate keys, and pressing one must not
    // answer for the other. Delete has no mapping, so it reads as not held even while it is down.
    const Case cases[] = {
        {KeyCode::Return, KeyCode::Return, true},     {KeyCode::Return, KeyCode::KeypadEnter, false},
        {KeyCode::KeypadEnter, KeyCode::KeypadEnter, true}, {KeyCode::KeypadEnter, KeyCode::Return, false},
        {KeyCode::Alpha0, KeyCode::Alpha0, true},     {KeyCode::Keypad0, KeyCode::Alpha0, false},
        {KeyCode::Delete, KeyCode::Delete, false},
    };
    for (const Case& c : cases) {
        Input({InputEvent::KeyDown(c.pressed)});
        EXPECT_EQ(LegacyInput::GetKey(c.asked), c.held)
            << engine::KeyCodeName(c.pressed) << " asked as " << engine::KeyCodeName(c.asked);
        Input({InputEvent::KeyUp(c.pressed)});
    }
}

TEST_F(LegacyInputTest, MouseButtonsAreNumberedZeroToTwoOnly) {
    Input({InputEvent::MouseButtonDown(1)});
    EXPECT_TRUE(LegacyInput::GetMouseButton(1));
    EXPECT_TRUE(LegacyInput::GetMouseButtonDown(1));
    EXPECT_FALSE(LegacyInput::GetMouseButton(0));
    EXPECT_TRUE(LegacyInput::AnyInputPressedThisFrame());
    // In the release frame the button reports up and is no longer held.
    Input({InputEvent::MouseButtonUp(1)});
    EXPECT_TRUE(LegacyInput::GetMouseButtonUp(1));
    EXPECT_FALSE(LegacyInput::GetMouseButton(1));
    // The numbers just outside the range have no control, and asking for them gives false.
    for (int button : {-1, 3, 4}) {
        EXPECT_EQ(LegacyInput::MouseButtonControl(button), nullptr) << button;
        EXPECT_FALSE(LegacyInput::GetMouseButtonDown(button)) << button;
    }
}

TEST_F(LegacyInputTest, PointerAndWheelPassThroughWithZAlwaysZero) {
    // The first wheel value is vertical and the second horizontal. Events of one frame add up: 1.0
    // + 2.0 gives 3.0 for y, and x gets the single -0.5.
    Input({InputEvent::MouseMove({120.5f, 40.0f}), InputEvent::MouseWheel(1.0f), InputEvent::MouseWheel(2.0f, -0.5f)});
    engine::Vector3 p = LegacyInput::MousePosition();
    EXPECT_EQ(p.x, 120.5f);
    EXPECT_EQ(p.y, 40.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(LegacyInput::MouseScrollDelta().y, 3.0f);  // one notch is 1.0
    EXPECT_EQ(LegacyInput::MouseScrollDelta().x, -0.5f);
    // A frame without wheel events brings the delta back to zero instead of repeating the last
    // one.
    Input();
    EXPECT_EQ(LegacyInput::MouseScrollDelta().y, 0.0f);
}

TEST_F(LegacyInputTest, WithoutDevicesEveryQueryReadsAsNothing) {
    InputSystem::SetDevicesPresent(false, false, false);
    // Events are sent on purpose: with the devices absent, even a key press and a click must leave
    // the queries at null, false or default values.
    Input({InputEvent::KeyDown(KeyCode::A), InputEvent::MouseButtonDown(0)});
    EXPECT_EQ(LegacyInput::KeyControlFor(KeyCode::A), nullptr);
    EXPECT_FALSE(LegacyInput::GetKey(KeyCode::A));
    EXPECT_FALSE(LegacyInput::MousePresent());
    EXPECT_FALSE(LegacyInput::GetMouseButton(0));
    EXPECT_EQ(LegacyInput::MousePosition(), engine::Vector3());
    EXPECT_EQ(LegacyInput::MouseScrollDelta(), engine::Vector2());
    EXPECT_FALSE(LegacyInput::AnyInputPressedThisFrame());
    EXPECT_EQ(LegacyInput::TouchCount(), 0);
    EXPECT_EQ(LegacyInput::GetTouch(0), LegacyTouch{});
}

TEST_F(LegacyInputTest, TouchPhasesConvertToTheClassicNumbering) {
    using engine::TouchPhase;
    // None and Stationary share the number 2, so the conversion cannot be reversed.
    const std::pair<TouchPhase, int> cases[] = {{TouchPhase::None, 2},  {TouchPhase::Began, 0},
                                                {TouchPhase::Moved, 1}, {TouchPhase::Ended, 3},
                                                {TouchPhase::Canceled, 4}, {TouchPhase::Stationary, 2}};
    for (auto [phase, legacy] : cases) EXPECT_EQ(LegacyInput::ToLegacyTouchPhase(phase), legacy);
    EXPECT_FALSE(LegacyInput::IsActiveTouch(nullptr));
}

TEST_F(LegacyInputTest, ActiveTouchesAreCountedAndIndexedInTheSameOrder) {
    InputSystem::SetDevicesPresent(true, true, true);
    Input({InputEvent::TouchBegan(7, {10, 10}), InputEvent::TouchBegan(9, {50, 60}), InputEvent::TouchBegan(4, {1, 1})});
    EXPECT_EQ(LegacyInput::TouchCount(), 3);
    // An index is a place in the list of active touches, not a finger id: index 1 is the touch
    // with id 9. The fields are id, position, movement since the last frame and phase, with 0 for
    // a touch that has just begun.
    EXPECT_EQ(LegacyInput::GetTouch(1), (LegacyTouch{9, {50, 60}, {0, 0}, 0}));

    // 7 moves, 9 stays, 4 lifts: the lifted touch is no longer active in its last frame.
    Input({InputEvent::TouchMoved(7, {14, 13}), InputEvent::TouchEnded(4, {1, 1})});
    EXPECT_EQ(LegacyInput::TouchCount(), 2);
    // Touch 7 went from (10, 10) to (14, 13), which gives the movement (4, 3) and phase 1. Touch 9
    // got no event, so its phase changes from 0 to 2 by itself.
    EXPECT_EQ(LegacyInput::GetTouch(0), (LegacyTouch{7, {14, 13}, {4, 3}, 1}));
    EXPECT_EQ(LegacyInput::GetTouch(1), (LegacyTouch{9, {50, 60}, {0, 0}, 2}));
    // Once touch 4 has lifted, index 2 is past the end. Like a negative index, it returns a
    // default touch.
    EXPECT_EQ(LegacyInput::GetTouch(2), LegacyTouch{});
    EXPECT_EQ(LegacyInput::GetTouch(-1), LegacyTouch{});
}

} // namespace
} // namespace mireholt
