#pragma once
#include <array>
#include <string_view>

#include "editor/CategoryItemList.h"
#include "editor/ItemCategory.h"
#include "editor/ItemListAsset.h"
#include "engine/core/MonoBehaviour.h"

namespace mireholt {

// Fills the five per-tab catalogue lists, in the palette's tab order (Front, Middle, Back, Detail,
// Overlay), from the content's one catalogue asset. The scene decides when; the lists must be
// filled before the palette starts. Main thread only.
class ItemListPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ItemListAssetPath = "Editor/Palette/Catalogue";
    static constexpr std::string_view ItemListMissingMessage =
        "ItemListPanel: the item catalogue (Editor/Palette/Catalogue) is missing; the palette lists stay as they are";

    // Loaded from ItemListAssetPath on first use when not set; a failed load is tried again.
    engine::Ref<ItemListAsset> Catalogue;
    engine::Ref<CategoryItemList> TabList0;  // Front
    engine::Ref<CategoryItemList> TabList1;  // Middle
    engine::Ref<CategoryItemList> TabList2;  // Back
    engine::Ref<CategoryItemList> TabList3;  // Detail
    engine::Ref<CategoryItemList> TabList4;  // Overlay

    void FillAll();
    void FillTab0() { FillCategory(TabList0.get(), ItemCategory::Front); }
    void FillTab1() { FillCategory(TabList1.get(), ItemCategory::Middle); }
    void FillTab2() { FillCategory(TabList2.get(), ItemCategory::Back); }
    void FillTab3() { FillCategory(TabList3.get(), ItemCategory::Detail); }
    void FillTab4() { FillCategory(TabList4.get(), ItemCategory::Overlay); }
    // Refills the list with the catalogue's rows of the category that have an asset key, in
    // catalogue order. Without a catalogue: logs ItemListMissingMessage, the list stays.
    void FillCategory(CategoryItemList* list, ItemCategory category);
    // Loads the catalogue when needed; false (with the message logged) without one.
    bool TryGetCatalogue(ItemListAsset*& catalogue);
    void ClearAll();

    std::string TypeName() const override { return "ItemListPanel"; }
};

} // namespace mireholt
