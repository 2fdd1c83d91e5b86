/*
 * Answers which items a category holds and which ids carry flags or an order position. All lookups
 * read one set of tables, built from CatalogueNames on the first call and constant afterwards, so
 * references to the category list stay valid. Item lists are not copied: GetItems returns a
 * reference into the database passed in, which must outlive its use.
 */
#include "preview/CategoryRegistry.h"

#include <string>
#include <unordered_map>

namespace mireholt {
namespace {

struct Tables {
    std::vector<CategoryInfo> categories;
    std::unordered_map<std::string, int> flagTable;
    std::unordered_map<std::string, int> orderTable;

    Tables() {
        for (int k = 0; k < CatalogueNames::CategoryCount; ++k)
            categories.push_back({k, CatalogueNames::RegistryKeys[static_cast<size_t>(k)],
                                  [k](const CatalogDatabase& db) -> const CatalogDatabase::ItemList& {
                                      return db.lists[static_cast<size_t>(k)];
                                  }});
        // Values are sums of bits: 3 is 1 + 2, and 24 below is 8 + 16. As emplace keeps an
        // existing entry, an id listed in two groups would keep the flags of the first.
        flagTable.emplace(CatalogueNames::GroupAId, 3);
        for (std::string_view id : CatalogueNames::GroupBIds) flagTable.emplace(id, 1);
        for (std::string_view id : CatalogueNames::GroupCIds) flagTable.emplace(id, 4);
        for (std::string_view id : CatalogueNames::GroupDIds) flagTable.emplace(id, 24);
        int order = 0;
        // Counting starts at 1 because 0 means no position, so rope_mitts gets 1 and claw_grips 4.
        for (std::string_view id : CatalogueNames::GroupCIds) orderTable.emplace(id, ++order);
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

int Lookup(const std::unordered_map<std::string, int>& table, std::string_view id) {
    if (id.empty()) return 0;
    auto it = table.find(std::string(id));
    return it == table.end() ? 0 : it->second;
}

} // namespace

const std::vector<CategoryInfo>& CategoryRegistry::Categories() { return T().categories; }

const CatalogDatabase::ItemList& CategoryRegistry::GetItems(const CatalogDatabase& database, int categoryId) {
    static const CatalogDatabase::ItemList none;
    for (const CategoryInfo& c : Categories())
        if (c.id == categoryId) return c.accessor(database);
    return none;
}

int CategoryRegistry::GetFlags(const CatalogItem* item) { return item ? Lookup(T().flagTable, item->id) : 0; }

// A partial match fails: flags 1 against mask 3 leave 1, which is not 3.
bool CategoryRegistry::HasFlags(const CatalogItem* item, int mask) { return (GetFlags(item) & mask) == mask; }

int CategoryRegistry::GetOrder(const CatalogItem* item) { return item ? GetOrder(item->id) : 0; }

int CategoryRegistry::GetOrder(std::string_view id) { return Lookup(T().orderTable, id); }

} // namespace mireholt
