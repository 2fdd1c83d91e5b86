/*
 * Turns the JSON text of the palette's groups into live entries and finds them by name. The text
 * is read into plain record types first, then copied field by field into shared entries, with
 * sprite keys exchanged for loaded assets on the way. List positions are kept, empty ones
 * included, so code that walks Entries has to test each pointer before using it.
 */
#include "editor/TagGroupAsset.h"

#include "engine/io/JsonUtility.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

struct ItemKeyRecord {
    int32_t Category = 0;
    std::string Name;
    std::string Asset;
    MIREHOLT_JSON_FIELDS(ItemKeyRecord, Category, Name, Asset)
};

struct TagGroupRecord {
    std::string Name;
    int32_t Mode = 0;
    std::string SameAs;
    std::vector<ItemKeyRecord> Items;
    MIREHOLT_JSON_FIELDS(TagGroupRecord, Name, Mode, SameAs, Items)
};

struct TagGroupFile {
    std::vector<std::shared_ptr<TagGroupRecord>> Entries;
    MIREHOLT_JSON_FIELDS(TagGroupFile, Entries)
};

// Folds only A to Z, so "Wall" matches "wALL" while bytes outside ASCII must be identical. The
// length test comes first because the loop indexes both texts by the size of a.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

TagGroupEntry* TagGroupAsset::FindByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& e : Entries)
        if (e && EqualsIgnoringCase(e->Name, name)) return e.get();
    return nullptr;
}

TagGroupAsset* TagGroupAsset::ReadAsset(std::string_view text) {
    // Null entries stay absent: the tree tells them apart before the records are read.
    const nlohmann::json root = engine::JsonUtility::ParseObject(text);
    auto file = engine::JsonUtility::FromJson<TagGroupFile>(text);
    auto* asset = engine::ScriptableObject::CreateInstance<TagGroupAsset>();
    const auto entries = root.find("Entries");
    for (size_t i = 0; i < file.Entries.size(); ++i) {
        // The parsed tree is asked about position i only after its own array is known to reach
        // that far. For [A, null, B] the middle entry becomes a null pointer and B stays at index
        // 2.
        const bool absent = entries != root.end() && entries->is_array() && i < entries->size() && (*entries)[i].is_null();
        if (absent || !file.Entries[i]) {
            asset->Entries.push_back(nullptr);
            continue;
        }
        const TagGroupRecord& r = *file.Entries[i];
        auto entry = std::make_shared<TagGroupEntry>();
        entry->Name = r.Name;
        entry->Mode = r.Mode;
        entry->SameAs = r.SameAs;
        // An item without a sprite key gets a null asset and the cache is not asked.
        for (const ItemKeyRecord& k : r.Items)
            entry->Items.push_back(
                ItemKey{k.Asset.empty() ? nullptr : AssetCache::Load(k.Asset), static_cast<ItemCategory>(k.Category), k.Name});
        asset->Entries.push_back(std::move(entry));
    }
    return asset;
}

void TagGroupAsset::RefreshKeyNames() {
    for (const auto& e : Entries) {
        if (!e) continue;
        // Taken by reference, so the refreshed name lands in the stored entry and not in a copy.
        for (ItemKey& key : e->Items) key.RefreshName();
    }
}

} // namespace mireholt
