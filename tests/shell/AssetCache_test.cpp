/*
 * Exercises the sprite cache: its keys, its cached misses, and the order in which it asks the
 * addressable store and then the built-in resources. A fake store counts calls, queries, loads and
 * live handles, so the tests can tell a cached answer from a fresh one and see which handles are
 * kept. Preloading and indexing are coroutines, started on a host object and advanced with Step.
 * One exception from the store switches it off for later loads, which then rely on the built-in
 * resources.
 */
#include "shell/AssetCache.h"

#include <gtest/gtest.h>

#include <memory>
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
using SpritePtr = AssetCache::SpritePtr;

const char kStone[] = "Sprites/Items/Front_Stone";
const char kBrick[] = "Sprites/Items/Front_Brick";

class AssetCacheTest : public ShellFixture {
protected:
    // Returns the store so that a test can fill it, break it and read its counters. Install it
    // before the first load it should answer, because results are cached, misses included.
    std::shared_ptr<FakeAddressableStore> InstallStore() {
        auto store = std::make_shared<FakeAddressableStore>();
        engine::Addressables::SetStore(store);
        return store;
    }
    // The name is what tells sprites apart in the preload log, so a store sprite can be told from
    // the built-in one of the same key.
    static SpritePtr MakeSprite(const std::string& name) {
        auto s = engine::Sprite::Create(engine::Texture2D::Create(32, 32), engine::Rect(0, 0, 32, 32), {0.5f, 0.5f}, 32);
        s->SetName(name);
        return s;
    }
    CoroutineHost* Host() { return engine::GameObject::New("Host")->AddComponent<CoroutineHost>(); }
};

TEST_F(AssetCacheTest, AnEmptyKeyIsNoneAndCachesNothing) {
    EXPECT_FALSE(AssetCache::Load(""));
    // The second argument decides: without it there is nothing to load, even when an address is
    // given.
    EXPECT_FALSE(AssetCache::Load("Address", ""));
    EXPECT_FALSE(AssetCache::IsCached(""));
    EXPECT_FALSE(AssetCache::IsCached(AssetCache::KeyFor("Address", "")));
}

TEST_F(AssetCacheTest, AMissIsCachedAndNeverRetried) {
    // First a content folder without the sprite, then the real one: the miss stands.
    engine::Resources::LoadIndex(dataDir() + "/empty");
    {
        LogCapture quiet;
        EXPECT_FALSE(AssetCache::Load(kStone));
    }
    engine::Resources::LoadIndex(BuiltContent());
    // Loading past the cache proves the sprite is available now, so the failure below can only
    // come from the remembered miss.
    ASSERT_TRUE(engine::Resources::Load<engine::Sprite>(kStone));
    EXPECT_FALSE(AssetCache::Load(kStone));
    EXPECT_TRUE(AssetCache::IsCached(AssetCache::KeyFor(kStone, kStone)));
}

TEST_F(AssetCacheTest, KeyFormsShareOneEntry) {
    SpritePtr stone = AssetCache::Load(kStone);
    ASSERT_TRUE(stone);
    // Giving one name is the same as giving it as both address and path, so both forms use the
    // entry "name|name". With an empty address the key is the bare path, which makes a second
    // entry for the same sprite.
    EXPECT_EQ(AssetCache::Load(kStone, kStone), stone);
    EXPECT_EQ(AssetCache::KeyFor(kStone, kStone), std::string(kStone) + "|" + kStone);
    EXPECT_TRUE(AssetCache::IsCached(AssetCache::KeyFor(kStone, kStone)));
    EXPECT_EQ(AssetCache::Load("", kBrick), AssetCache::Load(kBrick, kBrick)) << "the same sprite, two entries";
    EXPECT_TRUE(AssetCache::IsCached(kBrick));
    EXPECT_EQ(AssetCache::KeyFor("", kBrick), kBrick);
}

TEST_F(AssetCacheTest, TheAddressableStoreComesFirstAndKeepsItsHandles) {
    auto store = InstallStore();
    SpritePtr fromStore = MakeSprite("FromStore");
    store->Add<engine::Sprite>(kStone, fromStore);
    EXPECT_EQ(AssetCache::Load(kStone), fromStore);
    // A lookup takes a handle for the query and another for the load. Only the second is kept,
    // since it holds the sprite that the cache hands out.
    EXPECT_EQ(store->liveHandles(), 1) << "the query is released, the load is kept";
    EXPECT_TRUE(AssetCache::Load(kBrick)) << "not in the store: the built-in resources";
    EXPECT_EQ(store->liveHandles(), 1) << "the empty query was released";
    EXPECT_FALSE(AssetCache::AddressablesDisabled());
}

TEST_F(AssetCacheTest, AfterOneExceptionTheStoreIsOffAndBuiltInResourcesStillLoad) {
    auto store = InstallStore();
    store->Add<engine::Sprite>("Addressable/Only", MakeSprite("A"));
    store->Add<engine::Sprite>("Addressable/Other", MakeSprite("B"));
    store->SetThrowing("the catalogue is missing");
    LogCapture capture;
    EXPECT_FALSE(AssetCache::Load("Addressable/Only"));
    EXPECT_TRUE(AssetCache::AddressablesDisabled());
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains("the catalogue is missing"));
    // The store would work again from here, yet it stays off. "Addressable/Other" exists nowhere
    // else, so it comes back empty, while the stone is found among the built-in resources.
    store->SetThrowing("");
    const int calls = store->calls();
    EXPECT_FALSE(AssetCache::Load("Addressable/Other"));
    EXPECT_TRUE(AssetCache::Load(kStone));
    EXPECT_EQ(store->calls(), calls) << "the store is not touched again";
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_EQ(store->liveHandles(), 0);
}

TEST_F(AssetCacheTest, ASequenceStopsAtTheFirstGap) {
    const std::vector<SpritePtr>& gap = AssetCache::LoadSequence("Tests/Gap");
    // Frames are numbered from 0, so 0, 1 and 2 load and the search ends at the missing "Gap 3".
    EXPECT_EQ(gap.size(), 3u);
    EXPECT_TRUE(AssetCache::IsCached(AssetCache::KeyFor("Sequences/Tests/Gap 3", "Sequences/Tests/Gap 3")))
        << "the missing frame is a cached miss";
    // Comparing addresses shows that the stored list itself is returned and not built again; the
    // same holds for the empty list of an unknown sequence below.
    EXPECT_EQ(&AssetCache::LoadSequence("Tests/Gap"), &gap);
    EXPECT_EQ(AssetCache::LoadSequence("Water").size(), 4u);
    const std::vector<SpritePtr>& none = AssetCache::LoadSequence("NoSuchSequence");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(&AssetCache::LoadSequence("NoSuchSequence"), &none);
    EXPECT_TRUE(AssetCache::LoadSequence("").empty());
}

struct PreloadLog {
    std::vector<std::pair<size_t, std::string>> loaded;  // entry and sprite name ("" for none)
    int steps = 0;
};

// Runs a preload and writes its callbacks to the log. Entries come in by value and the callbacks
// are locals, so all of them live in this coroutine's frame while the nested preload runs. The log
// is a bare pointer and must outlive the coroutine.
engine::IEnumerator RunPreload(std::vector<AssetCache::PreloadRequest> entries, int batchSize, PreloadLog* log) {
    std::function<void(size_t, SpritePtr)> onLoaded = [log](size_t i, SpritePtr s) {
        log->loaded.emplace_back(i, s ? s->name() : "");
    };
    std::function<void()> onStep = [log] { ++log->steps; };
    engine::IEnumerator preload = AssetCache::Preload(std::move(entries), batchSize, onLoaded, onStep);
    co_yield std::move(preload);
}

TEST_F(AssetCacheTest, PreloadReportsEveryEntryOnceOneBatchAFrame) {
    PreloadLog log;
    // Covers a path alone, an entry with nothing to load, an address with a path, and a missing
    // sprite. The two without a result are still reported, as none, and each still counts as a
    // step.
    std::vector<AssetCache::PreloadRequest> entries = {
        {"", kStone}, {"", ""}, {kBrick, kBrick}, {"", "Sprites/Missing"}};
    Host()->StartCoroutine(RunPreload(entries, 0, &log));
    int frames = 0;
    // The limit of 20 frames ends the loop if the preload stalls, so the test fails instead of
    // hanging.
    while (log.steps < 4 && frames < 20) {
        Step(1);
        ++frames;
    }
    EXPECT_EQ(log.steps, 4);
    EXPECT_GE(frames, 4) << "batch size 0 works one entry a batch, a batch a frame";
    EXPECT_EQ(log.loaded, (std::vector<std::pair<size_t, std::string>>{
                              {0, "Front_Stone"}, {1, ""}, {2, "Front_Brick"}, {3, ""}}));
    EXPECT_TRUE(AssetCache::IsCached("Sprites/Missing"));
}

TEST_F(AssetCacheTest, PreloadOfNothingEndsWithoutIndexing) {
    auto store = InstallStore();
    PreloadLog log;
    Host()->StartCoroutine(RunPreload({}, 64, &log));
    Step(2);
    // With no entries there is nothing to look up, so not even the index query is made.
    EXPECT_EQ(store->calls(), 0);
    EXPECT_EQ(log.steps, 0);
}

TEST_F(AssetCacheTest, PreloadRunsAddressableLoadsOfABatchTogether) {
    auto store = InstallStore();
    store->SetLatencyFrames(3);
    // The label is what lets the single index query find these sprites.
    store->Add<engine::Sprite>("Addr/A", MakeSprite("A"), {std::string(AssetCache::IndexLabel)});
    store->Add<engine::Sprite>("Addr/B", MakeSprite("B"), {std::string(AssetCache::IndexLabel)});
    PreloadLog log;
    Host()->StartCoroutine(RunPreload({{"Addr/A", "Sprites/A"}, {"Addr/B", "Sprites/B"}, {"", kStone}}, 64, &log));
    Step(12);
    // The stone has no address and is reported first, although it is the last entry; A and B
    // follow once their delayed store loads finish. Callers must therefore go by the reported
    // index, not by the order of the calls.
    EXPECT_EQ(log.loaded, (std::vector<std::pair<size_t, std::string>>{{2, "Front_Stone"}, {0, "A"}, {1, "B"}}));
    EXPECT_EQ(store->locationQueries(), 1) << "one index query, no query per entry";
    EXPECT_EQ(store->assetLoads(), 2);
    EXPECT_EQ(AssetCache::Load("Addr/A", "Sprites/A")->name(), "A") << "cached under the entry's key";
}

TEST_F(AssetCacheTest, AFailedPreloadLoadIsReportedAsNoneAndNotCached) {
    auto store = InstallStore();
    // The index lists this sprite, but loading it fails. Unlike a sprite found nowhere, that
    // failure isn't remembered, so a later Load can still reach the built-in copy.
    store->AddBroken<engine::Sprite>(kStone, {std::string(AssetCache::IndexLabel)});
    PreloadLog log;
    Host()->StartCoroutine(RunPreload({{kStone, kStone}}, 64, &log));
    Step(4);
    EXPECT_EQ(log.loaded, (std::vector<std::pair<size_t, std::string>>{{0, ""}}));
    EXPECT_FALSE(AssetCache::IsCached(AssetCache::KeyFor(kStone, kStone)));
    EXPECT_EQ(store->liveHandles(), 1) << "only the index's location list is kept";
    SpritePtr later = AssetCache::Load(kStone, kStone);
    ASSERT_TRUE(later) << "the built-in resources still have it";
    EXPECT_EQ(later->name(), "Front_Stone");
}

TEST_F(AssetCacheTest, APreloadEntryWhoseLoadCannotStartFallsThroughToBuiltInResources) {
    auto store = InstallStore();
    store->Add<engine::Sprite>(kStone, MakeSprite("FromStore"), {std::string(AssetCache::IndexLabel)});
    store->Add<engine::Sprite>(kBrick, MakeSprite("FromStore"), {std::string(AssetCache::IndexLabel)});
    // The index is built while the store still works, so the preload below knows both addresses
    // and fails only when it tries to start a load.
    Host()->StartCoroutine(AssetCache::IndexAllOfType());
    Step(2);
    ASSERT_TRUE(AssetCache::Get(kStone));
    store->SetThrowing("the store went away");
    PreloadLog log;
    LogCapture capture;
    Host()->StartCoroutine(RunPreload({{kStone, kStone}, {kBrick, kBrick}}, 64, &log));
    Step(3);
    EXPECT_EQ(log.loaded,
              (std::vector<std::pair<size_t, std::string>>{{0, "Front_Stone"}, {1, "Front_Brick"}}));
    // Steps count entries, not batches: both entries fit into one batch of 64 and still give two
    // steps.
    EXPECT_EQ(log.steps, 2);
    // The first entry's exception switches the store off, so the second goes to the built-in
    // resources without another warning.
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(AssetCache::AddressablesDisabled());
}

TEST_F(AssetCacheTest, IndexingThatThrowsSwitchesTheStoreOffOnce) {
    auto store = InstallStore();
    store->SetThrowing("no catalogue");
    LogCapture capture;
    Host()->StartCoroutine(AssetCache::IndexAllOfType());
    // The second run finds the store already switched off and adds no warning of its own.
    Host()->StartCoroutine(AssetCache::IndexAllOfType());
    Step(2);
    EXPECT_TRUE(AssetCache::AddressablesDisabled());
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    EXPECT_TRUE(capture.Contains(std::string(AssetCache::IndexWarningPrefix) + "Sprite"));
}

} // namespace
} // namespace mireholt
