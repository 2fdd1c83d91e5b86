/*
 * Copies the catalogue's rows into one list per tab by category, with each fill going through
 * TryGetCatalogue so that the asset is loaded on demand.
 */
#include "editor_ui/ItemListPanel.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace mireholt {

void ItemListPanel::FillAll() {
    FillTab0();
    FillTab1();
    FillTab2();
    FillTab3();
    FillTab4();
}

bool ItemListPanel::TryGetCatalogue(ItemListAsset*& catalogue) {
    if (!Catalogue) Catalogue = engine::Resources::LoadAsset<ItemListAsset>(ItemListAssetPath);
    catalogue = Catalogue.get();
    if (catalogue) return true;
    engine::Debug::LogError(std::string(ItemListMissingMessage), this);
    return false;
}

void ItemListPanel::FillCategory(CategoryItemList* list, ItemCategory category) {
    if (!list) return;
    ItemListAsset* catalogue = nullptr;
    if (!TryGetCatalogue(catalogue)) return;
    // Emptied only once the catalogue is at hand, and before adding, so that filling twice does
    // not double the rows.
    list->Clear();
    for (const ItemListEntry& row : catalogue->Entries)
        if (row.Category == category && !row.AssetKey.empty()) list->Add(row);
}

void ItemListPanel::ClearAll() {
    // Walks pointers to the members; the inner test skips tabs whose list is not set.
    for (auto* list : {&TabList0, &TabList1, &TabList2, &TabList3, &TabList4})
        if (*list) (*list)->Clear();
}

} // namespace mireholt
