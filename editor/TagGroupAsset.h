#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "editor/TagGroupEntry.h"
#include "engine/core/ScriptableObject.h"

namespace mireholt {

// The palette's named item groups, as stored.
class TagGroupAsset : public engine::ScriptableObject {
public:
    // Absent entries are allowed and skipped.
    std::vector<std::shared_ptr<TagGroupEntry>> Entries;

    // The first entry whose name equals `name` ignoring ASCII case; none for an empty name.
    TagGroupEntry* FindByName(std::string_view name) const;
    // Brings every key's name up to date with its asset (ItemKey::RefreshName), in list order.
    void RefreshKeyNames();
};

} // namespace mireholt
