/*
 * Follows touches through their phases by feeding touch events frame by frame and reading the
 * touchscreen's list after each Update. A touch is found by its id while its finger is down, moves
 * between Began, Moved and Stationary, and stays listed for the one frame in which it ends or is
 * canceled. Position, delta and press state are read alongside the phase. The remaining tests deal
 * with the order of the list, reused ids, events that do not fit and the limit on the number of
 * touches.
 */
#include "engine/input/Touchscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

class TouchscreenTest : public InputFixture {
protected:
    void SetUp() override {
        // The reset has to come first, because it restores the default devices, among which there
        // is no touchscreen.
        InputFixture::SetUp();
        InputSystem::SetDevicesPresent(true, true, true);
    }
    // Needs a touchscreen that is present, as current() is null otherwise. Indexing the result
    // also needs a touch in the list, which is why several tests assert touchCount first.
    static std::span<const Touch> Touches() { return Touchscreen::current()->touches(); }
};

TEST_F(TouchscreenTest, PhasesAcrossFrames) {
    struct Step {
        std::vector<InputEvent> events;
        TouchPhase phase;  // None: the touch is gone
        Vector2 position;
        Vector2 delta;
    };
    // Delta runs from the end of one frame to the end of the next. Two moves from (10, 20) by way
    // of (12, 20) to (15, 18) give (5, -2), and a move to (16, 18) and back gives zero and reads
    // as Stationary. The end event carries a position too: 17 - 15 = 2.
    const Step steps[] = {
        {{InputEvent::TouchBegan(7, {10, 20})}, TouchPhase::Began, {10, 20}, {0, 0}},
        {{}, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {{InputEvent::TouchMoved(7, {12, 20}), InputEvent::TouchMoved(7, {15, 18})}, TouchPhase::Moved, {15, 18}, {5, -2}},
        {{InputEvent::TouchMoved(7, {15, 18})}, TouchPhase::Stationary, {15, 18}, {0, 0}},
        {{InputEvent::TouchMoved(7, {16, 18}), InputEvent::TouchMoved(7, {15, 18})}, TouchPhase::Stationary, {15, 18}, {0, 0}},
        {{InputEvent::TouchEnded(7, {17, 18})}, TouchPhase::Ended, {17, 18}, {2, 0}},
        {{}, TouchPhase::None, {}, {}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (const InputEvent& e : steps[i].events) InputSystem::QueueEvent(e);
        InputSystem::Update();
        // With the touch gone there is no entry to read, so the position and delta of such a step
        // are not looked at.
        if (steps[i].phase == TouchPhase::None) {
            EXPECT_EQ(Touchscreen::current()->touchCount(), 0);
            continue;
        }
        ASSERT_EQ(Touchscreen::current()->touchCount(), 1);
        const Touch& t = Touches()[0];
        EXPECT_EQ(t.touchId(), 7);
        EXPECT_EQ(t.phase(), steps[i].phase);
        EXPECT_TRUE(t.position().Equals(steps[i].position)) << t.position();
        EXPECT_TRUE(t.delta().Equals(steps[i].delta)) << t.delta();
    }
}

TEST_F(TouchscreenTest, PressFollowsTheFinger) {
    Frame({InputEvent::TouchBegan(1, {0, 0})});
    EXPECT_TRUE(Touches()[0].press().wasPressedThisFrame());
    EXPECT_TRUE(Touches()[0].press().isPressed());
    Frame();
    EXPECT_FALSE(Touches()[0].press().wasPressedThisFrame());
    EXPECT_TRUE(Touches()[0].press().isPressed());
    // A cancel lets go of the press just as a normal end does; only the phase tells them apart.
    Frame({InputEvent::TouchCanceled(1, {0, 0})});
    EXPECT_EQ(Touches()[0].phase(), TouchPhase::Canceled);
    EXPECT_FALSE(Touches()[0].press().isPressed());
    EXPECT_TRUE(Touches()[0].press().wasReleasedThisFrame());
}

TEST_F(TouchscreenTest, TapInsideOneFrameReadsAsEndedOnce) {
    // The phase can show only one thing, and Ended wins over Began. The press still carries both
    // edges, so a short tap is not lost. With no earlier frame to measure from, delta starts where
    // the touch began: (6, 5) - (5, 5).
    Frame({InputEvent::TouchBegan(3, {5, 5}), InputEvent::TouchEnded(3, {6, 5})});
    ASSERT_EQ(Touchscreen::current()->touchCount(), 1);
    const Touch& t = Touches()[0];
    EXPECT_EQ(t.phase(), TouchPhase::Ended);
    EXPECT_TRUE(t.press().wasPressedThisFrame());
    EXPECT_TRUE(t.press().wasReleasedThisFrame());
    EXPECT_FALSE(t.press().isPressed());
    EXPECT_TRUE(t.delta().Equals({1, 0}));
    Frame();
    EXPECT_EQ(Touchscreen::current()->touchCount(), 0);
}

TEST_F(TouchscreenTest, TouchesKeepTheOrderTheyWentDownIn) {
    // The ids are out of numerical order on purpose: a list sorted by id would start with 2.
    Frame({InputEvent::TouchBegan(5, {1, 1}), InputEvent::TouchBegan(2, {2, 2}), InputEvent::TouchBegan(9, {3, 3})});
    Frame({InputEvent::TouchEnded(5, {1, 1}), InputEvent::TouchMoved(9, {4, 3})});
    ASSERT_EQ(Touchscreen::current()->touchCount(), 3);
    EXPECT_EQ(Touches()[0].phase(), TouchPhase::Ended);
    EXPECT_EQ(Touches()[1].phase(), TouchPhase::Stationary);
    EXPECT_EQ(Touches()[2].phase(), TouchPhase::Moved);
    // Finger 5 lost its place when its ended touch left the list, so the same id now joins at the
    // back.
    Frame({InputEvent::TouchBegan(5, {8, 8})});
    ASSERT_EQ(Touchscreen::current()->touchCount(), 3);
    EXPECT_EQ(Touches()[0].touchId(), 2);
    EXPECT_EQ(Touches()[1].touchId(), 9);
    EXPECT_EQ(Touches()[2].touchId(), 5);
    EXPECT_EQ(Touches()[2].phase(), TouchPhase::Began);
}

TEST_F(TouchscreenTest, IdReusedInTheFrameItEnded) {
    Frame({InputEvent::TouchBegan(1, {0, 0})});
    // For a moment two entries share id 1. The move must go to the one still down, and the new
    // touch stays Began although it has already moved.
    Frame({InputEvent::TouchEnded(1, {0, 0}), InputEvent::TouchBegan(1, {9, 9}), InputEvent::TouchMoved(1, {9, 8})});
    ASSERT_EQ(Touchscreen::current()->touchCount(), 2);
    EXPECT_EQ(Touches()[0].phase(), TouchPhase::Ended);
    EXPECT_TRUE(Touches()[0].position().Equals({0, 0})) << "the move belongs to the new finger";
    EXPECT_EQ(Touches()[1].phase(), TouchPhase::Began);
    EXPECT_TRUE(Touches()[1].position().Equals({9, 8}));
    Frame();
    ASSERT_EQ(Touchscreen::current()->touchCount(), 1);
    EXPECT_EQ(Touches()[0].phase(), TouchPhase::Stationary);
}

TEST_F(TouchscreenTest, InconsistentTouchEventsAreLogged) {
    LogCapture log;
    // Without a touch of that id, each of the two events is dropped with its own warning and no
    // entry is made.
    Frame({InputEvent::TouchMoved(4, {1, 1}), InputEvent::TouchEnded(4, {1, 1})});
    EXPECT_EQ(Touchscreen::current()->touchCount(), 0);
    EXPECT_EQ(log.Count(LogType::Warning, "no such touch"), 2);

    Frame({InputEvent::TouchBegan(4, {1, 1})});
    // A second begin for a finger that is already down is logged and then taken as a move: (1, 1)
    // to (2, 1) reads as Moved, and no second entry appears.
    Frame({InputEvent::TouchBegan(4, {2, 1})});
    EXPECT_EQ(log.Count(LogType::Warning, "already down"), 1);
    ASSERT_EQ(Touchscreen::current()->touchCount(), 1);
    EXPECT_EQ(Touches()[0].phase(), TouchPhase::Moved);
}

TEST_F(TouchscreenTest, FingersBeyondTheLimitAreIgnored) {
    // These are only queued; the Frame below applies them before touch 99, which then finds the
    // list full. The capture is in place in time because the warning comes from Update.
    for (int id = 0; id < Touchscreen::kMaxTouches; ++id) InputSystem::QueueEvent(InputEvent::TouchBegan(id, {0, 0}));
    LogCapture log;
    Frame({InputEvent::TouchBegan(99, {0, 0})});
    EXPECT_EQ(Touchscreen::current()->touchCount(), Touchscreen::kMaxTouches);
    EXPECT_EQ(log.Count(LogType::Warning, "Touch 99 ignored"), 1);
    // The ended touch is still listed in this frame, so the new finger goes down in the next one.
    Frame({InputEvent::TouchEnded(0, {0, 0})});
    Frame({InputEvent::TouchBegan(99, {0, 0})});
    EXPECT_EQ(Touches().back().touchId(), 99) << "a lifted finger makes room";
}

} // namespace
} // namespace engine
