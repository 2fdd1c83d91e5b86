/*
 * Parses the catalogue through a private struct that mirrors the file's top level, then moves the
 * entries into a new asset.
 */
#include "editor/ItemListAsset.h"

#include "engine/io/JsonUtility.h"

namespace mireholt {
namespace {

struct ItemListFile {
    std::vector<ItemListEntry> Entries;
    MIREHOLT_JSON_FIELDS(ItemListFile, Entries)
};

} // namespace

MIREHOLT_JSON_FIELDS_OF(ItemListEntry, DisplayName, AssetKey, Address, Category, SortingOrder)

ItemListAsset* ItemListAsset::ReadAsset(std::string_view text) {
    auto file = engine::JsonUtility::FromJson<ItemListFile>(text);
    // Made only after parsing succeeded, so a throw leaves no asset behind.
    auto* asset = engine::ScriptableObject::CreateInstance<ItemListAsset>();
    asset->Entries = std::move(file.Entries);
    return asset;
}

} // namespace mireholt
