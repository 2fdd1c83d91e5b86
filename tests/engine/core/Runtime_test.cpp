/*
 * Steps the runtime frame by frame and checks what runs when. Hooks, coroutines, posted work and
 * Recorder components append labelled entries with the frame number to a log, which is compared
 * with the exact expected list. The remaining tests cover the main-thread queue, the quit sequence
 * and the clock.
 */
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "CoreFixture.h"
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"

namespace engine {
namespace {

// Uses the same "@frame" suffix as Recorder, so both kinds of entry fit one log.
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// The first yield carries the routine to the coroutine pass after Update; the second holds it
// until rendering is done.
IEnumerator FrameOrderRoutine(MessageLog* log) {
    co_yield nullptr;
    log->push_back(At("coroutine"));
    co_yield WaitForEndOfFrame{};
    log->push_back(At("end of frame"));
}

TEST_F(CoreFixture, AFrameRunsItsPassesInOrder) {
    MessageLog log;
    SceneManager::RegisterScene(1, "Next", [&] { log.push_back(At("scene load")); });
    // Each hook keeps its own copy of the label, since it runs long after the loop variable is
    // gone.
    for (auto [phase, label] : {std::pair{FramePhase::Input, "input"}, {FramePhase::UIEvents, "ui events"},
                                {FramePhase::Layout, "layout"}, {FramePhase::Render, "render"},
                                {FramePhase::FrameEnd, "frame end"}})
        runtime().AddHook(phase, [&log, label = std::string(label)] { log.push_back(At(label)); });

    auto* r = GameObject::New("A")->AddComponent<Recorder>(&log);
    auto* host = GameObject::New("Host")->AddComponent<Recorder>(nullptr);
    // Gets the components' first-frame messages out of the way; the log is cleared before the
    // frame under test.
    Step(1);
    // Everything below is queued after frame 1 for frame 2.
    host->StartCoroutine(FrameOrderRoutine(&log));
    host->Invoke("Later", [&] { log.push_back(At("invoke")); }, 0.0f);
    // Destroying the component during LateUpdate shows that destruction waits for the end of that
    // pass but comes before layout.
    r->onLateUpdate = [&log](Recorder& self) {
        if (Time::frameCount() == 2) Object::Destroy(&self);
    };
    MainThread::Post([&] { log.push_back(At("main thread")); });
    // Loading is put off to the start of the next frame. Additive mode keeps A and Host alive for
    // it.
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    log.clear();
    Step(1);
    EXPECT_EQ(log, (MessageLog{"scene load@2", "input@2", "ui events@2", "A.Update@2", "coroutine@2", "invoke@2",
                               "main thread@2", "A.LateUpdate@2", "A.OnDisable@2", "A.OnDestroy@2", "layout@2",
                               "render@2", "end of frame@2", "frame end@2"}));
}

TEST_F(CoreFixture, WorkPostedFromAnotherThreadRunsOnTheMainThreadInALaterFrame) {
    std::thread::id ranOn;
    long long ranIn = -1;
    Step(1);
    std::thread worker([&] {
        MainThread::Post([&] {
            ranOn = std::this_thread::get_id();
            ranIn = Time::frameCount();
        });
    });
    // Once the worker has been joined the post is surely queued, and the count of 1 shows that
    // posting did not run it.
    worker.join();
    EXPECT_EQ(MainThread::pendingCount(), 1u);
    Step(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranIn, 2);
    EXPECT_EQ(MainThread::pendingCount(), 0u);
}

TEST_F(CoreFixture, WorkPostedDuringAFrameWaitsForTheNextOne) {
    MessageLog log;
    auto* r = GameObject::New("A")->AddComponent<Recorder>(nullptr);
    r->onUpdate = [&log](Recorder&) {
        // The queue is emptied after Update within a frame, so this work would run in frame 1 if
        // it were not held back.
        if (Time::frameCount() == 1) MainThread::Post([&log] { log.push_back(At("posted")); });
    };
    Step(1);
    EXPECT_TRUE(log.empty());
    Step(1);
    EXPECT_EQ(log, (MessageLog{"posted@2"}));
}

TEST_F(CoreFixture, QuitDeliversOnApplicationQuitThenTearsDownThenEndsTheLoop) {
    MessageLog log;
    GameObject* kept = GameObject::New("Kept");
    kept->AddComponent<Recorder>(&log);
    Object::DontDestroyOnLoad(kept);
    auto* r = GameObject::New("A")->AddComponent<Recorder>(&log);
    r->onUpdate = [](Recorder&) {
        // The quit does not cut the frame short: LateUpdate still runs before OnApplicationQuit.
        if (Time::frameCount() == 2) Application::Quit(4);
    };
    r->onDestroy = [](Recorder&) { PlayerPrefs::SetInt("written at teardown", 1); };
    Step(1);
    log.clear();
    // Run returns the number of frames it ran: frame 1 was stepped above and frame 2 quits, so 1
    // of the 10 allowed.
    EXPECT_EQ(runtime().Run(10), 1);
    EXPECT_TRUE(runtime().finished());
    EXPECT_EQ(Application::exitCode(), 4);
    EXPECT_EQ(log, (MessageLog{"Kept.Update@2", "A.Update@2", "Kept.LateUpdate@2", "A.LateUpdate@2",
                               "Kept.OnApplicationQuit@2", "A.OnApplicationQuit@2", "A.OnDisable@2",
                               "A.OnDestroy@2", "Kept.OnDisable@2", "Kept.OnDestroy@2"}));
    // A finished runtime ignores further steps, so the frame count stays at 2.
    Step(1);
    EXPECT_EQ(Time::frameCount(), 2);
    // Preferences are flushed after the teardown.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("written at teardown"), 1);
}

TEST(RuntimeClock, WithoutADeltaSourceTheHeadlessClockStepsASixtiethOfASecond) {
    // There is no fixture here, so the shared clock and world are reset by hand.
    Time::Reset();
    World::Get().Reset();
    {
        Runtime runtime;
        runtime.Run(60);
        EXPECT_EQ(Time::frameCount(), 60);
        EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-5);
        EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    }
    Time::Reset();
}

TEST_F(CoreFixture, TimeScaleScalesGameTimeOnly) {
    Time::SetTimeScale(0.5f);
    SetFrameDelta(0.25);
    // Four frames of 0.25 make 1.0 unscaled second and, at half speed, 0.5 seconds of game time.
    Step(4);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    // A negative scale is clamped to zero.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

} // namespace
} // namespace engine
