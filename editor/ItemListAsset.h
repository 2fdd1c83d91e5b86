#pragma once
#include <string_view>
#include <vector>

#include "editor/ItemListEntry.h"
#include "engine/core/ScriptableObject.h"

namespace mireholt {

// The item catalogue: every item of every category, spread over the category lists when loaded.
// A content data file of type AssetTypeName: {"Entries": [{"DisplayName", "AssetKey", "Address",
// "Category", "SortingOrder"}, ...]}; members left out keep their defaults.
class ItemListAsset : public engine::ScriptableObject {
public:
    static constexpr std::string_view AssetTypeName = "ItemListAsset";

    std::vector<ItemListEntry> Entries;

    // A new asset from a data file's text; throws engine::JsonException when it is no JSON object.
    static ItemListAsset* ReadAsset(std::string_view text);
};

} // namespace mireholt
