/*
 * Checks the value types behind the palette: categories, item keys, item definitions and their
 * copies, palette entries and tag groups. A palette entry turns a sprite path into a definition on
 * first use and remembers that it tried. Placed pieces work with copies of definitions, which are
 * shared through a table as long as their values are the same and nobody changes them. Keys join a
 * category with an item name and can take that name anew from their asset.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/CategoryItemList.h"
#include "editor/ItemKey.h"
#include "editor/PaletteEntry.h"
#include "editor/TagGroupAsset.h"
#include "engine/core/Debug.h"

namespace mireholt {
namespace {

TEST(ItemCategories, EachCategoryMapsToItsNameLayerTabRankAndSortingOrder) {
    struct Case {
        int32_t value;
        const char* name;
        int layer, tab, rank, order;
    };
    // The values 7 and -1 name no category. They show their number as the name and take the layer,
    // tab, rank and order of Detail, while FromValue accepts just 0 to 4.
    const Case cases[] = {
        {0, "Front", 8, 0, 2000, 7},   {1, "Back", 10, 2, 0, 1},     {2, "Middle", 9, 1, 2000, 4},
        {3, "Detail", 11, 3, 2000, 6}, {4, "Overlay", 12, 4, 1000, 6}, {7, "7", 11, 3, 2000, 6},
        {-1, "-1", 11, 3, 2000, 6},
    };
    for (const Case& c : cases) {
        const auto category = static_cast<ItemCategory>(c.value);
        EXPECT_EQ(ItemCategories::Name(category), c.name);
        EXPECT_EQ(PlacementUtility::LayerForCategory(category), c.layer) << c.name;
        EXPECT_EQ(ItemCategories::PaletteTab(category), c.tab) << c.name;
        EXPECT_EQ(ItemCategories::PickRank(category), c.rank) << c.name;
        EXPECT_EQ(ItemCategories::DefaultSortingOrder(category), c.order) << c.name;
        EXPECT_EQ(ItemCategories::FromValue(c.value).has_value(), c.value >= 0 && c.value <= 4) << c.name;
    }
}

TEST(ItemKeys, JoinTheCategoryNameAndTheItemName) {
    EXPECT_EQ(ItemKey::Make(ItemCategory::Front, "Stone"), "Front|Stone");
    EXPECT_EQ(ItemKey::Make(static_cast<ItemCategory>(7), "Stone"), "7|Stone");
    // An empty item name still leaves the separator in place, so the category part of the key can
    // be told from the rest.
    EXPECT_EQ((ItemKey{nullptr, ItemCategory::Back, ""}).ToKey(), "Back|");
    EXPECT_EQ(EditorNames::KeySeparator, AssetCache::KeySeparator);
    EXPECT_EQ(EditorNames::UncoveredSpriteSuffix.size(), 4u);
}

class ItemTypesTest : public EditorFixture {};

TEST_F(ItemTypesTest, AKeyTakesItsAssetsNameWhenTheAssetLives) {
    auto sprite = AssetCache::Load(MainKey("Stone", ItemCategory::Front));
    ItemKey key{sprite, ItemCategory::Front, "Old"};
    key.RefreshName();
    EXPECT_EQ(key.Name, "Stone");
    // Without an asset there is no name to take, so the stored one is kept and not blanked.
    key.Asset = nullptr;
    key.Name = "Kept";
    key.RefreshName();
    EXPECT_EQ(key.Name, "Kept");
}

TEST_F(ItemTypesTest, AClonesSharesThePicturesAndTakesALiveOverride) {
    ItemDefinition* source = Item("Dirt", ItemCategory::Front, 7);
    source->SetMainPng(Png(32, 32, engine::Color32(1, 1, 1, 255)));
    source->SetVariantPng(Png(32, 32, engine::Color32(2, 2, 2, 255)));

    ItemDefinition* plain = PlacementUtility::CloneItemDefinition(source, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_NE(plain, source);
    EXPECT_EQ(plain->name(), "Dirt");
    EXPECT_EQ(plain->sprite(), source->sprite());
    EXPECT_EQ(plain->category(), ItemCategory::Front);
    EXPECT_EQ(plain->sortingOrder(), 7);
    // Copies point to the same picture bytes, so copying a definition does not copy its images.
    EXPECT_EQ(plain->mainPng(), source->mainPng()) << "the same array, not a copy";
    EXPECT_EQ(plain->variantPng(), source->variantPng());

    auto top = Uncovered("Dirt");
    EXPECT_EQ(PlacementUtility::CloneItemDefinition(source, top)->sprite(), top);
    // The pointer to this sprite is still set after the object behind it is destroyed. A test for
    // null alone would accept it, so the clone has to ask whether the sprite is alive.
    auto dead = engine::Sprite::Create(top->texture(), top->rect(), {0.5f, 0.5f}, 32.0f);
    engine::Object::DestroyImmediate(dead.get());
    EXPECT_EQ(PlacementUtility::CloneItemDefinition(source, dead)->sprite(), source->sprite())
        << "a destroyed override keeps the source's sprite";
    EXPECT_EQ(PlacementUtility::CloneItemDefinition(nullptr, top), nullptr);
}

// Every value a copy holds tells copies apart; a shared copy that is changed all the same leaves
// the table, so that later pieces never get the changed one.
TEST_F(ItemTypesTest, SharedCopiesDifferByEveryValueAndAChangedOneLeavesTheTable) {
    const ItemDefinition::SpritePtr dirt = AssetCache::Load(MainKey("Dirt", ItemCategory::Front));
    const ItemDefinition::SpritePtr top = Uncovered("Dirt");
    const ItemDefinition::Picture a = Png(8, 8, engine::Color32(1, 1, 1, 255));
    const ItemDefinition::Picture b = Png(8, 8, engine::Color32(2, 2, 2, 255));
    using C = ItemCategory;
    // Equal values lead back to the same object, as the second call with these arguments shows.
    // The entries below each change one argument of this call.
    ItemDefinition* base = ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, a, b);
    ASSERT_TRUE(base->isShared());
    EXPECT_TRUE(base->isPieceCopy());
    EXPECT_EQ(ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, a, b), base);
    const struct {
        const char* what;
        ItemDefinition* copy;
    } others[] = {
        {"name", ItemDefinition::SharedCopy("Sand", dirt, C::Front, 7, a, b)},
        {"sprite", ItemDefinition::SharedCopy("Dirt", top, C::Front, 7, a, b)},
        {"category", ItemDefinition::SharedCopy("Dirt", dirt, C::Back, 7, a, b)},
        {"sorting order", ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 6, a, b)},
        {"main picture", ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, b, b)},
        {"variant picture", ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, a, nullptr)},
    };
    for (const auto& o : others) EXPECT_NE(o.copy, base) << o.what;
    // Index 1 is the copy with the other sprite and index 5 the one without a variant picture, so
    // the order of the table above matters. SharedWithSprite leads to the same table: going to the
    // other sprite and back ends at the base copy.
    EXPECT_EQ(base->SharedWithSprite(top), others[1].copy);
    EXPECT_EQ(others[1].copy->SharedWithSprite(dirt), base);
    EXPECT_EQ(base->mainPng(), a);
    EXPECT_EQ(others[5].copy->variantPng(), nullptr);

    // The order was 7 before as well. The copy leaves the table on the call itself, without a
    // comparison of old and new values.
    base->SetSortingOrder(7);
    EXPECT_FALSE(base->isShared()) << "any setter takes it out, even one that changes nothing";
    // The table no longer holds the base, so the same values now produce a new object, although
    // the base still exists with equal contents.
    ItemDefinition* fresh = ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, a, b);
    EXPECT_NE(fresh, base);
    const size_t live = ItemDefinition::SharedCopyCount();
    engine::Object::DestroyImmediate(fresh);
    EXPECT_EQ(ItemDefinition::SharedCopyCount(), live - 1) << "a destroyed copy is forgotten";
    ItemDefinition* pending = ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, a, b);
    // Destroy is deferred, so the copy still exists at the next line. The table has to pass over
    // it already, or a new piece would get a definition that is gone after this frame.
    engine::Object::Destroy(pending);
    EXPECT_NE(ItemDefinition::SharedCopy("Dirt", dirt, C::Front, 7, a, b), pending)
        << "one on its way out is not handed out again";
}

TEST_F(ItemTypesTest, APaletteEntryResolvesOnceAndReportsAMissingSpriteOnce) {
    ItemListEntry line{"", MainKey("Brick", ItemCategory::Front), "", ItemCategory::Front, 7};
    PaletteEntry entry(line);
    // Making the entry resolves nothing; the sprite is loaded by the first GetDefinition, and
    // later calls return the same definition.
    EXPECT_FALSE(entry.HasDefinition());
    ItemDefinition* d = entry.GetDefinition();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name(), "Brick") << "named after the sprite when the line has no display name";
    EXPECT_EQ(entry.GetDefinition(), d);
    EXPECT_TRUE(entry.UsesSprite(d->sprite()));

    engine::LogCapture log;
    PaletteEntry missing(ItemListEntry{"Nothing", "Sprites/Tiles/Front/Nothing", "", ItemCategory::Back, 1});
    // The second call must not try again: the failed attempt is remembered, which keeps the
    // warning at one. ResolvedCategory then falls back to the category of the line.
    EXPECT_EQ(missing.GetDefinition(), nullptr);
    EXPECT_EQ(missing.GetDefinition(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Sprites/Tiles/Front/Nothing"), 1);
    EXPECT_EQ(missing.ResolvedCategory(), ItemCategory::Back);

    PaletteEntry empty(ItemListEntry{});
    // A line without a sprite path has nothing to load, yet it counts as tried, so it is not
    // looked at again.
    EXPECT_EQ(empty.GetDefinition(), nullptr);
    EXPECT_TRUE(empty.ResolveTried);
}

TEST_F(ItemTypesTest, APaletteEntryMadeFromADefinitionTakesItsValues) {
    ItemDefinition* d = Item("Rope", ItemCategory::Middle, 4);
    // The definition's own name replaces the display name passed in, so the entry shows Rope and
    // not Shown.
    PaletteEntry entry("Shown", d);
    EXPECT_EQ(entry.DisplayName, "Rope");
    EXPECT_EQ(entry.Category, ItemCategory::Middle);
    EXPECT_EQ(entry.SortingOrder, 4);
    EXPECT_TRUE(entry.ResolveTried);
    EXPECT_EQ(entry.ResolvedCategory(), ItemCategory::Middle);

    PaletteEntry none("Kept", nullptr);
    // With a null definition the entry keeps its name and stays open to a later attempt. Setting
    // null afterwards does not wipe the name either.
    EXPECT_FALSE(none.ResolveTried);
    none.SetDefinition(nullptr);
    EXPECT_EQ(none.DisplayName, "Kept");
    // Assigning a sprite makes a definition on the spot, named after the entry and not after the
    // sprite.
    none.AssignSprite(d->sprite());
    ASSERT_TRUE(none.HasDefinition());
    EXPECT_EQ(none.definition()->name(), "Kept");

    CategoryItemList list;
    list.Add(d);
    EXPECT_EQ(list.Entries.size(), 1u);
    // A null definition is refused with an exception, unlike in the palette entry above, which
    // accepts one.
    EXPECT_THROW(list.Add(static_cast<ItemDefinition*>(nullptr)), engine::MissingReferenceException);
}

TEST_F(ItemTypesTest, TagGroupsAreFoundByNameIgnoringCaseAndRefreshTheirKeys) {
    TagGroupAsset groups;
    // The null entry comes first, so the search and the refresh both have to step over it to reach
    // the group behind it.
    groups.Entries.push_back(nullptr);
    auto lights = std::make_shared<TagGroupEntry>();
    lights->Name = "Lights";
    lights->Items.push_back(ItemKey{AssetCache::Load(MainKey("Torch", ItemCategory::Detail)), ItemCategory::Detail, "x"});
    groups.Entries.push_back(lights);
    EXPECT_EQ(groups.FindByName("lIGHTS"), lights.get());
    EXPECT_EQ(groups.FindByName(""), nullptr);
    // Case is ignored but the whole name has to match, so a beginning such as Light finds nothing.
    EXPECT_EQ(groups.FindByName("Light"), nullptr);
    groups.RefreshKeyNames();
    // The key was stored under the name x; refreshing the group replaces it with the name of the
    // sprite it points to.
    EXPECT_EQ(lights->Items[0].Name, "Torch");
}

} // namespace
} // namespace mireholt
