#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "preview/CatalogDatabase.h"

namespace mireholt {

// One category of the catalogue: its id, its registry key (the name of its container in the
// catalogue view) and the database list that holds its items.
struct CategoryInfo {
    int id = 0;
    std::string_view key;
    std::function<const CatalogDatabase::ItemList&(const CatalogDatabase&)> accessor;
};

// The catalogue's 24 categories and the item ids the composer treats specially: flag bits and
// order positions, looked up by exact id. Built on first use, never changed. Main thread only.
class CategoryRegistry {
public:
    // 24 categories in id order; category k reads list k.
    static const std::vector<CategoryInfo>& Categories();
    // The items of the first category with that id; an empty list for an id no category has.
    static const CatalogDatabase::ItemList& GetItems(const CatalogDatabase& database, int categoryId);
    // The id's flag bits; 0 for no item, an empty id or an id not in the table.
    static int GetFlags(const CatalogItem* item);
    // Every bit of mask is set (so mask 0 always holds).
    static bool HasFlags(const CatalogItem* item, int mask);
    // The id's order position 1 to 4; 0 otherwise.
    static int GetOrder(const CatalogItem* item);
    static int GetOrder(std::string_view id);
};

} // namespace mireholt
