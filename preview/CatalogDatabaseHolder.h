#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "preview/CatalogDatabase.h"

namespace mireholt {

// Owns the preview scene's catalogue and loads it, at most once, from the sealed text table
// `tableKey` of the text-table cache; whoever needs it first calls EnsureLoaded. Main thread only.
class CatalogDatabaseHolder : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingTablePrefix = "CatalogDatabaseHolder: there is no catalogue table '";
    static constexpr std::string_view MissingTableSuffix = "'; the catalogue stays empty.";

    // None until loaded, and when the table was missing.
    std::shared_ptr<CatalogDatabase> database;
    std::string tableKey;
    bool loaded = false;

    // After the first call (table found or not) later calls do nothing.
    void EnsureLoaded();
    // A database with at least one item.
    bool HasItems() const { return database && CatalogDatabase::CountItems(database.get()) > 0; }
};

} // namespace mireholt
