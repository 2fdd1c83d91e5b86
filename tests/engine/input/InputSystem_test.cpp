/*
 * Drives the input system by queueing events, running Update and reading the devices, as one frame
 * would. Events change nothing until Update, which applies them in order and sets the pressed and
 * released flags for that frame. A table of transitions is run against keys and mouse buttons
 * alike, and the other tests cover text, pointer, focus loss, missing devices and malformed
 * events. InputFixture resets the static state around each test, since the devices are shared by
 * the whole process.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/Debug.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {
namespace {

// One button-like control: how to push it down and up, and where to read it.
struct Control {
    const char* name;
    InputEvent down;
    InputEvent up;
    // Looks the control up at each call, so the device is asked for only when a frame is read.
    std::function<const ButtonControl&()> read;
};

std::vector<Control> Controls() {
    // The inner return type must be spelled out: a lambda without one would return a copy of the
    // control, and the reference kept by std::function would then point at a dead temporary.
    auto key = [](KeyCode k) { return [k]() -> const ButtonControl& { return Keyboard::current()->key(k); }; };
    return {
        {"A", InputEvent::KeyDown(KeyCode::A), InputEvent::KeyUp(KeyCode::A), key(KeyCode::A)},
        {"Delete", InputEvent::KeyDown(KeyCode::Delete), InputEvent::KeyUp(KeyCode::Delete), key(KeyCode::Delete)},
        {"KeypadEnter", InputEvent::KeyDown(KeyCode::KeypadEnter), InputEvent::KeyUp(KeyCode::KeypadEnter),
         key(KeyCode::KeypadEnter)},
        {"Menu", InputEvent::KeyDown(KeyCode::Menu), InputEvent::KeyUp(KeyCode::Menu), key(KeyCode::Menu)},
        {"left", InputEvent::MouseButtonDown(0), InputEvent::MouseButtonUp(0),
         []() -> const ButtonControl& { return Mouse::current()->leftButton(); }},
        {"right", InputEvent::MouseButtonDown(1), InputEvent::MouseButtonUp(1),
         []() -> const ButtonControl& { return Mouse::current()->rightButton(); }},
        {"middle", InputEvent::MouseButtonDown(2), InputEvent::MouseButtonUp(2),
         []() -> const ButtonControl& { return Mouse::current()->middleButton(); }},
    };
}

// Per frame: the events ('D' down, 'U' up) and the states read after it, as
// P (pressed this frame), H (held), R (released this frame), '-' for false.
struct Transition {
    const char* name;
    // One string per frame, with its events in queue order; an empty string is a frame without
    // events.
    std::vector<const char*> frames;
    // Runs parallel to frames: entry i is read after the Update of frame i.
    std::vector<const char*> expected;
};

// The flags record what happened during the frame, while H is the state at its end. For "DUD" the
// button goes down, up and down again, so a press and a release are both seen and it ends held:
// "PHR". A down while held, or an up while not held, sets no flag.
const Transition kTransitions[] = {
    {"press, hold, release across frames", {"D", "", "", "U", ""}, {"PH-", "-H-", "-H-", "--R", "---"}},
    {"press and release in one frame", {"DU", ""}, {"P-R", "---"}},
    {"release and press again in one frame", {"D", "UD", ""}, {"PH-", "PHR", "-H-"}},
    {"down, up, down in one frame", {"DUD", ""}, {"PHR", "-H-"}},
    {"repeated down is no new press", {"D", "D", "DD"}, {"PH-", "-H-", "-H-"}},
    {"up without down is nothing", {"U", "UU"}, {"---", "---"}},
    {"nothing before the first event", {""}, {"---"}},
};

std::string Read(const ButtonControl& b) {
    return std::string(b.wasPressedThisFrame() ? "P" : "-") + (b.isPressed() ? "H" : "-") +
           (b.wasReleasedThisFrame() ? "R" : "-");
}

class ButtonTransitionTest : public InputFixture {};

// Runs seven controls through seven transitions, so keys and mouse buttons are held to the same
// rules.
TEST_F(ButtonTransitionTest, EveryControlFollowsTheTable) {
    for (const Control& control : Controls()) {
        for (const Transition& t : kTransitions) {
            SCOPED_TRACE(std::string(control.name) + ": " + t.name);
            // A row may end with the button held, as "repeated down" does. Without the reset, the
            // "U" that opens the next row would read as a real release.
            InputSystem::Reset();
            for (std::size_t f = 0; f < t.frames.size(); ++f) {
                for (const char* c = t.frames[f]; *c; ++c) InputSystem::QueueEvent(*c == 'D' ? control.down : control.up);
                InputSystem::Update();
                EXPECT_EQ(Read(control.read()), t.expected[f]) << "frame " << f;
            }
        }
    }
}

class KeyboardTest : public InputFixture {};

TEST_F(KeyboardTest, StatesChangeOnlyInUpdateAndReadTheSameAllFrame) {
    InputSystem::QueueEvent(InputEvent::KeyDown(KeyCode::Space));
    EXPECT_FALSE(Keyboard::current()->IsPressed(KeyCode::Space));
    InputSystem::Update();
    // Reading does not use up the press: several readers in the same frame get the same answer.
    for (int reader = 0; reader < 3; ++reader) {
        EXPECT_TRUE(Keyboard::current()->WasPressedThisFrame(KeyCode::Space));
        EXPECT_TRUE(Keyboard::current()->IsPressed(KeyCode::Space));
    }
    InputSystem::QueueEvent(InputEvent::KeyUp(KeyCode::Space));
    EXPECT_TRUE(Keyboard::current()->IsPressed(KeyCode::Space)) << "queued but not yet applied";
}

TEST_F(KeyboardTest, KeysAreIndependent) {
    // Return and KeypadEnter are separate codes, so one going down must not show up on the other.
    Frame({InputEvent::KeyDown(KeyCode::Return)});
    const Keyboard& kb = *Keyboard::current();
    EXPECT_TRUE(kb.IsPressed(KeyCode::Return));
    EXPECT_FALSE(kb.IsPressed(KeyCode::KeypadEnter));
    EXPECT_FALSE(kb.IsPressed(KeyCode::Alpha0));
    EXPECT_FALSE(kb.IsPressed(KeyCode::Keypad0));
}

TEST_F(KeyboardTest, CodesThatAreNoKeysReadAsNeverPressed) {
    Frame({InputEvent::KeyDown(KeyCode::A)});
    const Keyboard& kb = *Keyboard::current();
    // Covers negative numbers, None (0), a gap in the numbering (14), the first and last mouse
    // codes (323 and 329), the limit itself and a number far beyond it. A lookup with any of these
    // reads as false instead of failing.
    for (int v : {-100, -1, 0, 14, 323, 329, kKeyCodeLimit, 100000}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(kb.IsPressed(static_cast<KeyCode>(v)));
        EXPECT_FALSE(kb.WasPressedThisFrame(static_cast<KeyCode>(v)));
        EXPECT_FALSE(kb.WasReleasedThisFrame(static_cast<KeyCode>(v)));
    }
}

// anyKey combines the keys: a press or release of one key sets its flag, and it stays held as long
// as one key is down. So its flags do not mean a change between "no key" and "some key": a second
// key gives P while H was already true, and the first one let go gives R while H stays.
TEST_F(KeyboardTest, AnyKeyFollowsAllKeys) {
    const Keyboard& kb = *Keyboard::current();
    Frame({InputEvent::KeyDown(KeyCode::A)});
    EXPECT_EQ(Read(kb.anyKey()), "PH-");
    Frame({InputEvent::KeyDown(KeyCode::Delete)});
    EXPECT_EQ(Read(kb.anyKey()), "PH-") << "a second key goes down while one is held";
    Frame({InputEvent::KeyUp(KeyCode::A)});
    EXPECT_EQ(Read(kb.anyKey()), "-HR") << "Delete is still held";
    Frame({InputEvent::KeyUp(KeyCode::Delete)});
    EXPECT_EQ(Read(kb.anyKey()), "--R");
    Frame();
    EXPECT_EQ(Read(kb.anyKey()), "---");
    Frame({InputEvent::KeyDown(KeyCode::F1), InputEvent::KeyUp(KeyCode::F1)});
    EXPECT_EQ(Read(kb.anyKey()), "P-R");
}

TEST_F(KeyboardTest, TextIsCollectedPerFrame) {
    // The two texts are joined in queue order, and the key event between them adds none: C going
    // down is not a typed character. The bytes C3 A9 are one character in UTF-8.
    Frame({InputEvent::TextInput("ab"), InputEvent::KeyDown(KeyCode::C), InputEvent::TextInput("c\xC3\xA9")});
    EXPECT_EQ(Keyboard::current()->textThisFrame(), "abc\xC3\xA9");
    Frame();
    EXPECT_EQ(Keyboard::current()->textThisFrame(), "");
}

class MouseTest : public InputFixture {};

TEST_F(MouseTest, PositionAndDelta) {
    const Mouse& m = *Mouse::current();
    EXPECT_EQ(m.position(), Vector2(0, 0));
    Frame({InputEvent::MouseMove({100, 50})});
    EXPECT_TRUE(m.position().Equals({100, 50}));
    EXPECT_TRUE(m.delta().Equals({0, 0})) << "the first position reported is no movement";
    // Delta is the last position minus the one at the end of the previous frame: (130, 45) - (100,
    // 50) = (30, -5). The stop at (110, 40) does not count.
    Frame({InputEvent::MouseMove({110, 40}), InputEvent::MouseMove({130, 45})});
    EXPECT_TRUE(m.position().Equals({130, 45}));
    EXPECT_TRUE(m.delta().Equals({30, -5})) << "net movement over the frame";
    Frame();
    EXPECT_TRUE(m.position().Equals({130, 45}));
    EXPECT_TRUE(m.delta().Equals({0, 0}));
}

TEST_F(MouseTest, ScrollIsSummedOverTheFrameAndResetNext) {
    const Mouse& m = *Mouse::current();
    // The first argument is the vertical amount and the second the horizontal one, so y = 1 + 2 +
    // 0.5 = 3.5 and x = -1.
    Frame({InputEvent::MouseWheel(1), InputEvent::MouseWheel(2), InputEvent::MouseWheel(0.5f, -1)});
    EXPECT_TRUE(m.scroll().Equals({-1, 3.5f}));
    Frame();
    EXPECT_TRUE(m.scroll().Equals({0, 0}));
    Frame({InputEvent::MouseWheel(-1)});
    EXPECT_TRUE(m.scroll().Equals({0, -1}));
}

// Numbers outside 0 to 2 give a null pointer, so a caller has to check the result before using it.
TEST_F(MouseTest, ButtonByNumber) {
    Frame({InputEvent::MouseButtonDown(1)});
    const Mouse& m = *Mouse::current();
    ASSERT_NE(m.button(1), nullptr);
    EXPECT_TRUE(m.button(1)->isPressed());
    EXPECT_FALSE(m.button(0)->isPressed());
    EXPECT_FALSE(m.button(2)->isPressed());
    EXPECT_EQ(m.button(3), nullptr);
    EXPECT_EQ(m.button(-1), nullptr);
}

class FocusLostTest : public InputFixture {};

TEST_F(FocusLostTest, ReleasesEverythingHeld) {
    // The touchscreen is absent by default and its events would be dropped, so it has to be there
    // before the touch begins.
    InputSystem::SetDevicesPresent(true, true, true);
    Frame({InputEvent::KeyDown(KeyCode::LeftControl), InputEvent::MouseButtonDown(0),
           InputEvent::TouchBegan(4, {10, 10}), InputEvent::MouseMove({5, 6})});
    // The order matters: Z goes down before the focus is lost, so it gets its press and is then
    // released with everything else in the same Update.
    Frame({InputEvent::KeyDown(KeyCode::Z), InputEvent::FocusLost()});
    const Keyboard& kb = *Keyboard::current();
    EXPECT_EQ(Read(kb.key(KeyCode::LeftControl)), "--R");
    EXPECT_EQ(Read(kb.key(KeyCode::Z)), "P-R") << "pressed and let go in the same frame";
    EXPECT_EQ(Read(kb.anyKey()), "P-R");
    EXPECT_EQ(Read(Mouse::current()->leftButton()), "--R");
    EXPECT_TRUE(Mouse::current()->position().Equals({5, 6})) << "the pointer stays where it was";
    // The canceled touch stays in the list for this one frame, so that readers can see how it
    // ended; the next Update removes it.
    ASSERT_EQ(Touchscreen::current()->touchCount(), 1);
    EXPECT_EQ(Touchscreen::current()->touches()[0].phase(), TouchPhase::Canceled);

    Frame({InputEvent::KeyUp(KeyCode::LeftControl)});
    EXPECT_EQ(Read(kb.key(KeyCode::LeftControl)), "---") << "the late key-up is no second release";
    EXPECT_EQ(Touchscreen::current()->touchCount(), 0);
}

class DevicePresenceTest : public InputFixture {};

TEST_F(DevicePresenceTest, KeyboardAndMouseByDefaultNoTouchscreen) {
    EXPECT_NE(Keyboard::current(), nullptr);
    EXPECT_NE(Mouse::current(), nullptr);
    EXPECT_EQ(Touchscreen::current(), nullptr);
}

TEST_F(DevicePresenceTest, AbsentDevicesAreNullAndTheirEventsAreDropped) {
    InputSystem::SetDevicesPresent(false, false, false);
    EXPECT_EQ(Keyboard::current(), nullptr);
    EXPECT_EQ(Mouse::current(), nullptr);
    EXPECT_EQ(Touchscreen::current(), nullptr);
    {
        // The capture lives only in this block, so the count covers just the frame in which the
        // devices are absent.
        LogCapture log;
        Frame({InputEvent::KeyDown(KeyCode::A), InputEvent::MouseButtonDown(0), InputEvent::MouseMove({3, 4}),
               InputEvent::TouchBegan(1, {1, 1}), InputEvent::TextInput("x"), InputEvent::FocusLost()});
        EXPECT_EQ(log.Count(LogType::Warning), 0) << "an absent device is no fault";
    }
    InputSystem::SetDevicesPresent(true, true, true);
    // Runs one more Update with the devices back, to show that the events were dropped and not
    // kept for later.
    Frame();
    EXPECT_FALSE(Keyboard::current()->IsPressed(KeyCode::A));
    EXPECT_EQ(Keyboard::current()->textThisFrame(), "");
    EXPECT_FALSE(Mouse::current()->leftButton().isPressed());
    EXPECT_TRUE(Mouse::current()->position().Equals({0, 0}));
    EXPECT_EQ(Touchscreen::current()->touchCount(), 0);
}

TEST_F(DevicePresenceTest, ADeviceThatComesBackStartsFromNothingHeld) {
    Frame({InputEvent::KeyDown(KeyCode::A), InputEvent::MouseButtonDown(0)});
    // Only the keyboard goes away and comes back. This takes effect at once, without an Update,
    // and forgets the held key, while the mouse keeps its button.
    InputSystem::SetDevicesPresent(false, true, false);
    InputSystem::SetDevicesPresent(true, true, false);
    EXPECT_FALSE(Keyboard::current()->IsPressed(KeyCode::A));
    EXPECT_TRUE(Mouse::current()->leftButton().isPressed()) << "the mouse stayed";
    // The key-up belongs to a press from before the keyboard went away, so it finds nothing held
    // and counts as no release.
    Frame({InputEvent::KeyUp(KeyCode::A)});
    EXPECT_FALSE(Keyboard::current()->WasReleasedThisFrame(KeyCode::A));
}

TEST_F(DevicePresenceTest, EventsQueuedBeforeTheDeviceWentAwayAreDropped) {
    InputSystem::QueueEvent(InputEvent::MouseButtonDown(0));
    InputSystem::SetDevicesPresent(true, false, false);
    // Presence is judged when the event is applied, not when it is queued: the mouse was there at
    // QueueEvent but is gone here. The second Update shows that the event does not come back with
    // the device.
    InputSystem::Update();
    InputSystem::SetDevicesPresent(true, true, false);
    InputSystem::Update();
    EXPECT_FALSE(Mouse::current()->leftButton().isPressed());
}

class MalformedEventTest : public InputFixture {};

TEST_F(MalformedEventTest, AreLoggedAndDropped) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        InputEvent event;
    };
    // Each row breaks one rule. Key codes must be defined keyboard keys, button numbers lie in 0
    // to 2 and coordinates must be finite. Text must be strict UTF-8: C0 AF spells "/" in two
    // bytes where one is enough, ED A0 80 is the surrogate U+D800, E2 82 lacks its third byte, and
    // F4 90 80 80 would be U+110000.
    const Case cases[] = {
        {"key None", InputEvent::KeyDown(KeyCode::None)},
        {"mouse key code", InputEvent::KeyDown(KeyCode::Mouse0)},
        {"undefined key code", InputEvent::KeyUp(static_cast<KeyCode>(200))},
        {"negative key code", InputEvent::KeyDown(static_cast<KeyCode>(-5))},
        {"huge key code", InputEvent::KeyDown(static_cast<KeyCode>(1 << 20))},
        {"mouse button 3", InputEvent::MouseButtonDown(3)},
        {"mouse button -1", InputEvent::MouseButtonUp(-1)},
        {"NaN position", InputEvent::MouseMove({nan, 0})},
        {"infinite touch", InputEvent::TouchBegan(0, {0, INFINITY})},
        {"NaN wheel", InputEvent::MouseWheel(nan)},
        {"stray continuation byte", InputEvent::TextInput("a\x80")},
        {"overlong slash", InputEvent::TextInput("\xC0\xAF")},
        {"surrogate", InputEvent::TextInput("\xED\xA0\x80")},
        {"truncated sequence", InputEvent::TextInput("\xE2\x82")},
        {"above U+10FFFF", InputEvent::TextInput("\xF4\x90\x80\x80")},
    };
    // Events for an absent device are dropped without a warning, so the devices must be present
    // for the warning to come from the event itself.
    InputSystem::SetDevicesPresent(true, true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the count at exactly one for the event in hand.
        LogCapture log;
        Frame({c.event});
        EXPECT_EQ(log.Count(LogType::Warning, "Input event dropped"), 1);
    }
    EXPECT_FALSE(Keyboard::current()->anyKey().isPressed());
    EXPECT_EQ(Keyboard::current()->textThisFrame(), "");
    EXPECT_TRUE(Mouse::current()->position().Equals({0, 0}));
    EXPECT_EQ(Touchscreen::current()->touchCount(), 0);
}

TEST_F(MalformedEventTest, WellFormedTextOfEveryLengthIsKept) {
    LogCapture log;
    // Characters of one, two, three and four bytes, ten bytes in all.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, e acute, euro sign, an emoji
    Frame({InputEvent::TextInput(text)});
    EXPECT_EQ(Keyboard::current()->textThisFrame(), text);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

} // namespace
} // namespace engine
