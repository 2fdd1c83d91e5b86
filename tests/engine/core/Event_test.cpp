/*
 * Checks how an Event<int> calls its two kinds of listener: persistent ones, added with a target
 * object and a method name, and runtime ones, added as plain callables that return a ListenerId.
 * Both helpers of the fixture install lambdas that append a line to one shared list, and the tests
 * invoke the event and compare that list whole, so a missing, extra or misplaced call fails.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

class EventTest : public CoreFixture {
protected:
    // A persistent listener on `target` that notes its name.
    void AddPersistent(Event<int>& e, GameObject* target, const std::string& method) {
        // The method name is just a label here: what runs is the lambda, which reads the target's
        // name at the time of the call.
        e.AddPersistentListener(target, method, [this, method](Object* t, int v) {
            calls_.push_back(t->name() + "." + method + "(" + std::to_string(v) + ")");
        });
    }
    ListenerId AddRuntime(Event<int>& e, const std::string& label) {
        return e.AddListener([this, label](int v) { calls_.push_back(label + "(" + std::to_string(v) + ")"); });
    }
    Calls calls_;
};

TEST_F(EventTest, PersistentListenersRunFirstThenRuntimeOnesInOrderAdded) {
    Event<int> e;
    GameObject* panel = GameObject::New("Panel");
    // Added before both persistent listeners, yet expected after them: the kind of listener
    // decides first, the order of adding second.
    AddRuntime(e, "r1");
    AddPersistent(e, panel, "Show");
    AddRuntime(e, "r2");
    AddPersistent(e, panel, "Refresh");
    e.Invoke(3);
    EXPECT_EQ(calls_, (Calls{"Panel.Show(3)", "Panel.Refresh(3)", "r1(3)", "r2(3)"}));
    EXPECT_EQ(e.GetPersistentEventCount(), 2);
    EXPECT_EQ(e.GetPersistentTarget(1), panel);
    EXPECT_EQ(e.GetPersistentMethodName(1), "Refresh");
}

TEST_F(EventTest, RemovingListenersTouchesRuntimeOnesOnly) {
    Event<int> e;
    GameObject* panel = GameObject::New("Panel");
    AddPersistent(e, panel, "Show");
    ListenerId r1 = AddRuntime(e, "r1");
    AddRuntime(e, "r2");
    e.RemoveListener(r1);
    e.Invoke(1);
    EXPECT_EQ(calls_, (Calls{"Panel.Show(1)", "r2(1)"}));
    calls_.clear();
    e.RemoveAllListeners();
    e.Invoke(2);
    EXPECT_EQ(calls_, (Calls{"Panel.Show(2)"}));
    EXPECT_EQ(e.runtimeListenerCount(), 0);
    EXPECT_EQ(e.GetPersistentEventCount(), 1);
}

TEST_F(EventTest, AssigningAFreshEventDropsBothKinds) {
    Event<int> e;
    AddPersistent(e, GameObject::New("Panel"), "Show");
    AddRuntime(e, "r1");
    e = Event<int>();
    e.Invoke(1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(e.GetPersistentEventCount(), 0);
    EXPECT_EQ(e.runtimeListenerCount(), 0);
}

TEST_F(EventTest, ADestroyedTargetsListenerIsSkipped) {
    Event<int> e;
    GameObject* gone = GameObject::New("Gone");
    AddPersistent(e, gone, "Show");
    AddRuntime(e, "r1");
    Object::DestroyImmediate(gone);
    e.Invoke(1);
    EXPECT_EQ(calls_, (Calls{"r1(1)"}));
}

TEST_F(EventTest, AListenerMayInvokeTheSameEventAgain) {
    Event<int> e;
    e.AddListener([&](int depth) {
        calls_.push_back("a" + std::to_string(depth));
        // Invoke(0) logs a0 and invokes again with 1; that inner pass runs to its end (a1, b(1))
        // before the outer one reaches b(0). The depth test stops the recursion there.
        if (depth == 0) e.Invoke(1);
    });
    AddRuntime(e, "b");
    e.Invoke(0);
    EXPECT_EQ(calls_, (Calls{"a0", "a1", "b(1)", "b(0)"}));
}

TEST_F(EventTest, ListenersAddedOrRemovedDuringAnInvocationCountFromTheNextOne) {
    Event<int> e;
    // Captured by reference, since the id exists only once the first listener has already been
    // added.
    ListenerId second = 0;
    e.AddListener([&](int v) {
        calls_.push_back("first(" + std::to_string(v) + ")");
        if (v == 1) {
            e.RemoveListener(second);
            AddRuntime(e, "added");
        }
    });
    second = AddRuntime(e, "second");
    // The pass with 1 still calls the listener it removes and leaves out the one it adds; the pass
    // with 2 shows both changes.
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(calls_, (Calls{"first(1)", "second(1)", "first(2)", "added(2)"}));
}

TEST_F(EventTest, ACopyKeepsPersistentListenersOnly) {
    Event<int> e;
    AddPersistent(e, GameObject::New("Panel"), "Show");
    AddRuntime(e, "r1");
    Event<int> copy(e);
    copy.Invoke(1);
    EXPECT_EQ(calls_, (Calls{"Panel.Show(1)"}));
}

} // namespace
} // namespace engine
