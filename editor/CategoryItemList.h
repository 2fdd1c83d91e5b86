#pragma once
#include <cstdint>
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
    void Clear() {
        Entries.clear();
        ++generation_;
    }
    // Moves on with every Clear, so that a position taken before a refill is known to be stale.
    uint64_t Generation() const { return generation_; }

private:
    uint64_t generation_ = 0;
};

} // namespace mireholt
