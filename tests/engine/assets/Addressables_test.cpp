/*
 * Checks asset lookup in two steps: a query turns an address or label into locations, and a load
 * turns one location into an asset. Both return a handle, which the caller gives back with
 * Release. The static calls go through one store: the first test runs without setting any, and the
 * others install a FakeAddressableStore before they ask. That fake can delay, fail or throw on
 * request, and it counts calls and live handles so that leaks show.
 */
#include "engine/assets/Addressables.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetsFixture.h"
#include "support/fakes/FakeAddressableStore.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

class AddressablesTest : public AssetsFixture {
protected:
    // The name is what the tests compare, so the blank 4 by 4 texture is enough.
    static std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
        auto s = Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
        s->SetName(name);
        return s;
    }
};

// Empty on purpose: a coroutine needs a component to run on.
class Host : public MonoBehaviour {};

TEST_F(AddressablesTest, TheAbsentStoreFindsNothingAndFailsEveryLoadAtOnce) {
    AsyncOperationHandle query = Addressables::LoadResourceLocationsAsync<Sprite>("Sprites/A");
    ASSERT_TRUE(query.IsValid());
    // Finding nothing is a success with an empty list, while a load from the same store fails.
    EXPECT_EQ(query.status(), AsyncOperationStatus::Succeeded);
    ASSERT_NE(query.Locations(), nullptr);
    EXPECT_TRUE(query.Locations()->empty());
    // Made by hand, since a query of this store yields no location to load.
    auto location = std::make_shared<const ResourceLocation>(ResourceLocation{"Sprites/A", "x", AssetType::Of<Sprite>()});
    AsyncOperationHandle load = Addressables::LoadAssetAsync(location);
    EXPECT_EQ(load.status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(load.Result<Sprite>());
    Addressables::Release(query);
    // Release also resets the caller's handle, so its status reads None afterwards.
    EXPECT_FALSE(query.IsValid());
    EXPECT_EQ(query.status(), AsyncOperationStatus::None);
}

TEST_F(AddressablesTest, TheFakeFindsByAddressOrLabelForTheAskedTypeOnly) {
    auto store = std::make_shared<FakeAddressableStore>();
    store->Add<Sprite>("Sprites/A", MakeSprite("A"), {"Index"});
    store->Add<Sprite>("Sprites/B", MakeSprite("B"), {"Index"});
    // Shares both address and label with a sprite, so the label query must return two locations,
    // not three.
    store->Add<TextAsset>("Sprites/A", std::make_shared<TextAsset>("T", std::vector<uint8_t>{}), {"Index"});
    Addressables::SetStore(store);

    auto byLabel = Addressables::LoadResourceLocationsAsync<Sprite>("Index");
    byLabel.WaitForCompletion();
    ASSERT_NE(byLabel.Locations(), nullptr);
    ASSERT_EQ(byLabel.Locations()->size(), 2u);
    EXPECT_EQ(byLabel.Locations()->at(1)->primaryKey, "Sprites/B");

    auto load = Addressables::LoadAssetAsync(byLabel.Locations()->at(0));
    load.WaitForCompletion();
    ASSERT_TRUE(load.Result<Sprite>());
    EXPECT_EQ(load.Result<Sprite>()->name(), "A");
    EXPECT_FALSE(load.Result<TextAsset>()) << "a result is only given as its own type";
    // One handle for the query and one for the load; each needs its own release.
    EXPECT_EQ(store->liveHandles(), 2);
    Addressables::Release(load);
    Addressables::Release(byLabel);
    EXPECT_EQ(store->liveHandles(), 0);
}

TEST_F(AddressablesTest, FakeOperationsFinishFramesLaterOrWhenWaitedFor) {
    auto store = std::make_shared<FakeAddressableStore>();
    store->Add<Sprite>("Sprites/A", MakeSprite("A"));
    store->SetLatencyFrames(2);
    Addressables::SetStore(store);

    auto waited = Addressables::LoadResourceLocationsAsync<Sprite>("Sprites/A");
    EXPECT_FALSE(waited.isDone());
    // Waiting completes the operation on the spot, without any frame being stepped.
    waited.WaitForCompletion();
    EXPECT_TRUE(waited.isDone());

    // A coroutine that yields the handle resumes once it is done.
    std::vector<long long> resumed;
    // The coroutine outlives this call, so it takes the handle and log as parameters, which are
    // copied into its frame. Captures would live in the lambda object instead.
    auto routine = [](AsyncOperationHandle h, std::vector<long long>* log) -> IEnumerator {
        std::shared_ptr<AddressableOperation> op = h.operation();
        co_yield op;
        log->push_back(Time::frameCount());
    };
    Host* host = GameObject::New("Host")->AddComponent<Host>();
    long long start = Time::frameCount();
    host->StartCoroutine(routine(Addressables::LoadResourceLocationsAsync<Sprite>("Sprites/A"), &resumed));
    // Four frames are more than the latency of two, so a second resumption would show up in the
    // log.
    Step(4);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0], start + 2);
}

TEST_F(AddressablesTest, AThrowingFakeThrowsOnQueriesAndLoadsButNotOnRelease) {
    auto store = std::make_shared<FakeAddressableStore>();
    Addressables::SetStore(store);
    auto before = Addressables::LoadResourceLocationsAsync<Sprite>("X");
    store->SetThrowing("the catalogue is missing");
    EXPECT_THROW(Addressables::LoadResourceLocationsAsync<Sprite>("X"), std::runtime_error);
    EXPECT_THROW(Addressables::LoadAssetAsync(nullptr), std::runtime_error);
    EXPECT_NO_THROW(Addressables::Release(before));
    // The calls are two queries, one load and one release: those that threw are counted too.
    EXPECT_EQ(store->calls(), 4);
    // Throwing has to end first, or the next query would throw before it could return a failed
    // handle.
    store->SetThrowing("");
    store->FailQueriesOf("Broken");
    auto failed = Addressables::LoadResourceLocationsAsync<Sprite>("Broken");
    EXPECT_EQ(failed.status(), AsyncOperationStatus::Failed);
    // A failed query has no list at all, unlike one that found nothing, so status or null must be
    // checked before reading it.
    EXPECT_EQ(failed.Locations(), nullptr);
}

} // namespace
} // namespace engine
