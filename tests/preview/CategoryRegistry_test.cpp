// The category registry: 24 categories over 24 distinct lists, and the flag and order tables.
#include <gtest/gtest.h>

#include <set>

#include "preview/CategoryRegistry.h"
#include "PreviewFixture.h"

namespace mireholt {
namespace {

TEST(CategoryRegistryTest, EachCategoryReadsItsOwnList) {
    const auto& categories = CategoryRegistry::Categories();
    ASSERT_EQ(categories.size(), 24u);
    CatalogDatabase db;
    std::set<std::string_view> keys;
    for (int k = 0; k < 24; ++k) {
        // List k gets k + 1 null entries, so its size identifies it: category 5 must return 6
        // items. No list is left empty, which keeps a real list distinct from the empty result for
        // a bad id.
        db.lists[static_cast<size_t>(k)].resize(static_cast<size_t>(k + 1));
        EXPECT_EQ(categories[static_cast<size_t>(k)].id, k);
        keys.insert(categories[static_cast<size_t>(k)].key);
        // This only rules out the matching index, so a registry key cannot stand in for the table
        // key of its own category.
        EXPECT_NE(CatalogDatabase::TableKeyIndex(categories[static_cast<size_t>(k)].key), k) << "registry keys differ from table keys";
    }
    EXPECT_EQ(keys.size(), 24u);
    for (int k = 0; k < 24; ++k) EXPECT_EQ(CategoryRegistry::GetItems(db, k).size(), static_cast<size_t>(k + 1));
    // Both ends just outside 0 to 23 give an empty list instead of reading past the array.
    EXPECT_TRUE(CategoryRegistry::GetItems(db, 24).empty());
    EXPECT_TRUE(CategoryRegistry::GetItems(db, -1).empty());
}

TEST(CategoryRegistryTest, FlagsAndOrdersByExactId) {
    auto item = [](std::string_view id) {
        auto i = std::make_shared<CatalogItem>();
        i->id = id;
        return i;
    };
    const auto a = item(CatalogueNames::GroupAId), b = item(CatalogueNames::GroupBIds[4]);
    const auto c2 = item(CatalogueNames::GroupCIds[1]), d = item(CatalogueNames::GroupDIds[0]);
    const auto plain = item("linen_tunic"), empty = item("");
    std::string upper(CatalogueNames::GroupCIds[0]);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const auto cased = item(upper);
    struct Case {
        const CatalogItem* item;
        int flags, order;
        bool mask3, mask4, mask8, mask16;
    };
    // The flags are bits: group A has 1 and 2 (3), group B has 1, group C has 4, and group D has 8
    // and 16 (24). The upper-cased id gets nothing, since ids match exactly, and a null item reads
    // as an item with no flags.
    const Case cases[] = {
        {a.get(), 3, 0, true, false, false, false},     {b.get(), 1, 0, false, false, false, false},
        {c2.get(), 4, 2, false, true, false, false},    {d.get(), 24, 0, false, false, true, true},
        {plain.get(), 0, 0, false, false, false, false}, {empty.get(), 0, 0, false, false, false, false},
        {cased.get(), 0, 0, false, false, false, false}, {nullptr, 0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.item ? "'" + c.item->id + "'" : "none";
        EXPECT_EQ(CategoryRegistry::GetFlags(c.item), c.flags) << what;
        EXPECT_EQ(CategoryRegistry::GetOrder(c.item), c.order) << what;
        // A mask of 0 asks for no bits, so it holds for every item here, even the null one.
        EXPECT_TRUE(CategoryRegistry::HasFlags(c.item, 0)) << what;
        // All bits of the mask must be set. Group B has flags 1, and 1 & 3 is 1, not 3, so it
        // fails where group A passes.
        EXPECT_EQ(CategoryRegistry::HasFlags(c.item, 3), c.mask3) << what;
        EXPECT_EQ(CategoryRegistry::HasFlags(c.item, 4), c.mask4) << what;
        EXPECT_EQ(CategoryRegistry::HasFlags(c.item, 8), c.mask8) << what;
        EXPECT_EQ(CategoryRegistry::HasFlags(c.item, 16), c.mask16) << what;
    }
    // Orders start at 1, which leaves 0 to mean that the id has no order.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(CategoryRegistry::GetOrder(CatalogueNames::GroupCIds[static_cast<size_t>(k)]), k + 1);
    EXPECT_EQ(CategoryRegistry::GetOrder(""), 0);
}

// The shipped table holds every id the registry and the composer name.
class ShippedCatalogueTest : public PreviewFixture {};

TEST_F(ShippedCatalogueTest, HoldsEveryNamedIdEverySlotAndEveryFlag) {
    std::optional<std::string> text;
    // This must be an ASSERT, because the next statement dereferences the text.
    ASSERT_TRUE(TextTableCache::TryLoad(CatalogueNames::TableKey, text));
    // No root is needed, since the test reads only ids and flags and never resolves parts.
    auto db = CatalogDatabase::Parse(*text, nullptr);
    std::set<std::string> ids;
    std::array<bool, 23> slots{};
    std::array<bool, 8> rules{};
    std::array<bool, 9> bases{};
    for (const auto& list : db->lists)
        for (const auto& item : list) {
            ids.insert(item->id);
            // The flags are gathered with OR over the whole table, so each slot needs at least one
            // item that uses it, not one item that uses them all. The rule and base flags below
            // work the same way.
            for (int k = 0; k < 23; ++k) slots[static_cast<size_t>(k)] |= item->inSlot[static_cast<size_t>(k)];
            for (int k = 0; k < 8; ++k) rules[static_cast<size_t>(k)] |= item->ruleFlag[static_cast<size_t>(k)];
            for (int k = 0; k < 9; ++k) bases[static_cast<size_t>(k)] |= item->hidesBase[static_cast<size_t>(k)];
        }
    std::vector<std::string_view> named = {CatalogueNames::GroupAId,   CatalogueNames::PairIdA,
                                           CatalogueNames::PairIdB,    CatalogueNames::SpecialSlot14IdA,
                                           CatalogueNames::SpecialSlot20Id, CatalogueNames::AccentHideId,
                                           CatalogueNames::PageIdFor2, CatalogueNames::PageIdFor3,
                                           CatalogueNames::PageIdFor4, CatalogueNames::PageIdFor5,
                                           CatalogueNames::PageIdFor6, CatalogueNames::PageIdFor7,
                                           CatalogueNames::PageIdFor9, CatalogueNames::PageIdFor10,
                                           CatalogueNames::PageIdFor11};
    // The groups differ in length (GroupCIds is read up to index 3 above, GroupBIds at index 4),
    // so they are viewed as spans to give the braced list a single element type.
    for (auto group : {std::span<const std::string_view>(CatalogueNames::GroupBIds),
                       std::span<const std::string_view>(CatalogueNames::GroupCIds),
                       std::span<const std::string_view>(CatalogueNames::GroupDIds)})
        named.insert(named.end(), group.begin(), group.end());
    // The set holds std::string and its default comparison takes no string_view, hence the
    // conversion. EXPECT lets one run report every absent id.
    for (std::string_view id : named) EXPECT_TRUE(ids.count(std::string(id))) << id;
    for (int k = 0; k < 23; ++k) EXPECT_TRUE(slots[static_cast<size_t>(k)]) << "slot " << k;
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(rules[static_cast<size_t>(k)]) << "rule flag " << k;
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(bases[static_cast<size_t>(k)]) << "base group " << k;
}

} // namespace
} // namespace mireholt
