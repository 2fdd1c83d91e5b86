#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "editor/TagGroupEntry.h"
#include "engine/core/ScriptableObject.h"

namespace mireholt {

// The palette's named item groups, as stored.
// A content data file of type AssetTypeName: {"Entries": [{"Name", "Mode", "SameAs", "Items":
// [{"Category", "Name", "Asset"}, ...]}, ...]}, where "Asset" is the key of the item's sprite (may
// be left out) and a null entry stands for an absent one.
class TagGroupAsset : public engine::ScriptableObject {
public:
    static constexpr std::string_view AssetTypeName = "TagGroupAsset";

    // Absent entries are allowed and skipped.
    std::vector<std::shared_ptr<TagGroupEntry>> Entries;

    // The first entry whose name equals `name` ignoring ASCII case; none for an empty name.
    TagGroupEntry* FindByName(std::string_view name) const;
    // Brings every key's name up to date with its asset (ItemKey::RefreshName), in list order.
    void RefreshKeyNames();

    // A new asset from a data file's text, its sprites loaded through the asset cache; throws
    // engine::JsonException when it is no JSON object.
    static TagGroupAsset* ReadAsset(std::string_view text);
};

} // namespace mireholt
