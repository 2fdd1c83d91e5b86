#pragma once
#include <cstdint>
#include <string>

#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/ItemListEntry.h"
#include "engine/core/Object.h"

namespace mireholt {

// One line of the palette's catalogue: an item named and located by its sprite's key, resolved
// into a definition on first use (once: a sprite that cannot be loaded is reported once and
// never asked for again).
class PaletteEntry {
public:
    static constexpr std::string_view MissingSpriteWarningPrefix = "PaletteEntry: no sprite was found for '";
    static constexpr std::string_view MissingSpriteWarningSuffix = "'; the item cannot be placed";

    PaletteEntry() = default;
    // Counts as resolved when the definition is live; its name, category and sorting order win.
    PaletteEntry(std::string displayName, ItemDefinition* definition);
    explicit PaletteEntry(const ItemListEntry& entry);

    // The live definition, resolving it on the first call (loads the sprite through the asset
    // cache); none when the key is empty or the sprite is missing.
    ItemDefinition* GetDefinition();
    // As the first constructor, keeping the display name when the definition is not live.
    void SetDefinition(ItemDefinition* definition);
    // Builds the definition from a live sprite (named after the display name, else the
    // sprite's name); marks the entry as tried either way.
    void AssignSprite(const ItemDefinition::SpritePtr& sprite);
    // The live definition's category, else the line's.
    ItemCategory ResolvedCategory() const;
    // The definition is live (does not resolve).
    bool HasDefinition() const { return static_cast<bool>(definition_); }
    // The sprite is live and is the live definition's sprite.
    bool UsesSprite(const ItemDefinition::SpritePtr& sprite) const;

    std::string DisplayName;
    std::string AssetKey;
    std::string Address;
    ItemCategory Category = ItemCategory::Front;
    int32_t SortingOrder = 0;
    bool ResolveTried = false;

    // The definition as held, without resolving.
    ItemDefinition* definition() const { return definition_.get(); }
    // The sprite the definition was made or set with. A variant chosen later changes the
    // definition's sprite in place, never this.
    const ItemDefinition::SpritePtr& BaseSprite() const { return baseSprite_; }

private:
    ItemDefinition* MakeDefinition(const ItemDefinition::SpritePtr& sprite);

    engine::Ref<ItemDefinition> definition_;
    ItemDefinition::SpritePtr baseSprite_;
};

} // namespace mireholt
