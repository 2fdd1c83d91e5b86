/*
 * Checks when objects and components get their messages, from waking to destruction, and what
 * copies, references and scene loads do along the way. Recorder components append entries such as
 * "A.Update@2" (object, message, frame) to a MessageLog; a test steps frames and compares the log,
 * mostly whole, so order and frame are checked together. Frames count from 0 before the first
 * step. The first part is a table of short scenarios, followed by tests of Instantiate, of Destroy
 * and the handles it leaves, and of scene loading, coroutine teardown, memory release and startup
 * hooks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "Recorder.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ScriptableObject.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- messages over frames

// A scenario builds objects and steps frames; the log it leaves is compared whole. "mark" entries
// are written by the scenario itself, so that messages can be placed before or after a call.
struct LifecycleCase {
    const char* name;
    // step(n) runs n whole frames. What a script does before its first step is logged with frame
    // 0, what it does after step(1) with frame 1.
    std::function<void(MessageLog& log, const std::function<void(int)>& step)> script;
    MessageLog expected;
};

const LifecycleCase kLifecycleCases[] = {
    {"add on an active object wakes and enables before AddComponent returns",
     [](MessageLog& log, auto& step) {
         GameObject::New("A")->AddComponent<Recorder>(&log);
         // Stands after Awake and OnEnable in the expected log, which proves that both ran inside
         // AddComponent; Start waits for the first frame.
         log.push_back("mark: added");
         step(2);
     },
     {"A.Awake@0", "A.OnEnable@0", "mark: added", "A.Start@1", "A.Update@1", "A.LateUpdate@1", "A.Update@2",
      "A.LateUpdate@2"}},

    {"add on an inactive object waits for activation; Awake once, OnEnable on every activation",
     [](MessageLog& log, auto& step) {
         GameObject* a = GameObject::New("A");
         a->SetActive(false);
         a->AddComponent<Recorder>(&log);
         log.push_back("mark: added");
         step(1);
         a->SetActive(true);
         log.push_back("mark: activated");
         // Going off and on again between two frames repeats OnDisable and OnEnable but not Awake.
         // Start comes once, in frame 2, although the component was enabled twice before it.
         a->SetActive(false);
         a->SetActive(true);
         step(1);
     },
     {"mark: added", "A.Awake@1", "A.OnEnable@1", "mark: activated", "A.OnDisable@1", "A.OnEnable@1", "A.Start@2",
      "A.Update@2", "A.LateUpdate@2"}},

    {"a child of an inactive parent wakes when the parent is activated",
     [](MessageLog& log, auto& step) {
         GameObject* parent = GameObject::New("P");
         parent->SetActive(false);
         GameObject* child = GameObject::New("C");
         // C is active itself but inactive through P when the recorder is added, so AddComponent
         // logs nothing and the wake-up comes out of P's SetActive.
         child->transform()->SetParent(parent->transform());
         child->AddComponent<Recorder>(&log);
         step(1);
         log.push_back("mark: activating");
         parent->SetActive(true);
         step(1);
     },
     {"mark: activating", "C.Awake@1", "C.OnEnable@1", "C.Start@2", "C.Update@2", "C.LateUpdate@2"}},

    {"disabled right after add: enabled, disabled, never started",
     [](MessageLog& log, auto& step) {
         // Awake and OnEnable have already run when SetEnabled is reached, so they appear in the
         // log; Start does not come in the three frames that follow.
         GameObject::New("A")->AddComponent<Recorder>(&log)->SetEnabled(false);
         step(3);
     },
     {"A.Awake@0", "A.OnEnable@0", "A.OnDisable@0"}},

    {"never started on an inactive object",
     [](MessageLog& log, auto& step) {
         GameObject* a = GameObject::New("A");
         a->SetActive(false);
         a->AddComponent<Recorder>(&log);
         step(3);
     },
     {}},

    {"added during frame N's Update: woken at once, started at the beginning of frame N+1's update pass",
     [](MessageLog& log, auto& step) {
         auto* spawner = GameObject::New("S")->AddComponent<Recorder>(&log);
         spawner->onUpdate = [&log](Recorder&) {
             // The frame test makes one B instead of one per frame. B wakes in the middle of S's
             // Update but gets no Update or LateUpdate in frame 1; in frame 2 its Start comes
             // before S's Update, so starts are done before the first update of the pass.
             if (Time::frameCount() == 1) GameObject::New("B")->AddComponent<Recorder>(&log);
         };
         step(2);
     },
     {"S.Awake@0", "S.OnEnable@0", "S.Start@1", "S.Update@1", "B.Awake@1", "B.OnEnable@1", "S.LateUpdate@1",
      "B.Start@2", "S.Update@2", "B.Update@2", "S.LateUpdate@2", "B.LateUpdate@2"}},

    {"enabled during frame N for the first time: started in frame N+1",
     [](MessageLog& log, auto& step) {
         auto* late = GameObject::New("L")->AddComponent<Recorder>(&log);
         late->SetEnabled(false);
         auto* switcher = GameObject::New("S")->AddComponent<Recorder>(nullptr);
         switcher->onUpdate = [late](Recorder&) {
             // Frame 2 is the first time L is enabled while frames run: OnEnable comes at once,
             // Start and the first Update wait for frame 3.
             if (Time::frameCount() == 2) late->SetEnabled(true);
         };
         step(3);
     },
     {"L.Awake@0", "L.OnEnable@0", "L.OnDisable@0", "L.OnEnable@2", "L.Start@3", "L.Update@3", "L.LateUpdate@3"}},

    {"Start runs once, before the first Update, however often the component is re-enabled",
     [](MessageLog& log, auto& step) {
         auto* r = GameObject::New("A")->AddComponent<Recorder>(&log);
         step(1);
         // Both calls fall between frames 1 and 2 and are logged with frame 1. Frame 2 then goes
         // straight to Update, without another Start.
         r->SetEnabled(false);
         r->SetEnabled(true);
         step(1);
     },
     {"A.Awake@0", "A.OnEnable@0", "A.Start@1", "A.Update@1", "A.LateUpdate@1", "A.OnDisable@1", "A.OnEnable@1",
      "A.Update@2", "A.LateUpdate@2"}},

    {"a disabled component gets no Update or LateUpdate",
     [](MessageLog& log, auto& step) {
         auto* r = GameObject::New("A")->AddComponent<Recorder>(&log);
         step(1);
         r->SetEnabled(false);
         step(2);
     },
     {"A.Awake@0", "A.OnEnable@0", "A.Start@1", "A.Update@1", "A.LateUpdate@1", "A.OnDisable@1"}},
};

class LifecycleTest : public CoreFixture, public testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, MessagesArriveInOrderAndFrame) {
    MessageLog log;
    GetParam().script(log, [this](int n) { Step(n); });
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Core, LifecycleTest, testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---------------------------------------------------------------- Instantiate

// Holds references into its own hierarchy and out of it, and an event with both kinds of listener.
class Wiring : public MonoBehaviour {
public:
    Ref<GameObject> child;
    Ref<Recorder> childRecorder;
    Ref<GameObject> outside;
    Event<> onPing;
    // What Awake saw: whether the references already pointed at this copy's own child.
    bool childWasOwnInAwake = false;

    void Awake() override {
        // child is tested first, because -> on an unset reference throws. On an active original
        // Awake runs inside AddComponent, before child is set, so the flag stays false there; true
        // on a copy means that the references were remapped before it woke.
        childWasOwnInAwake = child && child->transform()->parent() == transform();
    }
};

class InstantiateTest : public CoreFixture {
protected:
    // Root (Recorder, Wiring) with a child Child (Recorder); Wiring points at Child, at its
    // recorder (also as the persistent listener's target) and at an outside object.
    GameObject* MakeOriginal(bool asTemplate) {
        GameObject* root = asTemplate ? GameObject::NewTemplate("Root") : GameObject::New("Root");
        GameObject* child = asTemplate ? GameObject::NewTemplate("Child") : GameObject::New("Child");
        child->transform()->SetParent(root->transform());
        root->AddComponent<Recorder>(&log_);
        Recorder* childRecorder = child->AddComponent<Recorder>(&log_);
        Wiring* w = root->AddComponent<Wiring>();
        w->child = child;
        w->childRecorder = childRecorder;
        w->outside = outside_;
        w->onPing.AddPersistentListener(childRecorder, "Ping",
                                        [this](Object* target) { pings_.push_back(target); });
        // Pushes null, so that a runtime listener carried over to a copy would show as an extra
        // entry in pings_.
        w->onPing.AddListener([this] { pings_.push_back(nullptr); });
        return root;
    }

    MessageLog log_;
    std::vector<Object*> pings_;
    // Must be set before MakeOriginal, which stores it in the wiring.
    GameObject* outside_ = nullptr;
};

TEST_F(InstantiateTest, ActiveCopiesWakeBeforeReturnWithReferencesRemapped) {
    for (bool asTemplate : {false, true}) {
        SCOPED_TRACE(asTemplate ? "from a template" : "from an active scene object");
        // Frees the first round's objects, so outside_ has to be made again before the next
        // original refers to it.
        World::Get().Reset();
        log_.clear();
        pings_.clear();
        outside_ = GameObject::New("Outside");
        GameObject* original = MakeOriginal(asTemplate);
        log_.clear();

        GameObject* copy = Instantiate(original);
        log_.push_back("mark: returned");

        // The parent gets both Awake and OnEnable before its child gets either. The root's name
        // gains "(Clone)", the child's stays as it was.
        EXPECT_EQ(log_, (MessageLog{"Root(Clone).Awake@0", "Root(Clone).OnEnable@0", "Child.Awake@0",
                                    "Child.OnEnable@0", "mark: returned"}));
        ASSERT_NE(copy, original);
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_FALSE(copy->isTemplate());
        ASSERT_EQ(copy->transform()->childCount(), 1);
        GameObject* copiedChild = copy->transform()->GetChild(0)->gameObject();
        EXPECT_NE(copiedChild, original->transform()->GetChild(0)->gameObject());

        auto* w = copy->GetComponent<Wiring>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->childWasOwnInAwake);
        EXPECT_EQ(w->child.get(), copiedChild);
        EXPECT_EQ(w->childRecorder.get(), copiedChild->GetComponent<Recorder>());
        // A reference out of the copied hierarchy keeps pointing at the same object; the two above
        // are redirected into the copy.
        EXPECT_EQ(w->outside.get(), outside_);
        ASSERT_EQ(w->onPing.GetPersistentEventCount(), 1);
        EXPECT_EQ(w->onPing.GetPersistentTarget(0), copiedChild->GetComponent<Recorder>());
        EXPECT_EQ(w->onPing.GetPersistentMethodName(0), "Ping");
        EXPECT_EQ(w->onPing.runtimeListenerCount(), 0);

        w->onPing.Invoke();
        // One entry: the persistent listener came along with its target redirected to the copy's
        // recorder, the runtime one did not.
        EXPECT_EQ(pings_, (std::vector<Object*>{copiedChild->GetComponent<Recorder>()}));

        // The original keeps its own wiring.
        auto* ow = original->GetComponent<Wiring>();
        EXPECT_EQ(ow->child.get(), original->transform()->GetChild(0)->gameObject());
        EXPECT_EQ(ow->onPing.runtimeListenerCount(), 1);
    }
}

TEST_F(InstantiateTest, ComponentFormReturnsTheCopysComponentEvenWhenAwakeInstantiatesMore) {
    GameObject* other = GameObject::NewTemplate("Other");
    other->AddComponent<Recorder>(&log_);
    GameObject* original = GameObject::NewTemplate("Spawner");
    auto* spawner = original->AddComponent<Recorder>(&log_);
    // Copies instantiate something else while they wake, inside the outer Instantiate.
    spawner->onEnable = [other](Recorder&) { Instantiate(other); };

    Recorder* copy = Instantiate(spawner);
    ASSERT_NE(copy, nullptr);
    // The inner Instantiate finishes before the outer one, so state kept from the latest copy
    // would give Other(Clone) here instead.
    EXPECT_EQ(copy->gameObject()->name(), "Spawner(Clone)");

    Recorder* placed = Instantiate(spawner, Vector3(1, 2, 0), Quaternion::identity());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->gameObject()->name(), "Spawner(Clone)");
    EXPECT_EQ(placed->transform()->position(), Vector3(1, 2, 0));
}

TEST_F(InstantiateTest, InactiveOriginalGivesAnInactiveCopyThatWakesOnActivation) {
    outside_ = GameObject::New("Outside");
    GameObject* original = MakeOriginal(false);
    original->SetActive(false);
    log_.clear();

    GameObject* copy = Instantiate(original);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(copy->activeSelf());
    copy->SetActive(true);
    EXPECT_EQ(log_, (MessageLog{"Root(Clone).Awake@0", "Root(Clone).OnEnable@0", "Child.Awake@0",
                                "Child.OnEnable@0"}));
}

TEST_F(InstantiateTest, PositionedCopyIsPlacedBeforeItWakes) {
    GameObject* original = GameObject::NewTemplate("Piece");
    auto* r = original->AddComponent<Recorder>(nullptr);
    Vector3 seen;
    // The hook is copied along with the recorder and writes to this test's local when the copy is
    // enabled.
    r->onEnable = [&seen](Recorder& self) { seen = self.transform()->position(); };

    GameObject* copy = Instantiate(original, Vector3(4, 5, 6), Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(copy->transform()->position(), Vector3(4, 5, 6));
    // A copy moved into place after waking would pass the line above and fail here.
    EXPECT_EQ(seen, Vector3(4, 5, 6));
}

// ---------------------------------------------------------------- Destroy

class DestroyTest : public CoreFixture {
protected:
    // "found/pending/live" as seen right now, for the log.
    static std::string Seen(const char* name, const Ref<GameObject>& ref) {
        GameObject* g = GameObject::Find(name);
        return std::string("mark: ") + name + " found=" + (g ? "1" : "0") +
               " pending=" + (Object::IsDestroyPending(ref.get()) ? "1" : "0") + " live=" + (ref ? "1" : "0");
    }
    MessageLog log_;
};

TEST_F(DestroyTest, LiveAndFoundUntilTheEndOfFrameThenDisabledDestroyedAndNone) {
    GameObject* victim = GameObject::New("Victim");
    GameObject* kid = GameObject::New("Kid");
    kid->transform()->SetParent(victim->transform());
    victim->AddComponent<Recorder>(&log_);
    kid->AddComponent<Recorder>(&log_);
    Ref<GameObject> victimRef(victim), kidRef(kid);
    Ref<Recorder> recorderRef(victim->GetComponent<Recorder>());

    // Created last, so its Update and LateUpdate come after those of Victim and Kid, and the marks
    // stand behind theirs in the log.
    auto* killer = GameObject::New("Killer")->AddComponent<Recorder>(nullptr);
    killer->onUpdate = [&](Recorder&) {
        if (Time::frameCount() != 2) return;
        Object::Destroy(victimRef.get());
        Object::Destroy(victimRef.get());  // a second call changes nothing
        log_.push_back(Seen("Victim", victimRef));
    };
    killer->onLateUpdate = [&](Recorder&) {
        if (Time::frameCount() == 2) log_.push_back(Seen("Victim", victimRef));
    };
    Step(1);
    log_.clear();
    Step(1);
    // A pending object still gets its LateUpdate and is found by name. At the end of the frame the
    // whole tree is disabled first and destroyed after that, parent before child in both rounds.
    EXPECT_EQ(log_, (MessageLog{"Victim.Update@2", "Kid.Update@2", "mark: Victim found=1 pending=1 live=1",
                                "Victim.LateUpdate@2", "Kid.LateUpdate@2", "mark: Victim found=1 pending=1 live=1",
                                "Victim.OnDisable@2", "Kid.OnDisable@2", "Victim.OnDestroy@2", "Kid.OnDestroy@2"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_TRUE(victimRef == nullptr);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    EXPECT_EQ(GameObject::Find("Kid"), nullptr);
    log_.clear();
    Step(2);
    EXPECT_TRUE(log_.empty());
}

// Objects live in reused memory: the objects made after a destroy pass take the freed blocks,
// and the old handles must still be none, never the newcomers.
TEST_F(DestroyTest, HandlesStayNoneWhenTheirMemoryIsReused) {
    std::vector<Ref<GameObject>> gone;
    std::vector<Ref<Recorder>> goneRecorders;
    for (int i = 0; i < 64; ++i) {
        GameObject* go = GameObject::New("Old");
        gone.emplace_back(go);
        goneRecorders.emplace_back(go->AddComponent<Recorder>(nullptr));
        Object::Destroy(go);
    }
    // The old objects have to be freed before new ones are made, or there would be no blocks to
    // take over.
    Step(1);
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 64; ++i) fresh.emplace_back(GameObject::New("New"));
    for (size_t i = 0; i < gone.size(); ++i) {
        EXPECT_FALSE(gone[i]) << i;
        EXPECT_EQ(gone[i].get(), nullptr) << i;
        EXPECT_FALSE(goneRecorders[i]) << i;
        // A reused block holds a valid object named New, so a handle that compared addresses alone
        // would return that name instead of throwing.
        EXPECT_THROW(gone[i]->name(), MissingReferenceException) << i;
    }
    for (auto& r : fresh) EXPECT_EQ(r->name(), "New");
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::New("Host");
    Ref<Recorder> r(go->AddComponent<Recorder>(&log_));
    Step(1);
    log_.clear();
    Object::Destroy(r.get());
    EXPECT_TRUE(Object::IsDestroyPending(r.get()));
    EXPECT_EQ(go->GetComponent<Recorder>(), r.get());
    Step(1);
    EXPECT_EQ(log_, (MessageLog{"Host.Update@2", "Host.LateUpdate@2", "Host.OnDisable@2", "Host.OnDestroy@2"}));
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("Host"), go);
}

TEST_F(DestroyTest, AfterDestroyPassCallsRunOnceWhenTheFramesDestructionIsDoneAndAreContained) {
    GameObject* go = GameObject::New("Gone");
    go->AddComponent<Recorder>(&log_);
    Ref<GameObject> ref(go);
    Step(1);
    log_.clear();
    Object::Destroy(go);
    // Queued first and throws, so the marks of the second call show that the pass goes on.
    World::Get().CallAfterDestroyPass([&] { throw std::runtime_error("contained"); });
    World::Get().CallAfterDestroyPass([&] {
        // live=0 is the proof that the object is already gone when the call runs; an object merely
        // pending would give 1.
        log_.push_back(std::string("mark: after live=") + (ref ? "1" : "0"));
        // One queued from inside runs in the same pass.
        World::Get().CallAfterDestroyPass([&] { log_.push_back("mark: nested"); });
    });
    Step(1);
    EXPECT_EQ(Matching(log_, "mark"), (MessageLog{"mark: after live=0", "mark: nested"}));
    log_.clear();
    Step(1);
    EXPECT_EQ(Matching(log_, "mark"), MessageLog{}) << "each call runs once";
}

// Item copies are assets made by the thousand; destroying one must not disturb the others.
TEST_F(DestroyTest, DestroyedAssetsGoAloneAndTheRestStay) {
    std::vector<Ref<ScriptableObject>> assets;
    for (int i = 0; i < 100; ++i) assets.emplace_back(ScriptableObject::CreateInstance<ScriptableObject>());
    // Marks 0, 3, 6 up to 99, which is 34 of the 100, spread so that each has surviving
    // neighbours.
    for (int i = 0; i < 100; i += 3) Object::Destroy(assets[i].get());
    EXPECT_TRUE(assets[0]) << "until the end of the frame";
    Step(1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(static_cast<bool>(assets[i]), i % 3 != 0) << i;
    Object::DestroyImmediate(assets[1].get());
    EXPECT_FALSE(assets[1]);
    EXPECT_TRUE(assets[2]);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime) {
    // A quarter is exact in binary, so three frames give 0.75 and four give exactly 1.0, with no
    // rounding that could move the destruction by a frame.
    SetFrameDelta(0.25);
    GameObject* go = GameObject::New("Later");
    go->AddComponent<Recorder>(&log_);
    Ref<GameObject> ref(go);
    Object::Destroy(go, 1.0f);
    Step(3);
    EXPECT_TRUE(ref);
    Step(1);  // game time reaches 1 s in frame 4
    EXPECT_FALSE(ref);
    EXPECT_EQ(Matching(log_, "OnDestroy"), (MessageLog{"Later.OnDestroy@4"}));
}

TEST_F(DestroyTest, DestroyImmediateDuringUpdateSkipsNoOtherComponent) {
    std::vector<Ref<Recorder>> recs;
    for (const char* n : {"A", "B", "C", "D"}) recs.emplace_back(GameObject::New(n)->AddComponent<Recorder>(&log_));
    // C removes A, which has had its Update and stands earlier in the order. If the list closed up
    // during the pass, D would slip into C's place and be passed over.
    recs[2]->onUpdate = [&](Recorder&) {
        if (Time::frameCount() == 2) Object::DestroyImmediate(recs[0]->gameObject());
    };
    Step(1);
    log_.clear();
    Step(1);
    // "Update@2" also matches "LateUpdate@2". A has an Update entry but no LateUpdate, because C
    // destroyed it during the update pass.
    EXPECT_EQ(Matching(log_, "Update@2"), (MessageLog{"A.Update@2", "B.Update@2", "C.Update@2", "D.Update@2",
                                                      "B.LateUpdate@2", "C.LateUpdate@2", "D.LateUpdate@2"}));
    EXPECT_FALSE(recs[0]);
}

// ---------------------------------------------------------------- scenes

// Counts what is alive in a coroutine's frame.
struct FrameProbe {
    explicit FrameProbe(int* alive) : alive_(alive) { ++*alive_; }
    ~FrameProbe() { --*alive_; }
    // A copy would lower the count twice for one increment.
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    int* alive_;
};

IEnumerator HoldProbe(int* alive, MessageLog* log) {
    // Lives in the coroutine's frame. The loop below never ends, so the count returns to 0 only
    // when that frame itself is destroyed.
    FrameProbe probe(alive);
    co_yield nullptr;
    log->push_back("mark: resumed@" + std::to_string(Time::frameCount()));
    for (;;) co_yield nullptr;
}

TEST_F(CoreFixture, SingleLoadDisablesThenDestroysTheOldSceneAndKeepsDontDestroyOnLoadRoots) {
    MessageLog log;
    int alive = 0;
    SceneManager::RegisterScene(0, "First", [&] {
        GameObject* old = GameObject::New("Old");
        old->AddComponent<Recorder>(&log);
        GameObject* inner = GameObject::New("Inner");
        inner->transform()->SetParent(old->transform());
        inner->AddComponent<Recorder>(&log);
        GameObject* kept = GameObject::New("Kept");
        kept->AddComponent<Recorder>(&log);
        Object::DontDestroyOnLoad(kept);
    });
    SceneManager::RegisterScene(1, "Second", [&] { GameObject::New("New")->AddComponent<Recorder>(&log); });

    runtime().Boot(0);
    Step(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "First");
    Ref<GameObject> old(GameObject::Find("Old")), inner(GameObject::Find("Inner")), kept(GameObject::Find("Kept"));
    ASSERT_TRUE(old && inner && kept);
    old->GetComponent<Recorder>()->StartCoroutine(HoldProbe(&alive, &log));
    // StartCoroutine runs the body at once up to its first yield, which is why the probe counts 1
    // without a step.
    EXPECT_EQ(alive, 1);
    {
        LogCapture capture;
        Object::DontDestroyOnLoad(inner.get());  // not a root: refused
        EXPECT_EQ(capture.Count(LogType::Warning), 1);
    }

    // This only asks for the load. The log can be cleared afterwards because the switch happens
    // inside the next step.
    SceneManager::LoadScene(1);
    log.clear();
    Step(1);
    // Old scene first: the tree is disabled, then destroyed, and the coroutine is not resumed. The
    // new scene is built before the update pass, so New wakes, starts and updates in the same
    // frame 2. Kept is not disabled and updates before New, which is younger.
    EXPECT_EQ(log, (MessageLog{"Old.OnDisable@2", "Inner.OnDisable@2", "Old.OnDestroy@2", "Inner.OnDestroy@2",
                               "New.Awake@2", "New.OnEnable@2", "New.Start@2", "Kept.Update@2", "New.Update@2",
                               "Kept.LateUpdate@2", "New.LateUpdate@2"}));
    EXPECT_FALSE(old);
    EXPECT_FALSE(inner);
    ASSERT_TRUE(kept);
    // The coroutine was started on Old's recorder; destroying that released the coroutine's frame
    // and the probe in it.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(CoreFixture, AKeptComponentSwitchedByASceneBuilderGetsItsMessages) {
    MessageLog log;
    GameObject* kept = GameObject::New("Kept");
    auto* off = kept->AddComponent<Recorder>(&log);
    Object::DontDestroyOnLoad(kept);
    GameObject* keptToo = GameObject::New("KeptToo");
    keptToo->AddComponent<Recorder>(&log);
    Object::DontDestroyOnLoad(keptToo);
    SceneManager::RegisterScene(0, "First", [&] {
        // Two ways to silence a kept recorder: its own enabled flag and its object's active flag.
        // The builder runs before the update pass, so neither gets an Update in frame 2.
        off->SetEnabled(false);
        keptToo->SetActive(false);
    });
    Step(1);
    log.clear();
    SceneManager::LoadScene(0);
    Step(2);
    EXPECT_EQ(log, (MessageLog{"Kept.OnDisable@2", "KeptToo.OnDisable@2"}));
}

TEST_F(CoreFixture, ScenesRegisteredWhileALoadIsPendingLeaveTheLoadIntact) {
    MessageLog log;
    SceneManager::RegisterScene(0, "First", [&] { log.push_back("First"); });
    SceneManager::LoadScene("First");
    // Makes 63 further registrations before index 0 is registered again. A pending load that
    // merely pointed into the registry could lose its entry or run the newer builder.
    for (int i = 1; i < 64; ++i) SceneManager::RegisterScene(i, "Scene" + std::to_string(i), [] {});
    SceneManager::RegisterScene(0, "First", [&] { log.push_back("First, registered again"); });
    Step(1);
    EXPECT_EQ(log, (MessageLog{"First"}));  // what was registered when the load was asked for
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
}

TEST_F(CoreFixture, DestroyingAnObjectThatNeverWokeSendsNothing) {
    MessageLog log;
    GameObject* go = GameObject::New("Sleeper");
    // Switched off before the recorder is added, so there is no Awake, and therefore no OnDisable
    // or OnDestroy either.
    go->SetActive(false);
    go->AddComponent<Recorder>(&log);
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.empty());
}

// Reads its transform from its destructor, as a renderer unregistering itself does.
class ReadsTransformWhenFreed : public MonoBehaviour {
public:
    explicit ReadsTransformWhenFreed(Vector3* seen) : seen_(seen) {}
    // Works only while the transform still exists, so the engine has to free a component before
    // the transform of the same object. The Vector3 written to must outlive the component.
    ~ReadsTransformWhenFreed() override { *seen_ = transform()->position(); }

private:
    Vector3* seen_;
};

TEST_F(CoreFixture, FreeingObjectsFreesComponentsBeforeTheirTransforms) {
    Vector3 byReset, byDestroy;
    GameObject* a = GameObject::New("A");
    a->transform()->SetPosition({1, 2, 3});
    a->AddComponent<ReadsTransformWhenFreed>(&byReset);
    GameObject* b = GameObject::New("B");
    b->transform()->SetPosition({4, 5, 6});
    b->AddComponent<ReadsTransformWhenFreed>(&byDestroy);
    Object::Destroy(b);
    Step(1);
    EXPECT_EQ(byDestroy, Vector3(4, 5, 6));
    // Frees A while byReset, which its destructor writes to, is still in scope. B went the other
    // way, through the destroy pass.
    World::Get().Reset();
    EXPECT_EQ(byReset, Vector3(1, 2, 3));
}

TEST_F(CoreFixture, StartupHooksRunBeforeTheFirstSceneIsBuiltEachOnItsOwn) {
    MessageLog log;
    SceneManager::RegisterScene(0, "First", [&] { log.push_back("build"); });
    StartupHooks::Add("One", [&] { log.push_back("one"); });
    StartupHooks::Add("Throws", [] { throw std::runtime_error("broken hook"); });
    StartupHooks::Add("ThrowsOther", [] { throw 42; });
    StartupHooks::Add("Two", [&] { log.push_back("two"); });
    LogCapture capture;
    runtime().Boot(0);
    // Boot runs the hooks itself and leaves building the scene to the first step. A hook that
    // throws does not stop those after it.
    EXPECT_EQ(log, (MessageLog{"one", "two"}));
    // The text also matches ThrowsOther, hence 2; the int thrown there has no message, so "broken
    // hook" appears once.
    EXPECT_EQ(capture.Count(LogType::Error, "Throws"), 2);
    EXPECT_EQ(capture.Count(LogType::Error, "broken hook"), 1);
    Step(1);
    EXPECT_EQ(log, (MessageLog{"one", "two", "build"}));
    StartupHooks::RunAll();  // once only
    EXPECT_EQ(log.size(), 3u);
}

} // namespace
} // namespace engine
