#pragma once
#include <cstdint>
#include <string>

#include "editor/ItemCategory.h"

namespace mireholt {

// One line of the item catalogue asset, as stored.
struct ItemListEntry {
    std::string DisplayName;
    std::string AssetKey;  // built-in resource path of the item's sprite
    std::string Address;   // address in the addressable store; empty: built-in resources only
    ItemCategory Category = ItemCategory::Front;
    int32_t SortingOrder = 0;
};

} // namespace mireholt
