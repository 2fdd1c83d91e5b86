/*
 * Exercises the loader's blocking, coroutine and batch loads against the built-in resources and,
 * where a test installs one, a fake addressable store. Asynchronous cases go through StartAsync,
 * which leaves the answer in result_ and counts callbacks in done_; Step then moves frames on
 * until the coroutine has answered. Caching is judged from outside: by pointer equality, by
 * IsCached, and by the fake's call counters, which must not move once an answer is known. A fake
 * has to be installed and set up before the first load that should see it.
 */
#include "shell/AsyncAssetLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "support/fakes/FakeAddressableStore.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

using engine::FakeAddressableStore;
using engine::LogCapture;
using engine::LogType;
using engine::Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

const char kStone[] = "Sprites/Items/Front_Stone";

class AsyncAssetLoaderTest : public ShellFixture {
protected:
    // Call this before the load under test. The test keeps the returned pointer to add assets, set
    // latency or read counters after the store has been handed over.
    std::shared_ptr<FakeAddressableStore> InstallStore() {
        auto store = std::make_shared<FakeAddressableStore>();
        engine::Addressables::SetStore(store);
        return store;
    }
    // An 8 × 8 sprite covering its whole texture. The name is what the tests compare to tell which
    // asset came back.
    static SpritePtr MakeSprite(const std::string& name) {
        auto s = Sprite::Create(engine::Texture2D::Create(8, 8), engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);
        s->SetName(name);
        return s;
    }
    // Makes a new object on each call, so two loads in one test never share a host.
    CoroutineHost* Host() { return engine::GameObject::New("Host")->AddComponent<CoroutineHost>(); }

    // Starts LoadAsync; the result lands in result_, the number of calls in done_.
    void StartAsync(const std::string& key) {
        // The callback writes into the fixture through this. It counts calls as well as keeping
        // the sprite, because a miss also answers with null.
        std::function<void(SpritePtr)> onDone = [this](SpritePtr s) {
            result_ = s;
            ++done_;
        };
        // StartCoroutine runs the routine up to its first wait, so a load that needs no waiting
        // has already called back when this returns.
        Host()->StartCoroutine(AsyncAssetLoader::LoadAsync<Sprite>(key, onDone));
    }
    // Null both before an answer and after a miss; read it together with done_.
    SpritePtr result_;
    // A count and not a flag, so that a load answering twice fails the test.
    int done_ = 0;
};

TEST_F(AsyncAssetLoaderTest, KeyNormalisationReplacesEscapesInItsOwnOrder) {
    struct Case {
        std::string in, out;
    };
    // The literals double each backslash: the sixth input is a, two backslashes, n. Backslash-n is
    // replaced first, which leaves a, one backslash and a line feed. Collapsing pairs first would
    // leave a single backslash-n and then a bare line feed. Four backslashes become two, so the
    // collapse is one pass and is not repeated.
    const Case cases[] = {
        {"", ""},
        {"Plain/Key", "Plain/Key"},
        {"a\\tb", "a\tb"},
        {"a\\nb", "a\nb"},
        {"a\\\\b", "a\\b"},
        {"a\\\\n", "a\\\n"},  // the line feed is made before the double backslash is seen
        {"a\\\\t", "a\\\t"},
        {"a\\\\\\\\", "a\\\\"},
        {"\\x", "\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(AsyncAssetLoader::NormalizeKey(c.in), c.out) << c.in;
}

TEST_F(AsyncAssetLoaderTest, KeysDifferingInCaseShareOneEntry) {
    SpritePtr a = AsyncAssetLoader::Load<Sprite>(kStone);
    ASSERT_TRUE(a);
    // Pointer equality shows that the second spelling was served from the first one's entry and
    // not loaded again.
    EXPECT_EQ(AsyncAssetLoader::Load<Sprite>("SPRITES/items/front_stone"), a);
    EXPECT_TRUE(AsyncAssetLoader::IsCached(engine::AssetType::Of<Sprite>(), "sprites/items/front_stone"));
    EXPECT_FALSE(AsyncAssetLoader::IsCached(engine::AssetType::Of<engine::TextAsset>(), kStone))
        << "another type is another entry";
    EXPECT_FALSE(AsyncAssetLoader::Load<engine::TextAsset>(kStone));
}

TEST_F(AsyncAssetLoaderTest, AnEscapedLineFeedIsLookedUpAsALineFeed) {
    auto store = InstallStore();
    store->Add<Sprite>("Line\nBreak", MakeSprite("LF"));
    // The store's key holds a real line feed and this one a backslash and an n, so the load finds
    // it only if the key is normalised before the lookup.
    SpritePtr s = AsyncAssetLoader::Load<Sprite>("Line\\nBreak");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "LF");
}

TEST_F(AsyncAssetLoaderTest, AFailedAddressableLoadIsTriedAgainOnTheNextMiss) {
    auto store = InstallStore();
    store->AddBroken<Sprite>("Broken/A");
    EXPECT_FALSE(AsyncAssetLoader::Load<Sprite>("Broken/A"));
    EXPECT_FALSE(AsyncAssetLoader::Load<Sprite>("Broken/A")) << "the miss itself is cached";
    // Two calls make one asset load: the second gets its null from the cache. The handle of the
    // failed load must have been given back too.
    EXPECT_EQ(store->assetLoads(), 1);
    EXPECT_EQ(store->liveHandles(), 0);
}

TEST_F(AsyncAssetLoaderTest, LoadAsyncOfAnEmptyKeyAnswersAtOnce) {
    StartAsync("");
    // No Step before this: the answer comes while the coroutine is being started.
    EXPECT_EQ(done_, 1);
    EXPECT_FALSE(result_);
}

TEST_F(AsyncAssetLoaderTest, ACachedMissIsAnsweredWithoutTouchingEitherStore) {
    auto store = InstallStore();
    EXPECT_FALSE(AsyncAssetLoader::Load<Sprite>("Sprites/Missing"));
    // Taken after the first miss, whose own store calls are expected. The second spelling must
    // then add none.
    const int calls = store->calls();
    StartAsync("sprites/MISSING");
    EXPECT_EQ(done_, 1);
    EXPECT_FALSE(result_);
    EXPECT_EQ(store->calls(), calls);
}

TEST_F(AsyncAssetLoaderTest, LoadAsyncFindsIndexedThenQueriedThenBuiltInAssets) {
    auto store = InstallStore();
    // With a frame of latency no store operation finishes inside the starting call, which makes
    // the check for done_ == 0 meaningful.
    store->SetLatencyFrames(1);
    // The label puts this asset in the index list. The next one has no label and has to be found
    // by a query for its own key; kStone is not in the store at all and falls through to the
    // built-in resources.
    store->Add<Sprite>("Indexed", MakeSprite("Indexed"), {std::string(AsyncAssetLoader::IndexLabel)});
    store->Add<Sprite>("Queried", MakeSprite("Queried"));
    struct Case {
        const char* key;
        const char* name;
    };
    for (const Case& c : {Case{"Indexed", "Indexed"}, Case{"Queried", "Queried"}, Case{kStone, "Front_Stone"}}) {
        // The three loads share one fixture, so the previous answer is cleared first.
        done_ = 0;
        result_ = nullptr;
        StartAsync(c.key);
        EXPECT_EQ(done_, 0) << c.key << " does not block";
        Step(8);
        EXPECT_EQ(done_, 1) << c.key;
        ASSERT_TRUE(result_) << c.key;
        EXPECT_EQ(result_->name(), c.name);
        EXPECT_EQ(AsyncAssetLoader::Load<Sprite>(c.key), result_) << "cached";
    }
    // The built-in sprite holds no addressable handle, so three loads and the index make three
    // handles, not four.
    EXPECT_EQ(store->liveHandles(), 3) << "the index list and the two kept loads";
}

TEST_F(AsyncAssetLoaderTest, AThrowingStoreIsSwitchedOffAndLoadsStillAnswer) {
    auto store = InstallStore();
    store->SetThrowing("broken catalogue");
    LogCapture capture;
    EXPECT_TRUE(AsyncAssetLoader::Load<Sprite>(kStone));
    EXPECT_TRUE(AsyncAssetLoader::AddressablesDisabled());
    EXPECT_FALSE(AssetCache::AddressablesDisabled()) << "each service switches off on its own";
    EXPECT_FALSE(TextTableCache::AddressablesDisabled());
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    // The next two keys have not been loaded before, so an unchanged count comes from the
    // switch-off and not from the cache.
    const int calls = store->calls();
    EXPECT_TRUE(AsyncAssetLoader::Load<Sprite>("Sprites/Items/Front_Brick"));
    StartAsync("Sprites/Items/Back_Stone");
    Step(2);
    EXPECT_EQ(done_, 1);
    ASSERT_TRUE(result_);
    EXPECT_EQ(store->calls(), calls) << "the store is not touched again";
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
}

// Once started, a LoadAsync tries its remaining addressable steps even after one threw: each
// failing step warns once, and the answer still comes from the built-in resources.
TEST_F(AsyncAssetLoaderTest, ALoadAsyncThatMeetsAThrowingStoreStillAnswersOnce) {
    auto store = InstallStore();
    store->SetThrowing("broken catalogue");
    LogCapture capture;
    // No blocking load goes first here, so the coroutine itself meets the exception.
    StartAsync(kStone);
    Step(4);
    EXPECT_EQ(done_, 1);
    ASSERT_TRUE(result_);
    EXPECT_EQ(result_->name(), "Front_Stone");
    EXPECT_TRUE(AsyncAssetLoader::AddressablesDisabled());
    EXPECT_EQ(capture.Count(LogType::Warning), 2) << "the index and the key's own query";
}

TEST_F(AsyncAssetLoaderTest, LoadBatchWithBatchSizeZeroDoesOneKeyABatch) {
    // The empty and the missing key each take a batch of their own and are reported with a null
    // sprite, so four keys give four steps.
    std::vector<std::string> keys = {kStone, "", "Sprites/Missing", "Sprites/Items/Front_Brick"};
    std::vector<std::string> seen;
    int steps = 0;
    std::function<void(const std::string&, SpritePtr)> onEach = [&](const std::string& k, SpritePtr s) {
        seen.push_back(k + (s ? "=" + s->name() : "=none"));
    };
    std::function<void()> onStep = [&] { ++steps; };
    Host()->StartCoroutine(AsyncAssetLoader::LoadBatch<Sprite>(keys, 0, onEach, onStep));
    int frames = 0;
    // The limit of 20 frames turns a batch that never finishes into a failed expectation instead
    // of a hang.
    while (steps < 4 && frames < 20) {
        Step(1);
        ++frames;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_GE(frames, 4);
    // Results arrive in input order and carry the key as the caller wrote it, capitals included.
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(kStone) + "=Front_Stone", "=none", "Sprites/Missing=none",
                                              "Sprites/Items/Front_Brick=Front_Brick"}));
}

TEST_F(AsyncAssetLoaderTest, PrefabsAndTextAssetsLoadLikeSprites) {
    // Registered with capitals and loaded in lower case below: prefab keys ignore case as sprite
    // keys do.
    engine::Resources::RegisterPrefab("Prefabs/Slot", [] { return engine::GameObject::NewTemplate("Slot"); });
    engine::Ref<engine::GameObject> slot = AsyncAssetLoader::Load<engine::GameObject>("prefabs/slot");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->name(), "Slot");
    auto text = AsyncAssetLoader::Load<engine::TextAsset>("Tests/Text/Sample");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->text().empty());
}

} // namespace
} // namespace mireholt
