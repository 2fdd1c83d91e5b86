/*
 * Turns a catalogue line into an item definition when one is first needed. GetDefinition returns
 * the held definition, gives up if an attempt was already made, or loads the sprite and passes it
 * to MakeDefinition. Setting a live definition skips the loading and copies its name, category and
 * order over the entry's own.
 */
#include "editor/PaletteEntry.h"

#include "engine/core/Debug.h"
#include "shell/AssetCache.h"

namespace mireholt {

PaletteEntry::PaletteEntry(std::string displayName, ItemDefinition* definition) : DisplayName(std::move(displayName)) {
    definition_ = definition;
    ResolveTried = definition != nullptr;
    if (definition) {
        baseSprite_ = definition->sprite();
        DisplayName = definition->name();
        Category = definition->category();
        SortingOrder = definition->sortingOrder();
    }
}

PaletteEntry::PaletteEntry(const ItemListEntry& e)
    : DisplayName(e.DisplayName), AssetKey(e.AssetKey), Address(e.Address), Category(e.Category),
      SortingOrder(e.SortingOrder) {}

void PaletteEntry::SetDefinition(ItemDefinition* definition) {
    definition_ = definition;
    // Setting null clears the flag, so the next GetDefinition tries the asset key again;
    // baseSprite_ keeps its earlier value.
    ResolveTried = definition != nullptr;
    if (definition) {
        baseSprite_ = definition->sprite();
        DisplayName = definition->name();
        Category = definition->category();
        SortingOrder = definition->sortingOrder();
    }
}

ItemDefinition* PaletteEntry::MakeDefinition(const ItemDefinition::SpritePtr& sprite) {
    auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    // The sprite must be live, as its name may be read here; both callers check that first.
    d->SetName(DisplayName.empty() ? sprite->name() : DisplayName);
    d->SetSprite(sprite);
    baseSprite_ = sprite;
    d->SetCategory(Category);
    d->SetSortingOrder(SortingOrder);
    definition_ = d;
    return d;
}

ItemDefinition* PaletteEntry::GetDefinition() {
    if (definition_) return definition_.get();
    if (ResolveTried) return nullptr;
    // Set before the checks that can fail, so a missing sprite is not loaded and warned about on
    // each call.
    ResolveTried = true;
    if (AssetKey.empty()) return nullptr;
    ItemDefinition::SpritePtr sprite = AssetCache::Load(Address, AssetKey);
    if (ItemDefinition::IsLive(sprite)) return MakeDefinition(sprite);
    engine::Debug::LogWarning(std::string(MissingSpriteWarningPrefix) + AssetKey +
                              std::string(MissingSpriteWarningSuffix));
    return nullptr;
}

void PaletteEntry::AssignSprite(const ItemDefinition::SpritePtr& sprite) {
    ResolveTried = true;
    if (ItemDefinition::IsLive(sprite)) MakeDefinition(sprite);
}

ItemCategory PaletteEntry::ResolvedCategory() const {
    if (const ItemDefinition* d = definition_.get()) return d->category();
    return Category;
}

bool PaletteEntry::UsesSprite(const ItemDefinition::SpritePtr& sprite) const {
    // Compares the definition's present sprite, not BaseSprite, so a chosen variant matches
    // instead of the original.
    const ItemDefinition* d = definition_.get();
    return ItemDefinition::IsLive(sprite) && d && d->sprite() == sprite;
}

} // namespace mireholt
