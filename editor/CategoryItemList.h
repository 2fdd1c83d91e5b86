#pragma once
#include <vector>

#include "editor/ItemDefinition.h"
#include "editor/ItemListEntry.h"
#include "editor/PaletteEntry.h"
#include "engine/core/ScriptableObject.h"

namespace mireholt {

// The palette lines of one category, in catalogue order.
class CategoryItemList : public engine::ScriptableObject {
public:
    std::vector<PaletteEntry> Entries;

    // A line for a present definition, under its name; a missing one is a caller error (throws).
    void Add(ItemDefinition* definition);
    void Add(const ItemListEntry& entry) { Entries.emplace_back(entry); }
    void Clear() { Entries.clear(); }
};

} // namespace mireholt
