// The two popup closers under real input: presses, touches and Escape on a headless canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"
#include "shell/OutsideClickCloser.h"
#include "shell/PopupDismisser.h"

namespace mireholt {
namespace {

using engine::InputEvent;
using engine::Vector2;

// On a 640 × 480 screen: the popup spans x 220..420, y 180..300 (from the bottom left); its
// two buttons sit outside it, right of its top edge and below it.
class PopupClosersTest : public engine::UiFixture {
protected:
    // Leaves the popup active and without a closer, so each test adds the component it checks and
    // sets its fields.
    void SetUp() override {
        UiFixture::SetUp();
        engine::InputSystem::SetDevicesPresent(true, true, true);
        engine::Canvas* canvas = MakeCanvas();
        popup_ = Box("Popup", canvas->transform(), 220, 180, 200, 120)->gameObject();
        popup_->AddComponent<engine::Image>();
        first_ = MakeButton("FirstButton", canvas->transform(), 430, 310);
        second_ = MakeButton("SecondButton", canvas->transform(), 300, 120);
    }
    // x and y are the lower left corner and the size is fixed at 40 x 30, so FirstButton at (430,
    // 310) spans x 430..470 and y 310..340.
    engine::Button* MakeButton(const std::string& name, engine::Transform* parent, float x, float y) {
        auto* rt = Box(name, parent, x, y, 40, 30);
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Button>();
    }
    // The move is queued first so that the press lands at the given point and not where the
    // pointer was before. The button stays held afterwards: a test that needs a click must queue
    // MouseButtonUp and run another frame.
    void Press(Vector2 at) {
        Queue(InputEvent::MouseMove(at));
        Queue(InputEvent::MouseButtonDown(0));
        Frame();
    }

    engine::GameObject* popup_ = nullptr;
    engine::Button* first_ = nullptr;
    engine::Button* second_ = nullptr;
};

constexpr Vector2 kInside{320, 240};
constexpr Vector2 kOutside{60, 60};
// The centre of FirstButton: 430 + 40 / 2 = 450 and 310 + 30 / 2 = 325. Moving a button in SetUp
// means moving its point here as well.
constexpr Vector2 kOnFirst{450, 325};
constexpr Vector2 kOnSecond{320, 135};

// One way of using the pointer or keyboard while the popup is open, and whether it closes.
struct Gesture {
    const char* name;
    std::vector<InputEvent> events;  // queued, then one frame
    bool closes;
};

// Both closers run this one table, so a new row must hold for each of them. The row that presses
// FirstButton fits both because each suite hands that button to its component. PopupDismisser is
// never given SecondButton, so pressing that one has a test of its own.
std::vector<Gesture> Gestures() {
    return {
        {"MousePressOutside", {InputEvent::MouseMove(kOutside), InputEvent::MouseButtonDown(0)}, true},
        {"MousePressInside", {InputEvent::MouseMove(kInside), InputEvent::MouseButtonDown(0)}, false},
        {"MousePressOnFirstButton", {InputEvent::MouseMove(kOnFirst), InputEvent::MouseButtonDown(0)}, false},
        {"RightPressOutside", {InputEvent::MouseMove(kOutside), InputEvent::MouseButtonDown(1)}, false},
        {"PointerOutsideWithoutPress", {InputEvent::MouseMove(kOutside)}, false},
        {"TouchOutside", {InputEvent::TouchBegan(1, kOutside)}, true},
        {"TouchInside", {InputEvent::TouchBegan(1, kInside)}, false},
        // A touch over a held mouse: the touch decides.
        {"TouchInsideWhileMouseHeldOutside",
         {InputEvent::MouseMove(kOutside), InputEvent::MouseButtonDown(0), InputEvent::TouchBegan(1, kInside)},
         false},
    };
}

class PopupDismisserGestures : public PopupClosersTest, public testing::WithParamInterface<Gesture> {};

// CloseButton lies outside the popup's rectangle, so its row shows that a press there is exempt
// from the outside rule. The rows stop at the press, so a button's click, which needs the release,
// plays no part here.
TEST_P(PopupDismisserGestures, ClosesOnlyForAPressOutside) {
    auto* d = popup_->AddComponent<PopupDismisser>();
    d->Popup = popup_;
    d->CloseButton = first_;
    // Runs a frame with the fields set and no input, so that whatever the next frame does comes
    // from the gesture.
    Frame();
    for (const InputEvent& e : GetParam().events) Queue(e);
    Frame();
    EXPECT_EQ(popup_->activeSelf(), !GetParam().closes);
}

class OutsideClickCloserGestures : public PopupClosersTest, public testing::WithParamInterface<Gesture> {};

// Each button gets one run-time listener, and FirstButton also a persistent one, which stands for
// wiring saved in the scene. Closing must drop the run-time listeners of both buttons and leave
// the persistent one: FirstButton ends with 0 and 1 after a closing gesture, and with 1 and 1
// otherwise.
TEST_P(OutsideClickCloserGestures, ClosesOnlyForAPressOutsideAndThenUnwiresTheButtons) {
    auto* c = popup_->AddComponent<OutsideClickCloser>();
    c->Popup = popup_;
    c->FirstButton = first_;
    c->SecondButton = second_;
    int sceneClicks = 0;
    first_->onClick().AddPersistentListener(popup_, "Confirm", [&](engine::Object*) { ++sceneClicks; });
    first_->onClick().AddListener([] {});
    second_->onClick().AddListener([] {});
    Frame();
    for (const InputEvent& e : GetParam().events) Queue(e);
    Frame();
    const bool closed = !popup_->activeSelf();
    EXPECT_EQ(closed, GetParam().closes);
    EXPECT_EQ(first_->onClick().runtimeListenerCount(), closed ? 0 : 1);
    EXPECT_EQ(second_->onClick().runtimeListenerCount(), closed ? 0 : 1);
    EXPECT_EQ(first_->onClick().GetPersistentEventCount(), 1) << "the scene's wiring stays";
}

// Becomes the last part of the test's name, as in
// Table/PopupDismisserGestures.ClosesOnlyForAPressOutside/TouchInside. GoogleTest accepts only
// letters, digits and underscores there and needs each name to be unique within the suite.
std::string GestureName(const testing::TestParamInfo<Gesture>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, PopupDismisserGestures, testing::ValuesIn(Gestures()), GestureName);
INSTANTIATE_TEST_SUITE_P(Table, OutsideClickCloserGestures, testing::ValuesIn(Gestures()), GestureName);

TEST_F(PopupClosersTest, PressingOnEitherButtonOfTheConfirmationKeepsItOpen) {
    auto* c = popup_->AddComponent<OutsideClickCloser>();
    c->Popup = popup_;
    c->FirstButton = first_;
    c->SecondButton = second_;
    Frame();
    Press(kOnSecond);
    // The release makes the next Press a new press instead of one long hold dragged from one
    // button to the other.
    Queue(InputEvent::MouseButtonUp(0));
    Frame();
    Press(kOnFirst);
    EXPECT_TRUE(popup_->activeSelf());
}

TEST_F(PopupClosersTest, TheDismisserClosesOnEscapeHeldAndOnItsCloseButtonsClick) {
    auto* d = popup_->AddComponent<PopupDismisser>();
    d->Popup = popup_;
    d->CloseButton = first_;
    Frame();
    Queue(InputEvent::KeyDown(engine::KeyCode::Escape));
    Frame();
    EXPECT_FALSE(popup_->activeSelf()) << "Escape held";
    // Escape has to be up before the popup is shown again; the two frames that follow then prove
    // that it stays open once the key is released.
    Queue(InputEvent::KeyUp(engine::KeyCode::Escape));
    popup_->SetActive(true);
    Frame(2);
    ASSERT_TRUE(popup_->activeSelf());

    Press(kOnFirst);
    EXPECT_TRUE(popup_->activeSelf()) << "a press on the close button is not outside";
    // Press left the button down, so this release over the same button completes the click, and
    // closing now comes from CloseButton and not from the outside check.
    Queue(InputEvent::MouseButtonUp(0));
    Frame();
    EXPECT_FALSE(popup_->activeSelf()) << "its click closes";
}

// Only where a touch begins may count. This one begins inside, rests for a frame so that it is no
// longer new, and ends outside, which must leave the popup open.
TEST_F(PopupClosersTest, AFingerLiftedOutsideDoesNotClose) {
    auto* d = popup_->AddComponent<PopupDismisser>();
    d->Popup = popup_;
    d->CloseButton = first_;
    Queue(InputEvent::TouchBegan(1, kInside));
    Frame();
    Queue(InputEvent::TouchMoved(1, kInside));
    Frame();
    Queue(InputEvent::TouchEnded(1, kOutside));
    Frame();
    EXPECT_TRUE(popup_->activeSelf());
}

TEST_F(PopupClosersTest, AClosedPopupsCloserIsIdle) {
    auto* d = popup_->AddComponent<PopupDismisser>();
    // The closer sits on popup_ but is told to close this separate sibling, so hiding popup_ stops
    // the component without hiding what it would close. The press at (60, 60) is outside the
    // target's 10 x 10 box and would close it if the component still ran.
    engine::GameObject* target = Box("Target", popup_->transform()->parent(), 0, 0, 10, 10)->gameObject();
    d->Popup = target;
    d->CloseButton = first_;
    popup_->SetActive(false);
    Frame();
    Press(kOutside);
    EXPECT_TRUE(target->activeSelf());
}

} // namespace
} // namespace mireholt
