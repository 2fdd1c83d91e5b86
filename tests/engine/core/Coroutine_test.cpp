/*
 * Drives coroutines, timed invocations and scene loads frame by frame and checks the exact frame
 * and phase in which each piece of code runs. Routines, the Ticker's Update and LateUpdate and a
 * render hook append "what@frame" strings to one shared log, so a test of order is a comparison of
 * whole logs. Tests of stopping instead count live coroutine frames and completed steps. Starting
 * a routine already runs its first step, so those entries carry the frame current at the start,
 * and each later Step call moves the clock on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "Recorder.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
namespace {

std::string At(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// Adds nothing to MonoBehaviour; it is there to own the routines and invocations under test.
class Host : public MonoBehaviour {};

// Writes "U@n" on every Update and "L@n" on every LateUpdate, so coroutine steps can be placed.
class Ticker : public MonoBehaviour {
public:
    explicit Ticker(MessageLog* log) : log_(log) {}
    void Update() override { log_->push_back(At("U")); }
    void LateUpdate() override { log_->push_back(At("L")); }

private:
    MessageLog* log_;
};

// Counts what is alive in a coroutine's frame.
struct FrameProbe {
    // As a local of a coroutine this lives in the coroutine's frame, so the count drops when that
    // frame is destroyed, even if the routine is suspended and does not reach its end.
    explicit FrameProbe(int* alive) : alive_(alive) { ++*alive_; }
    ~FrameProbe() { --*alive_; }
    // A copy would lower the count on destruction without having raised it.
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    int* alive_;
};

class CoroutineTest : public CoreFixture {
protected:
    // The base set-up has to come first: it resets the statics and creates the runtime that
    // runtime() dereferences below.
    void SetUp() override {
        CoreFixture::SetUp();
        GameObject::New("Ticker")->AddComponent<Ticker>(&log_);
        host_ = GameObject::New("Host")->AddComponent<Host>();
        // Marks the render phase, which separates steps resumed before LateUpdate from those
        // resumed at the end of the frame.
        runtime().AddHook(FramePhase::Render, [this] { log_.push_back(At("R")); });
    }
    MessageLog log_;
    Host* host_ = nullptr;
    // Members, not locals: a routine still running at the end is freed after the test body.
    int alive_ = 0, steps_ = 0;
};

// ---------------------------------------------------------------- when steps run

IEnumerator NextFrames(MessageLog* log) {
    // Three steps split by two yields: started at frame 0 they fall in frames 0, 1 and 2, and the
    // third one ends the routine.
    log->push_back(At("first"));
    co_yield nullptr;
    log->push_back(At("second"));
    co_yield nullptr;
    log->push_back(At("third"));
}

IEnumerator Child(MessageLog* log) {
    log->push_back(At("child1"));
    co_yield nullptr;
    log->push_back(At("child2"));
    co_yield nullptr;
    log->push_back(At("child3"));
}

IEnumerator Parent(MessageLog* log) {
    log->push_back(At("parent1"));
    // Yielding a routine makes this one wait for it: child3 and parent2 are both expected in frame
    // 2, with no frame lost between them.
    co_yield Child(log);
    log->push_back(At("parent2"));
}

IEnumerator ImmediateChild(MessageLog* log) {
    log->push_back(At("quick"));
    // With no co_yield in the body, this is what makes the function a coroutine at all.
    co_return;
}

IEnumerator ParentOfImmediate(MessageLog* log) {
    log->push_back(At("parent1"));
    co_yield ImmediateChild(log);
    log->push_back(At("parent2"));
}

IEnumerator GameSeconds(MessageLog* log) {
    log->push_back(At("wait"));
    // Game time grows by at most 1/3 s a frame, so with 2 s frames this takes three of them.
    co_yield WaitForSeconds{1.0f};
    log->push_back(At("game second passed"));
}

IEnumerator RealSeconds(MessageLog* log) {
    log->push_back(At("wait"));
    // One 2 s frame is enough here, while frames of 0.25 s need four, since 4 * 0.25 = 1.
    co_yield WaitForSecondsRealtime{1.0f};
    log->push_back(At("real second passed"));
}

IEnumerator EndOfFrames(MessageLog* log) {
    // Yields before logging, so nothing from this routine stands ahead of "mark: started".
    co_yield WaitForEndOfFrame{};
    log->push_back(At("eof1"));
    co_yield WaitForEndOfFrame{};
    log->push_back(At("eof2"));
}

IEnumerator Throws(MessageLog* log) {
    log->push_back(At("child1"));
    // Puts the throw in the second step, so it happens while a frame runs and not inside
    // StartCoroutine.
    co_yield nullptr;
    throw std::runtime_error("child failed");
}

IEnumerator ParentOfThrower(MessageLog* log) {
    log->push_back(At("parent1"));
    co_yield Throws(log);
    log->push_back(At("parent never"));
}

struct TimingCase {
    const char* name;
    // A function and not a finished routine, so each test makes a fresh one bound to its own log;
    // its address also tells the failing case apart.
    IEnumerator (*routine)(MessageLog*);
    std::vector<double> frameDeltas;  // one a frame; the number of frames run
    MessageLog expected;              // "mark: started" is written right after StartCoroutine returns
};

// The place of a row gives its test name, Case0 onwards. Several rows run a frame or more past the
// routine's end to show that nothing else is logged.
const TimingCase kTimingCases[] = {
    {"first step inside StartCoroutine; nullptr resumes after every Update of the next frame",
     NextFrames,
     {1 / 60.0, 1 / 60.0, 1 / 60.0},
     {"first@0", "mark: started", "U@1", "second@1", "L@1", "R@1", "U@2", "third@2", "L@2", "R@2", "U@3", "L@3",
      "R@3"}},
    {"a nested routine starts at once; the parent resumes in the child's last frame",
     Parent,
     {1 / 60.0, 1 / 60.0, 1 / 60.0},
     {"parent1@0", "child1@0", "mark: started", "U@1", "child2@1", "L@1", "R@1", "U@2", "child3@2", "parent2@2",
      "L@2", "R@2", "U@3", "L@3", "R@3"}},
    {"a nested routine that ends in its first step lets the parent go on at once",
     ParentOfImmediate,
     {1 / 60.0},
     {"parent1@0", "quick@0", "parent2@0", "mark: started", "U@1", "L@1", "R@1"}},
    {"WaitForSeconds counts game time, which a 2 s frame advances by a third of a second",
     GameSeconds,
     {2.0, 2.0, 2.0},
     {"wait@0", "mark: started", "U@1", "L@1", "R@1", "U@2", "L@2", "R@2", "U@3", "game second passed@3", "L@3",
      "R@3"}},
    {"WaitForSecondsRealtime counts real time, uncapped",
     RealSeconds,
     {2.0, 2.0},
     {"wait@0", "mark: started", "U@1", "real second passed@1", "L@1", "R@1", "U@2", "L@2", "R@2"}},
    {"WaitForSecondsRealtime is not advanced by game time alone",
     RealSeconds,
     {0.25, 0.25, 0.25, 0.25},
     {"wait@0", "mark: started", "U@1", "L@1", "R@1", "U@2", "L@2", "R@2", "U@3", "L@3", "R@3", "U@4",
      "real second passed@4", "L@4", "R@4"}},
    {"WaitForEndOfFrame resumes after rendering; yielded there again, it waits for the next frame's end",
     EndOfFrames,
     {1 / 60.0, 1 / 60.0, 1 / 60.0},
     {"mark: started", "U@1", "L@1", "R@1", "eof1@1", "U@2", "L@2", "R@2", "eof2@2", "U@3", "L@3", "R@3"}},
    {"an exception ends the child and the parent waiting on it; the next frames run normally",
     ParentOfThrower,
     {1 / 60.0, 1 / 60.0, 1 / 60.0},
     {"parent1@0", "child1@0", "mark: started", "U@1", "L@1", "R@1", "U@2", "L@2", "R@2", "U@3", "L@3", "R@3"}},
};

class CoroutineTimingTest : public CoroutineTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(CoroutineTimingTest, StepsRunInTheExpectedFrames) {
    const TimingCase& c = GetParam();
    // Set up before the start, so that messages from the first step are counted too.
    LogCapture capture;
    Coroutine handle = host_->StartCoroutine(c.routine(&log_));
    log_.push_back("mark: started");
    // Holds even for the routine that already ended inside StartCoroutine: a finished routine has
    // a non-empty handle, unlike a refused start.
    ASSERT_TRUE(handle);
    for (double d : c.frameDeltas) {
        // Queued just before the step that uses it up, so each frame gets its own length.
        QueueFrameDeltas({d});
        Step(1);
    }
    EXPECT_EQ(log_, c.expected);
    EXPECT_FALSE(handle.isRunning());
    // Only the failing case logs, once, with the object's name.
    const bool fails = c.routine == ParentOfThrower;
    EXPECT_EQ(capture.Count(LogType::Exception), fails ? 1 : 0);
    if (fails) {
        EXPECT_EQ(capture.Count(LogType::Exception, "[Host]"), 1);
    }
}

// Named by index because the descriptions hold spaces and punctuation, which GoogleTest does not
// accept in test names.
INSTANTIATE_TEST_SUITE_P(Core, CoroutineTimingTest, testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The cap applies to deltaTime and time only; the unscaled delta and the real clock keep the full
// 2 s.
TEST_F(CoroutineTest, GameTimeOfALongFrameIsCappedAtAThirdOfASecond) {
    QueueFrameDeltas({2.0});
    Step(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 2.0);
    EXPECT_EQ(Time::frameCount(), 1);
}

// ---------------------------------------------------------------- stopping

IEnumerator HoldProbe(int* alive, int* steps) {
    FrameProbe probe(alive);
    // Has no end of its own, so the probe goes away only when the frame is destroyed from outside.
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

IEnumerator HoldProbeInChild(int* alive, int* steps) {
    // Parent and child hold a probe each, so two are alive while nested; only the child counts
    // steps.
    FrameProbe probe(alive);
    co_yield HoldProbe(alive, steps);
}

// One way to stop a routine, or to seem to: keepsRunning marks the action that must leave it
// going.
struct StopCase {
    const char* name;
    bool nested;
    std::function<void(Host* host, const Coroutine& handle)> action;
    bool keepsRunning;
};

const StopCase kStopCases[] = {
    {"StopCoroutine", false, [](Host* h, const Coroutine& c) { h->StopCoroutine(c); }, false},
    {"StopCoroutine of a parent ends its child", true, [](Host* h, const Coroutine& c) { h->StopCoroutine(c); },
     false},
    {"StopAllCoroutines", true, [](Host* h, const Coroutine&) { h->StopAllCoroutines(); }, false},
    {"deactivating the object", false, [](Host* h, const Coroutine&) { h->gameObject()->SetActive(false); }, false},
    {"deactivating a parent of the object", true,
     [](Host* h, const Coroutine&) {
         // The host is moved under a new object and only that object is deactivated, so the stop
         // has to reach the host through the hierarchy.
         GameObject* parent = GameObject::New("Parent");
         h->transform()->SetParent(parent->transform());
         parent->SetActive(false);
     },
     false},
    {"destroying the object", true, [](Host* h, const Coroutine&) { Object::Destroy(h->gameObject()); }, false},
    {"destroying the component", false, [](Host* h, const Coroutine&) { Object::Destroy(h); }, false},
    {"disabling the component", true, [](Host* h, const Coroutine&) { h->SetEnabled(false); }, true},
};

class CoroutineStopTest : public CoroutineTest, public testing::WithParamInterface<StopCase> {};

TEST_P(CoroutineStopTest, StoppingReleasesTheRoutinesFrame) {
    const StopCase& c = GetParam();
    Coroutine handle = host_->StartCoroutine(c.nested ? HoldProbeInChild(&alive_, &steps_) : HoldProbe(&alive_, &steps_));
    Step(2);
    // One step inside StartCoroutine and one in each of the two frames.
    ASSERT_EQ(steps_, 3);
    ASSERT_EQ(alive_, c.nested ? 2 : 1);

    c.action(host_, handle);
    Step(1);  // a deferred destroy happens at this frame's end
    // Read after the frame of the action, because a routine whose object is destroyed may still
    // step in that frame.
    int stepsAfter = steps_;
    Step(2);
    if (c.keepsRunning) {
        EXPECT_EQ(alive_, c.nested ? 2 : 1);
        // A disabled component's routine goes on at one step a frame.
        EXPECT_EQ(steps_, stepsAfter + 2);
        EXPECT_TRUE(handle.isRunning());
    } else {
        EXPECT_EQ(alive_, 0);
        EXPECT_EQ(steps_, stepsAfter);
        EXPECT_FALSE(handle.isRunning());
    }
}

INSTANTIATE_TEST_SUITE_P(Core, CoroutineStopTest, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(CoroutineTest, StopCoroutineReleasesTheFrameAtOnce) {
    Coroutine handle = host_->StartCoroutine(HoldProbeInChild(&alive_, &steps_));
    ASSERT_EQ(alive_, 2);
    host_->StopCoroutine(handle);
    // No frame runs between the stop and this check, so both frames, parent's and child's, must be
    // gone when StopCoroutine returns.
    EXPECT_EQ(alive_, 0);
    EXPECT_FALSE(handle.isRunning());
}

// Takes a pointer to the handle, as the handle exists only once StartCoroutine has returned.
IEnumerator StopsItself(Host* host, Coroutine* self, int* alive, MessageLog* log) {
    FrameProbe probe(alive);
    // Needed before the stop: the first step runs inside StartCoroutine, when *self is still
    // empty.
    co_yield nullptr;
    host->StopCoroutine(*self);
    log->push_back(At("after stop"));  // the step in progress finishes
    co_yield nullptr;
    log->push_back(At("never"));
}

TEST_F(CoroutineTest, ARoutineMayStopItselfInsideItsOwnStep) {
    Coroutine self;
    self = host_->StartCoroutine(StopsItself(host_, &self, &alive_, &log_));
    // Drops the entries of frame 0, leaving only what the three frames write.
    log_.clear();
    Step(3);
    EXPECT_EQ(Matching(log_, "stop"), (MessageLog{"after stop@1"}));
    EXPECT_EQ(Matching(log_, "never"), MessageLog{});
    EXPECT_EQ(alive_, 0);
}

IEnumerator MustNotRun(bool* ran) {
    *ran = true;
    // Makes this a coroutine, so calling it only creates the routine and *ran stays false until a
    // first step.
    co_return;
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectLogsOneErrorAndGivesAnEmptyHandle) {
    host_->gameObject()->SetActive(false);
    bool ran = false;
    LogCapture capture;
    Coroutine handle = host_->StartCoroutine(MustNotRun(&ran));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(handle.isRunning());
    EXPECT_FALSE(ran);
    EXPECT_EQ(capture.Count(LogType::Error), 1);
    // The error is the only message of any type.
    EXPECT_EQ(capture.entries().size(), 1u);
    // The refused routine is not kept for later either.
    Step(2);
    EXPECT_FALSE(ran);
}

TEST_F(CoroutineTest, OneFailingRoutineLeavesTheOthersRunning) {
    host_->StartCoroutine(HoldProbe(&alive_, &steps_));
    LogCapture capture;
    host_->StartCoroutine(ParentOfThrower(&log_));
    Step(3);
    // One step at the start and three in the frames, although the other routine throws in the
    // first of them.
    EXPECT_EQ(steps_, 4);
    EXPECT_EQ(capture.Count(LogType::Exception, "child failed"), 1);
}

// The handle is taken by value, so it is kept in this coroutine's frame across the wait.
IEnumerator WaitsForOther(Coroutine other, MessageLog* log) {
    co_yield other;
    log->push_back(At("other ended"));
}

TEST_F(CoroutineTest, WaitingOnAnotherRoutinesHandleResumesWhenItEnds) {
    Coroutine first = host_->StartCoroutine(NextFrames(&log_));
    host_->StartCoroutine(WaitsForOther(first, &log_));
    log_.clear();
    Step(3);
    // The first routine ends in frame 2 and the waiter resumes in that same frame, before
    // LateUpdate.
    EXPECT_EQ(Matching(log_, "@2"), (MessageLog{"U@2", "third@2", "other ended@2", "L@2", "R@2"}));
}

IEnumerator StepsByHand(MessageLog* log) {
    // MoveNext is true after each of the two yields and false once the third step ends the
    // routine, hence two marks. All three steps happen in one frame, as nothing returns to the
    // runtime between them.
    IEnumerator inner = NextFrames(log);
    while (inner.MoveNext()) log->push_back("mark: yielded");
    co_return;
}

TEST_F(CoroutineTest, ARoutineMayStepAnotherByHand) {
    host_->StartCoroutine(StepsByHand(&log_));
    EXPECT_EQ(log_, (MessageLog{"first@0", "mark: yielded", "second@0", "mark: yielded", "third@0"}));
}

// ---------------------------------------------------------------- timed invocations

TEST_F(CoroutineTest, InvokeRepeatingFirstAfterItsTimeThenAtItsRateUntilCancelledByName) {
    // 0.25 is exact in binary and below the 1/3 s cap, so sums have no rounding error and calls
    // fall due on exact frames: 60 frames are 15 s.
    SetFrameDelta(0.25);
    int calls = 0;
    host_->InvokeRepeating("Refresh", [&] { ++calls; }, 15.0f, 60.0f);
    EXPECT_TRUE(host_->IsInvoking("Refresh"));
    EXPECT_TRUE(host_->IsInvoking());
    EXPECT_FALSE(host_->IsInvoking("Other"));

    Step(59);  // 14.75 s
    EXPECT_EQ(calls, 0);
    Step(1);  // 15 s
    EXPECT_EQ(calls, 1);
    Step(239);  // 74.75 s
    EXPECT_EQ(calls, 1);
    Step(1);  // 75 s
    EXPECT_EQ(calls, 2);
    Step(240);  // 135 s
    EXPECT_EQ(calls, 3);

    host_->CancelInvoke("Other");
    EXPECT_TRUE(host_->IsInvoking("Refresh"));
    host_->CancelInvoke("Refresh");
    EXPECT_FALSE(host_->IsInvoking("Refresh"));
    EXPECT_FALSE(host_->IsInvoking());
    // 120 s, in which two more calls would have come at the old rate.
    Step(480);
    EXPECT_EQ(calls, 3);
}

TEST_F(CoroutineTest, InvokeRunsOnceAndCancelInvokeWithoutANameCancelsAll) {
    SetFrameDelta(0.25);
    int once = 0, a = 0, b = 0;
    // Due after two frames of 0.25 s, then forgotten, so IsInvoking turns false without a cancel.
    host_->Invoke("Once", [&] { ++once; }, 0.5f);
    Step(1);
    EXPECT_EQ(once, 0);
    Step(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host_->IsInvoking("Once"));
    Step(8);
    EXPECT_EQ(once, 1);

    host_->InvokeRepeating("A", [&] { ++a; }, 0.25f, 0.25f);
    host_->InvokeRepeating("B", [&] { ++b; }, 0.25f, 0.25f);
    // The delay and the rate are one frame each, so both invocations run twice.
    Step(2);
    EXPECT_EQ(a, 2);
    host_->CancelInvoke();
    EXPECT_FALSE(host_->IsInvoking());
    Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST_F(CoroutineTest, InvocationsEndWithTheirComponent) {
    int calls = 0;
    // A zero delay and a zero rate give one call a frame, beginning with the next frame.
    host_->InvokeRepeating("Tick", [&] { ++calls; }, 0.0f, 0.0f);
    Step(2);
    EXPECT_EQ(calls, 2);
    Object::Destroy(host_->gameObject());
    Step(3);
    EXPECT_EQ(calls, 3);  // the frame of the destroy still invokes: the object lives until its end
}

// ---------------------------------------------------------------- scene loading

IEnumerator LoadHeld(MessageLog* log) {
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Second");
    // Set in the same step as the request, before a frame can pass, so the scene cannot activate
    // on its own.
    op->SetAllowSceneActivation(false);
    auto state = [&op] {
        // Three characters suffice for the values here: "0.900000" becomes "0.9".
        return " progress=" + std::to_string(op->progress()).substr(0, 3) + " done=" + (op->isDone() ? "1" : "0") +
               " scene=" + SceneManager::GetActiveScene().name();
    };
    log->push_back(At("requested") + state());
    // A held load stops at 0.9, so waiting for 1 or for isDone here would not end.
    while (op->progress() < 0.9f) {
        co_yield nullptr;
        log->push_back(At("loading") + state());
    }
    // One more frame, to show that the load stays at 0.9 with First active until it is allowed.
    co_yield nullptr;
    log->push_back(At("allowing") + state());
    op->SetAllowSceneActivation(true);
    // Resumes once the operation is done, in the very frame in which Second is built.
    co_yield op;
    log->push_back(At("activated") + state());
}

TEST_F(CoreFixture, SceneLoaderFrameSequenceWithHeldActivation) {
    MessageLog log;
    SceneManager::RegisterScene(0, "First", [] {});
    SceneManager::RegisterScene(1, "Second", [&] { log.push_back(At("build Second")); });
    runtime().Boot(0);
    Step(1);
    GameObject* loader = GameObject::New("Loader");
    // Keeps the loader, and with it the running routine, alive when Second replaces First.
    Object::DontDestroyOnLoad(loader);
    loader->AddComponent<Host>()->StartCoroutine(LoadHeld(&log));
    Step(4);
    EXPECT_EQ(log, (MessageLog{"requested@1 progress=0.0 done=0 scene=First",
                               "loading@2 progress=0.9 done=0 scene=First",
                               "allowing@3 progress=0.9 done=0 scene=First", "build Second@4",
                               "activated@4 progress=1.0 done=1 scene=Second"}));
}

TEST_F(CoreFixture, SceneLoadedFiresAfterTheSceneWokeAndBeforeItStarts) {
    MessageLog log;
    SceneManager::RegisterScene(0, "First", [&] { GameObject::New("A")->AddComponent<Recorder>(&log); });
    // Added before Boot, so that the first scene's load is heard as well.
    SceneManager::sceneLoaded().AddListener([&](Scene s, LoadSceneMode mode) {
        log.push_back(At("loaded " + s.name()) + (mode == LoadSceneMode::Single ? " single" : " additive"));
    });
    runtime().Boot(0);
    Step(1);
    EXPECT_EQ(Matching(log, "@1"),
              (MessageLog{"A.Awake@1", "A.OnEnable@1", "loaded First@1 single", "A.Start@1", "A.Update@1",
                          "A.LateUpdate@1"}));
}

TEST_F(CoreFixture, UnknownScenesGiveNothingAndOneErrorEach) {
    SceneManager::RegisterScene(0, "First", [] {});
    LogCapture capture;
    // Counts below add up: an unknown name, an unknown index and the direct load give one error
    // each.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error), 1);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error), 2);
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(capture.Count(LogType::Error), 3);
    Step(2);
    EXPECT_EQ(capture.Count(LogType::Error), 3);
    // Registering a scene does not load it, and the failed loads leave the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

} // namespace
} // namespace engine
