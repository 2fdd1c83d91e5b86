/*
 * Throws from component messages, event listeners, frame hooks, main-thread continuations and a
 * scene builder, and checks that the rest of the frame still runs. Each test sets up something
 * that throws and usually something harmless after it, steps frames or invokes an event, then
 * compares two records: log_, which the recorders and lambdas fill, and capture_, which collects
 * what the engine logged. The first shows what went on running, the second that the failure was
 * reported the expected number of times.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CoreFixture.h"
#include "Recorder.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Nothing a component, a listener or a frame hook throws reaches the loop; each is logged once.
class ContainmentTest : public CoreFixture {
protected:
    MessageLog log_;
    // Captures from the fixture's construction on, so the counts below cover the whole test and
    // not just the last step.
    LogCapture capture_;
};

TEST_F(ContainmentTest, AnExceptionInUpdateIsLoggedWithTheObjectAndTheNextComponentStillUpdates) {
    auto* thrower = GameObject::New("Thrower")->AddComponent<Recorder>(&log_);
    thrower->onUpdate = [](Recorder&) { throw std::runtime_error("update failed"); };
    GameObject::New("Next")->AddComponent<Recorder>(&log_);
    Step(2);
    EXPECT_EQ(Matching(log_, ".Update@"),
              (MessageLog{"Thrower.Update@1", "Next.Update@1", "Thrower.Update@2", "Next.Update@2"}));
    // All three counts are 2, one per frame, so the same two entries carry both the object's name
    // and the exception's text.
    EXPECT_EQ(capture_.Count(LogType::Exception), 2);
    EXPECT_EQ(capture_.Count(LogType::Exception, "[Thrower]"), 2);
    EXPECT_EQ(capture_.Count(LogType::Exception, "update failed"), 2);
}

TEST_F(ContainmentTest, AnythingThrownFromAMessageIsContained) {
    auto* thrower = GameObject::New("Thrower")->AddComponent<Recorder>(&log_);
    // An int has no message text, so the final count accepts either log type: one entry from Start
    // and one from LateUpdate make 2.
    thrower->onStart = [](Recorder&) { throw 7; };
    thrower->onLateUpdate = [](Recorder&) { throw std::logic_error("late"); };
    GameObject::New("Next")->AddComponent<Recorder>(&log_);
    Step(1);
    EXPECT_EQ(Matching(log_, "Next."), (MessageLog{"Next.Awake@0", "Next.OnEnable@0", "Next.Start@1",
                                                   "Next.Update@1", "Next.LateUpdate@1"}));
    EXPECT_EQ(capture_.Count(LogType::Error, "[Thrower]") + capture_.Count(LogType::Exception, "[Thrower]"), 2);
}

TEST_F(ContainmentTest, UsingADeadReferenceThrowsMissingReferenceWhichTheLoopCatches) {
    Ref<GameObject> target(GameObject::New("Target"));
    Ref<GameObject> unset;
    // Immediate destruction makes the reference dead without stepping a frame.
    Object::DestroyImmediate(target.get());
    EXPECT_FALSE(target);
    EXPECT_THROW((void)target->name(), MissingReferenceException);
    EXPECT_THROW((void)*unset, MissingReferenceException);
    // get() returns null where -> on the same dead reference throws.
    EXPECT_EQ(target.get(), nullptr);

    auto* user = GameObject::New("User")->AddComponent<Recorder>(&log_);
    user->onUpdate = [target](Recorder&) { (void)target->activeSelf(); };
    GameObject::New("Next")->AddComponent<Recorder>(&log_);
    Step(1);
    EXPECT_EQ(Matching(log_, ".Update@"), (MessageLog{"User.Update@1", "Next.Update@1"}));
    EXPECT_EQ(capture_.Count(LogType::Exception, "[User]"), 1);
    EXPECT_EQ(capture_.Count(LogType::Exception, "MissingReferenceException"), 1);
}

TEST_F(ContainmentTest, AnExceptionInAListenerEndsThatInvocationOnly) {
    Event<int> e;
    e.AddListener([this](int v) { log_.push_back("first " + std::to_string(v)); });
    e.AddListener([](int v) {
        // Throws for 1 but not for 2, so the second invocation shows that the event still works
        // and reaches the third listener again.
        if (v == 1) throw std::runtime_error("listener failed");
    });
    e.AddListener([this](int v) { log_.push_back("third " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(log_, (MessageLog{"first 1"}));
    EXPECT_EQ(capture_.Count(LogType::Exception, "listener failed"), 1);
    e.Invoke(2);
    EXPECT_EQ(log_, (MessageLog{"first 1", "first 2", "third 2"}));
    EXPECT_EQ(capture_.Count(LogType::Exception), 1);
}

TEST_F(ContainmentTest, AnExceptionInAFrameHookIsLoggedAndTheFrameGoesOn) {
    runtime().AddHook(FramePhase::Input, [] { throw std::runtime_error("hook failed"); });
    // Unlike the listeners of an event, later hooks of the same phase still run after one has
    // thrown.
    runtime().AddHook(FramePhase::Input, [this] { log_.push_back("second hook"); });
    GameObject::New("A")->AddComponent<Recorder>(&log_);
    Step(1);
    EXPECT_EQ(Matching(log_, "@1"), (MessageLog{"A.Start@1", "A.Update@1", "A.LateUpdate@1"}));
    EXPECT_EQ(Matching(log_, "hook"), (MessageLog{"second hook"}));
    EXPECT_EQ(capture_.Count(LogType::Exception, "hook failed"), 1);
}

TEST_F(ContainmentTest, AnExceptionInAMainThreadContinuationIsContained) {
    MainThread::Post([] { throw std::runtime_error("continuation failed"); });
    MainThread::Post([] { throw 3; });
    MainThread::Post([this] { log_.push_back("third continuation"); });
    GameObject::New("A")->AddComponent<Recorder>(&log_);
    Step(1);
    EXPECT_EQ(Matching(log_, "@1"), (MessageLog{"A.Start@1", "A.Update@1", "A.LateUpdate@1"}));
    EXPECT_EQ(Matching(log_, "continuation"), (MessageLog{"third continuation"}));
    EXPECT_EQ(capture_.Count(LogType::Exception) + capture_.Count(LogType::Error), 2);
}

TEST_F(ContainmentTest, AThrowingSceneBuilderLeavesTheEngineWorking) {
    // The object is made before the throw and stays: it starts in frame 1 with the half-built
    // scene.
    SceneManager::RegisterScene(0, "Broken", [this] {
        GameObject::New("Built")->AddComponent<Recorder>(&log_);
        throw 5;
    });
    runtime().Boot(0);
    Step(1);
    EXPECT_EQ(Matching(log_, "Built.Start"), (MessageLog{"Built.Start@1"}));
    EXPECT_EQ(capture_.Count(LogType::Error, "Broken"), 1);
    // Messages still flow afterwards.
    GameObject::New("Later")->AddComponent<Recorder>(&log_);
    // No frame is stepped in between: waking happens inside AddComponent, still in frame 1.
    EXPECT_EQ(Matching(log_, "Later."), (MessageLog{"Later.Awake@1", "Later.OnEnable@1"}));
}

} // namespace
} // namespace engine
