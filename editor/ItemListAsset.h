#pragma once
#include <vector>

#include "editor/ItemListEntry.h"
#include "engine/core/ScriptableObject.h"

namespace mireholt {

// The item catalogue: every item of every category, spread over the category lists when loaded.
class ItemListAsset : public engine::ScriptableObject {
public:
    std::vector<ItemListEntry> Entries;
};

} // namespace mireholt
