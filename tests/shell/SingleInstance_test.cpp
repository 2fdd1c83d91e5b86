/*
 * Checks the rule that only the first copy of a service lives on. Each Service hands itself to
 * SingleInstance::KeepFirst when it wakes, together with a shared handle and an on/off switch, and
 * stores the answer in kept. The first one is kept across scene loads; later or disabled ones have
 * their object destroyed.
 */
#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/SceneManager.h"

namespace mireholt {
namespace {

using engine::GameObject;

// A service that follows the rule; the switch and the outcome of each Awake are visible.
class Service : public engine::MonoBehaviour {
public:
    // One handle for all copies. It lives as long as the program, so the fixture clears it before
    // and after each test.
    static engine::Ref<Service>& TheInstance() {
        static engine::Ref<Service> instance;
        return instance;
    }
    static bool& Enabled() {
        static bool enabled = true;
        return enabled;
    }
    void Awake() override { kept = SingleInstance::KeepFirst(TheInstance(), this, Enabled()); }
    bool kept = false;
};

class SingleInstanceTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Service::TheInstance() = nullptr;
        Service::Enabled() = true;
    }
    void TearDown() override {
        Service::TheInstance() = nullptr;
        Service::Enabled() = true;
        ShellFixture::TearDown();
    }
};

TEST_F(SingleInstanceTest, TheFirstIsKeptAcrossASceneLoadAndLaterCopiesRemoveTheirObjects) {
    engine::SceneManager::RegisterScene(0, "First", [] { GameObject::New("First")->AddComponent<Service>(); });
    engine::SceneManager::RegisterScene(1, "Second", [] { GameObject::New("Second")->AddComponent<Service>(); });
    runtime().Boot(0);
    Step(1);
    const engine::Ref<Service> first = Service::TheInstance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->kept);

    engine::SceneManager::LoadScene(1);
    // Leaves time for the load and for the destruction of the new scene's copy, which is only
    // queued when that copy wakes.
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Second");
    EXPECT_TRUE(first) << "the kept object survives the load";
    EXPECT_EQ(Service::TheInstance(), first);
    EXPECT_EQ(GameObject::Find("Second"), nullptr) << "the copy in the new scene removed its object";

    GameObject* again = GameObject::New("Again");
    // The copy's object is only marked for destruction at this point, so kept can still be read.
    const engine::Ref<Service> copy = again->AddComponent<Service>();
    EXPECT_FALSE(copy->kept);
    EXPECT_TRUE(engine::Object::IsDestroyPending(again));
    EXPECT_EQ(Service::TheInstance(), first);
}

TEST_F(SingleInstanceTest, ADisabledServiceRemovesItselfAndLeavesNoInstance) {
    Service::Enabled() = false;
    GameObject* placed = GameObject::New("Placed");
    const engine::Ref<Service> service = placed->AddComponent<Service>();
    EXPECT_FALSE(service->kept);
    EXPECT_TRUE(engine::Object::IsDestroyPending(placed));
    EXPECT_FALSE(Service::TheInstance());

    // Switched off after it was kept: a second Awake of the same component lets it go.
    Service::Enabled() = true;
    GameObject* kept = GameObject::New("Kept");
    const engine::Ref<Service> first = kept->AddComponent<Service>();
    ASSERT_EQ(Service::TheInstance(), first);
    Service::Enabled() = false;
    // Awake is called by hand to repeat the check on the instance already held. With the switch
    // off, being first no longer helps: the handle is emptied and the object marked for
    // destruction.
    first->Awake();
    EXPECT_FALSE(Service::TheInstance());
    EXPECT_TRUE(engine::Object::IsDestroyPending(kept));
}

} // namespace
} // namespace mireholt
