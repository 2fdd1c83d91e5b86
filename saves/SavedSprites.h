#pragma once
#include <string_view>

#include "editor/EditorNames.h"
#include "saves/SaveData.h"
#include "shell/AssetCache.h"

namespace mireholt {

// The sprite a saved record shows, as the world load and the thumbnails find it. Ids come from
// slot files: they only ever form keys of the content index, never paths.
class SavedSprites {
public:
    // Shown by a loaded record whose sprite exists under no key.
    static constexpr std::string_view PlaceholderSpriteKey = "Sprites/Editor/Placeholder";
    // The other two keys, tried after the category's: a piece saved while it showed its
    // uncovered look, or one of the item's variants, carries that sprite's name as its id.
    static constexpr std::string_view SecondKeyPrefix = EditorNames::UncoveredSpritePrefix;
    static constexpr std::string_view ThirdKeyPrefix = EditorNames::SpriteKeySecondFallbackPrefix;

    // Whether the id names one of the layout's own pictures.
    static bool IsCustomId(std::string_view spriteId);
    // The catalogue sprite of the record's id: under its category's folder, then the two other
    // prefixes; none when all three miss (and for an empty id).
    static AssetCache::SpritePtr CatalogueSprite(const PlacedObjectData& record);
    // The first present custom image of the document named id (exactly); none when there is none.
    static const CustomImageEntry* FindCustomImage(const SaveData* document, std::string_view id);
};

} // namespace mireholt
