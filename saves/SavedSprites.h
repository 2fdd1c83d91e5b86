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

    // Whether the id names one of the layout's own pictures.
    static bool IsCustomId(std::string_view spriteId);
    // The catalogue sprite of the record's id (SpriteIdResolver: its category's folder, then its
    // uncovered look, then its variants); none when all miss (and for an empty id).
    static AssetCache::SpritePtr CatalogueSprite(const PlacedObjectData& record);
    // The first present custom image of the document named id (exactly); none when there is none.
    static const CustomImageEntry* FindCustomImage(const SaveData* document, std::string_view id);
};

} // namespace mireholt
