// The process-wide slot cache and its pending names, as the editor fills them.
#include "saves/SaveBrowserMenu.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "saves/SaveTestSupport.h"

namespace mireholt {
namespace {

// The slot cache and its pending names outlive a test, so they are cleared on both sides of each
// one. An entry left over from the previous test would make TryGetCachedList succeed where a test
// expects no cache.
class SaveBrowserCacheTest : public savetest::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        SaveBrowserMenu::ClearCache();
    }
    void TearDown() override {
        SaveBrowserMenu::ClearCache();
        SaveFolderTest::TearDown();
    }
    // Lists the names in cache order. The cached list is dereferenced unchecked, so a test must
    // call SetCache first.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        const auto list = SaveBrowserMenu::TryGetCachedList();
        for (const auto& s : *list) names.push_back(s.Name);
        return names;
    }
};

TEST_F(SaveBrowserCacheTest, MarkPendingFlagsEvenAnEmptyNameAndKeepsNamesOnceIgnoringCase) {
    // The flag and the count are separate: an empty name raises hasPendingSlots but adds nothing
    // to pendingCount.
    SaveBrowserMenu::MarkPending("");
    EXPECT_TRUE(SaveBrowserMenu::hasPendingSlots());
    EXPECT_EQ(SaveBrowserMenu::pendingCount(), 0u);
    SaveBrowserMenu::MarkPending("Map");
    SaveBrowserMenu::MarkPending("map");
    EXPECT_EQ(SaveBrowserMenu::pendingCount(), 1u);
    EXPECT_TRUE(SaveBrowserMenu::IsPending("MAP"));
}

TEST_F(SaveBrowserCacheTest, UpsertBeforeTheCacheIsLoadedOnlyMarksPending) {
    // The file exists on disk, so the refusal below comes from the cache not being loaded, not
    // from a missing slot.
    WriteSlot("alpha", 3);
    EXPECT_FALSE(SaveBrowserMenu::UpsertEntry("alpha"));
    EXPECT_FALSE(SaveBrowserMenu::UpsertEntry(""));
    EXPECT_FALSE(SaveBrowserMenu::TryGetCachedList());
    EXPECT_TRUE(SaveBrowserMenu::IsPending("alpha"));
    EXPECT_EQ(SaveBrowserMenu::pendingCount(), 1u);
}

// A slot not in the cache is added in its sorted place, an existing one replaced (names ignoring
// case), and the name stops being pending; equal times list by name ignoring case.
TEST_F(SaveBrowserCacheTest, UpsertReplacesOrAddsAndKeepsTheOrder) {
    WriteSlot("Beta", 2);
    WriteSlot("alpha", 1);
    SaveBrowserMenu::SetCache(SaveStorage::ListSlots(false));
    SaveBrowserMenu::MarkPending("beta");
    // The ages change after the list was cached. With alpha and Beta both at 100, only the name
    // can order them.
    for (const char* n : {"alpha", "Beta"}) savetest::SetAge(SlotFile(n), 100);
    WriteSlot("gamma", 4);
    savetest::SetAge(SlotFile("gamma"), 5000);

    // Asked for as BETA, the entry stays listed once under the spelling Beta, and the pending
    // "beta" is cleared.
    EXPECT_TRUE(SaveBrowserMenu::UpsertEntry("BETA"));
    EXPECT_TRUE(SaveBrowserMenu::UpsertEntry("alpha"));
    EXPECT_TRUE(SaveBrowserMenu::UpsertEntry("gamma"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "Beta", "gamma"}));
    EXPECT_FALSE(SaveBrowserMenu::hasPendingSlots());
    EXPECT_EQ(SaveBrowserMenu::pendingCount(), 0u);
    const auto list = *SaveBrowserMenu::TryGetCachedList();
    EXPECT_TRUE(list[0].Thumbnail) << "read with its thumbnail";
}

TEST_F(SaveBrowserCacheTest, MissingRecordsSortLast) {
    SaveSlotInfo a;
    a.Name = "a";
    EXPECT_TRUE(SaveBrowserMenu::CompareSlots(&a, nullptr));
    EXPECT_FALSE(SaveBrowserMenu::CompareSlots(nullptr, &a));
    // A record must not sort before itself, since std::sort requires a strict order.
    EXPECT_FALSE(SaveBrowserMenu::CompareSlots(&a, &a));
}

} // namespace
} // namespace mireholt
