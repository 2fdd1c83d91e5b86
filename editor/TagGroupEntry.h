#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/ItemKey.h"

namespace mireholt {

// One named group of items of the palette's tag bar.
struct TagGroupEntry {
    std::string Name;
    int32_t Mode = 0;    // how the palette combines the group
    std::string SameAs;  // when set: this group is the negation of the named one, Items unused
    std::vector<ItemKey> Items;
};

} // namespace mireholt
