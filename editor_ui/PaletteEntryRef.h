#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/CategoryItemList.h"
#include "editor/PaletteEntry.h"
#include "engine/core/Object.h"

namespace mireholt {

// A catalogue line by its list and position. Reads as none once the list is gone, the position is
// past its end or the list was refilled since, so a stale reference never finds another item.
struct PaletteEntryRef {
    engine::Ref<CategoryItemList> List;
    size_t Index = 0;
    uint64_t Generation = 0;

    static PaletteEntryRef To(CategoryItemList* list, size_t index) {
        return {list, index, list ? list->Generation() : 0};
    }
    PaletteEntry* get() const {
        CategoryItemList* list = List.get();
        if (!list || list->Generation() != Generation || Index >= list->Entries.size()) return nullptr;
        return &list->Entries[Index];
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const PaletteEntryRef& o) const { return List.get() == o.List.get() && Index == o.Index; }
};

} // namespace mireholt
