// The palette's model: tabs of categories, the tag groups and the filter.
#include "editor_ui/PaletteIndex.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../editor/ToolsFixture.h"
#include "editor/EditorNames.h"
#include "engine/core/ScriptableObject.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

// Values 1 and 2 change places on their way to tabs, so a tab index can't be cast to a category or
// back. Values without a tab of their own, here 5, 7 and -1, land on tab 0 instead of giving an
// index out of range.
TEST(PaletteTabs, FollowTheCategoryOrderAndSendOtherValuesToTheFirstTab) {
    const std::pair<int, int> cases[] = {{0, 0}, {2, 1}, {1, 2}, {3, 3}, {4, 4}, {7, 0}, {-1, 0}, {5, 0}};
    for (auto [value, tab] : cases) EXPECT_EQ(PaletteIndex::TabForCategory(static_cast<ItemCategory>(value)), tab) << value;
}

// Builds the lists and tag groups in memory, so each test states its whole input and only the
// sprites come from the content.
class PaletteIndexTest : public ToolsFixture {
protected:
    // Each tab's list holds the given names, of the tab's category.
    PaletteIndex::Lists Lists(const std::vector<std::vector<std::string>>& names) {
        // Indexed by tab, not by category value, so its order has to match TabForCategory. It also
        // limits the names a test may pass to five lists.
        const ItemCategory categories[] = {ItemCategory::Front, ItemCategory::Middle, ItemCategory::Back,
                                           ItemCategory::Detail, ItemCategory::Overlay};
        // Value initialisation leaves the tabs that get no names with a null list.
        PaletteIndex::Lists lists{};
        for (size_t t = 0; t < names.size(); ++t) {
            lists[t] = engine::ScriptableObject::CreateInstance<CategoryItemList>();
            for (const std::string& n : names[t]) {
                ItemListEntry e;
                e.DisplayName = n;
                // The key follows the content's path scheme, so an entry named after a real
                // sprite, such as Stone, can be resolved later by GetDefinition.
                e.AssetKey = std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(categories[t]) + "/" + n;
                e.Category = categories[t];
                lists[t]->Add(e);
            }
        }
        return lists;
    }
    // Mode 1 makes a required group and 0 an alternative one. A sameAs name makes the group the
    // negation of that other group.
    static std::shared_ptr<TagGroupEntry> Group(const std::string& name, int mode, std::vector<ItemKey> items,
                                                const std::string& sameAs = "") {
        auto g = std::make_shared<TagGroupEntry>();
        g->Name = name;
        g->Mode = mode;
        g->SameAs = sameAs;
        g->Items = std::move(items);
        return g;
    }
    // The null asset leaves the name and category as the only way to match an entry.
    static ItemKey Front(const std::string& name) { return ItemKey{nullptr, ItemCategory::Front, name}; }
    static std::vector<std::string> NamesOf(const std::vector<const PaletteIndex::KeyedEntry*>& entries) {
        std::vector<std::string> out;
        for (auto* e : entries) out.push_back(e->DisplayName());
        return out;
    }
};

TEST_F(PaletteIndexTest, EntriesAreKeyedInTabAndListOrder) {
    PaletteIndex index;
    auto lists = Lists({{"Stone", "Brick"}, {"Rope"}});
    // A tab without a list is skipped: Rope gets no entry, and the two Front entries keep their
    // order.
    lists[1] = nullptr;
    index.RebuildEntries(lists);
    ASSERT_EQ(index.Entries.size(), 2u);
    EXPECT_EQ(index.Entries[0].Key, "Front|Stone");
    EXPECT_EQ(index.Entries[1].Key, "Front|Brick");
    EXPECT_EQ(index.Entries[1].Tab(), 0);
}

// The entries are listed as b, A, c, D, e, but the filter returns them by name without regard to
// case. An empty tag set gives an empty result, not the whole tab.
TEST_F(PaletteIndexTest, TheFilterCombinesRequiredAndAlternativeGroups) {
    PaletteIndex index;
    index.RebuildEntries(Lists({{"b", "A", "c", "D", "e"}}));
    TagGroupAsset asset;
    // With Must, Or1 and Or2 chosen, the alternatives unite to A, c, D and Must then removes D,
    // which leaves A and c. Not inverts Or1's A and D to b, c, e, and its own item plays no part.
    // The null record and the unnamed group must do no harm, and a tag that no group bears, such
    // as Nameless, restricts nothing.
    asset.Entries = {Group("Must", 1, {Front("A"), Front("b"), Front("c"), Front("e")}),
                     Group("Or1", 0, {Front("A"), Front("D")}), Group("Or2", 0, {Front("c")}),
                     Group("Not", 0, {Front("ignored")}, "Or1"), nullptr, Group("", 0, {Front("e")})};
    index.BuildGroups(&asset);
    struct Case {
        std::set<std::string> tags;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {}},
        {{"Must"}, {"A", "b", "c", "e"}},
        {{"Must", "Or1", "Or2"}, {"A", "c"}},
        {{"Or1", "Or2"}, {"A", "c", "D"}},
        {{"Not"}, {"b", "c", "e"}},
        {{"Nameless"}, {"A", "b", "c", "D", "e"}},
        {{"Must", "Nameless"}, {"A", "b", "c", "e"}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const auto& t : c.tags) label += t + " ";
        EXPECT_EQ(NamesOf(index.Filter(0, c.tags)), c.names) << label;
        // Tab 1 has no list, so it stays empty whatever the tags.
        EXPECT_TRUE(index.Filter(1, c.tags).empty()) << label;
    }
    EXPECT_TRUE(index.Group("Not")->Negate);
    EXPECT_EQ(index.Group("Not")->SameAs, "Or1");
}

TEST_F(PaletteIndexTest, SpritesMakeMembersOnceTheEntryIsResolvedAndVariantsDoNotCount) {
    PaletteIndex index;
    auto lists = Lists({{"Stone", "Brick"}});
    index.RebuildEntries(lists);
    TagGroupAsset asset;
    auto stone = AssetCache::Load("Sprites/Tiles/Front/Stone");
    // This key has a sprite but no name, so an entry can match only through the sprite of its
    // definition.
    asset.Entries = {Group("Grey", 0, {ItemKey{stone, ItemCategory::Front, ""}})};
    index.BuildGroups(&asset);
    EXPECT_TRUE(index.Filter(0, {"Grey"}).empty()) << "nothing is resolved by the filter";
    // Makes the definition. The index isn't rebuilt afterwards, so the next filter has to see the
    // change through the list's own entry.
    ItemDefinition* d = lists[0]->Entries[0].GetDefinition();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(NamesOf(index.Filter(0, {"Grey"})), std::vector<std::string>{"Stone"});
    // Membership goes by the item's own look, so wearing a variant must not drop Stone from the
    // group.
    d->SetSprite(AssetCache::Load("Sprites/Variants/Stone 1"));
    EXPECT_EQ(NamesOf(index.Filter(0, {"Grey"})), std::vector<std::string>{"Stone"});
}

TEST_F(PaletteIndexTest, ALaterRecordOfANameReplacesAnEarlierOneAndNegationsLendMembers) {
    PaletteIndex index;
    index.RebuildEntries(Lists({{"a", "b", "c"}}));
    TagGroupAsset asset;
    // The second G wins, so its only member is b and N, its negation, yields a and c. Lost refers
    // to a group that doesn't exist, so it stays a plain group with its own item a.
    asset.Entries = {Group("G", 0, {Front("a")}), Group("G", 0, {Front("b")}), Group("N", 0, {}, "G"),
                     Group("NN", 0, {Front("c")}, "N"), Group("Lost", 0, {Front("a")}, "Nowhere")};
    index.BuildGroups(&asset);
    EXPECT_EQ(NamesOf(index.Filter(0, {"G"})), std::vector<std::string>{"b"});
    EXPECT_EQ(NamesOf(index.Filter(0, {"N"})), (std::vector<std::string>{"a", "c"}));
    // NN takes N's members (b), not its negation, and inverts them again.
    EXPECT_EQ(NamesOf(index.Filter(0, {"NN"})), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(NamesOf(index.Filter(0, {"Lost"})), std::vector<std::string>{"a"});
}

} // namespace
} // namespace mireholt
