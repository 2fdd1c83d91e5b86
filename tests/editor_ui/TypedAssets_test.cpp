// The palette's typed assets as the content serves them, and what the tag groups name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../editor/ToolsFixture.h"
#include "editor/EditorNames.h"
#include "editor/ItemListAsset.h"
#include "editor/ItemKey.h"
#include "editor/TagGroupAsset.h"
#include "editor_ui/ItemListPanel.h"
#include "editor_ui/ItemPalettePanel.h"
#include "engine/assets/Resources.h"
#include "engine/io/JsonException.h"

namespace mireholt {
namespace {

using TypedAssetsTest = ToolsFixture;

// Compares both directions: a sprite missing from the catalogue fails it, and so does a catalogue
// line without a sprite.
TEST_F(TypedAssetsTest, TheCatalogueListsEveryItemSpriteOfTheContentOnce) {
    auto* catalogue = engine::Resources::LoadAsset<ItemListAsset>(ItemListPanel::ItemListAssetPath);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue, engine::Resources::LoadAsset<ItemListAsset>(ItemListPanel::ItemListAssetPath)) << "one object";
    std::set<std::string> listed;
    for (const ItemListEntry& e : catalogue->Entries) {
        // A line's key must follow from its category and name, because other code builds the same
        // path from those two.
        const std::string expected = std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(e.Category) +
                                     std::string(EditorNames::CategorySpriteSeparator) + e.DisplayName;
        EXPECT_EQ(e.AssetKey, expected);
        EXPECT_EQ(e.SortingOrder, ItemCategories::DefaultSortingOrder(e.Category)) << e.DisplayName;
        // The set's insert reports false for a key it already holds, which is how a duplicate line
        // shows.
        EXPECT_TRUE(listed.insert(e.AssetKey).second) << e.AssetKey << " twice";
    }
    std::set<std::string> sprites;
    for (const std::string& key : engine::Resources::Keys("Sprites/Tiles")) sprites.insert(key);
    EXPECT_EQ(listed, sprites);
}

// Guards the content against renamed or removed items, which would leave a group pointing at
// nothing.
TEST_F(TypedAssetsTest, EveryItemOfATagGroupIsInTheCatalogueAndEveryNegationNamesAGroup) {
    auto* catalogue = engine::Resources::LoadAsset<ItemListAsset>(ItemListPanel::ItemListAssetPath);
    auto* groups = engine::Resources::LoadAsset<TagGroupAsset>(ItemPalettePanel::TagGroupAssetPath);
    ASSERT_TRUE(catalogue && groups);
    std::set<std::string> keys;
    for (const ItemListEntry& e : catalogue->Entries) keys.insert(ItemKey::Make(e.Category, e.DisplayName));
    ASSERT_FALSE(groups->Entries.empty());
    for (const auto& g : groups->Entries) {
        // The reader accepts null records, as the next test shows, but the shipped asset must hold
        // none.
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->Name.empty());
        for (const ItemKey& k : g->Items) EXPECT_TRUE(keys.count(k.ToKey())) << g->Name << ": " << k.ToKey();
        // A negation takes its members from the group it names, so its own list may be empty. A
        // plain group without items would be useless.
        if (!g->SameAs.empty()) EXPECT_NE(groups->FindByName(g->SameAs), nullptr) << g->Name;
        else EXPECT_FALSE(g->Items.empty()) << g->Name;
    }
}

TEST_F(TypedAssetsTest, AssetsReadTheirFilesAndRefuseWhatIsNoJsonObject) {
    auto* groups = TagGroupAsset::ReadAsset(
        R"({"Entries": [null, {"Name": "Lights", "Mode": 1, "Items": [{"Category": 3, "Name": "Torch", "Asset": "Sprites/Tiles/Detail/Torch"}]}]})");
    // The null record keeps its place, so positions in the file and in Entries agree.
    ASSERT_EQ(groups->Entries.size(), 2u);
    EXPECT_EQ(groups->Entries[0], nullptr);
    EXPECT_EQ(groups->Entries[1]->Mode, 1);
    ASSERT_EQ(groups->Entries[1]->Items.size(), 1u);
    // Category 3 reads as Detail, which gives the key its first half.
    EXPECT_EQ(groups->Entries[1]->Items[0].ToKey(), "Detail|Torch");
    EXPECT_TRUE(groups->Entries[1]->Items[0].Asset);
    // Valid JSON, but an array at the top; the next line is text that breaks off.
    EXPECT_THROW(ItemListAsset::ReadAsset("[1, 2]"), engine::JsonException);
    EXPECT_THROW(TagGroupAsset::ReadAsset("{"), engine::JsonException);
    // Asked as another type, or under a key of another kind, there is none.
    EXPECT_EQ(engine::Resources::LoadAsset<TagGroupAsset>(ItemListPanel::ItemListAssetPath), nullptr);
    // A mismatch gives null and doesn't throw, so callers have to check the result.
    EXPECT_EQ(engine::Resources::LoadAsset<ItemListAsset>("Sprites/Tiles/Front/Stone"), nullptr);
}

} // namespace
} // namespace mireholt
