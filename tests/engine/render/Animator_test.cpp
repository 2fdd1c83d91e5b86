/*
 * Checks an animator state machine through a two-state drawer: hashed names, transitions driven by
 * bools, playback by name or hash, and advance by game time. Setting a bool only records it; the
 * move happens on the next Update, which also adds the elapsed time scaled by speed. Most tests
 * call Update by hand with chosen steps, while the last goes through the world's passes. Time is
 * read back as a fraction of the state's length.
 */
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// A drawer handle: closed and open states, moved by two bools as the side drawer does.
class AnimatorTest : public RenderFixture {
protected:
    // Both states last 0.5 s, so a step of 0.25 s at speed 1 adds 0.5 to the normalized time.
    // Closed, added first, is the state the tests start in.
    Animator* Drawer() {
        auto* a = GameObject::New("Handle")->AddComponent<Animator>();
        a->AddState("Closed", 0.5f);
        a->AddState("Open", 0.5f);
        a->AddTransition("Closed", "Open", "Opening", true);
        a->AddTransition("Open", "Closed", "Closing", true);
        return a;
    }
};

TEST_F(AnimatorTest, HashesAreStableFnv1a) {
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("Closed"));
}

TEST_F(AnimatorTest, BoolsDriveTransitionsWhenTheMachineAdvances) {
    Animator* a = Drawer();
    std::vector<int> entered;
    a->stateEntered().AddListener([&](int h) { entered.push_back(h); });
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    a->SetBool("Opening", true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed")) << "nothing moves until an update";
    a->Update(0.0f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Open"));
    EXPECT_TRUE(info.IsName("Base Layer.Open"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Open"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    // Opening must be cleared first: left true, it would let the machine leave Closed again once
    // Closing has brought it back there.
    a->SetBool("Opening", false);
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->SetBool("Closing", true);
    a->Update(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    // The starting Closed state is not in the list; only the two moves are reported, in order.
    EXPECT_EQ(entered, (std::vector<int>{Animator::StringToHash("Open"), Animator::StringToHash("Closed")}));
    EXPECT_TRUE(a->GetBool("Closing"));
    EXPECT_FALSE(a->GetBool("Unknown"));
}

TEST_F(AnimatorTest, FreezingForACaptureReplaysTheStateFromItsStart) {
    // What a capture does: remember the speed, replay the current state from 0 by its
    // full-path hash, advance by 0, stop; afterwards the speed comes back.
    Animator* a = Drawer();
    a->Play("Open");
    a->SetSpeed(2.0f);
    a->Update(0.1f);
    // 0.1 s × speed 2 / 0.5 s length = 0.4.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f);
    const float speed = a->speed();
    a->Play(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0.0f);
    a->Update(0.0f);
    a->SetSpeed(0.0f);
    // At speed 0 even a full second adds nothing, so the state stays at its first frame.
    a->Update(1.0f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a->SetSpeed(speed);
    a->Update(0.1f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f);
}

TEST_F(AnimatorTest, PlayKeepsTheTimeOfTheCurrentStateUnlessGivenOne) {
    Animator* a = Drawer();
    a->Update(0.25f);
    a->Play("Closed");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->Play("Closed", 0, 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    LogCapture log;
    // An unknown state and a layer that does not exist each log one warning and leave the current
    // state alone.
    a->Play("Missing");
    a->Play("Open", 3);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
}

TEST_F(AnimatorTest, TheFrameAdvancesEnabledAnimatorsByGameTime) {
    Animator* a = Drawer();
    World& w = World::Get();
    Time::AdvanceFrame(0.1);
    w.StartPass();
    w.LateUpdatePass();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    // A disabled animator keeps its time: the second 0.1 s frame would otherwise bring it to 0.4.
    a->SetEnabled(false);
    Time::AdvanceFrame(0.1);
    w.LateUpdatePass();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
}

} // namespace
} // namespace engine
