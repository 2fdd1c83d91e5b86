#include "saves/SavedSprites.h"

#include <string>

#include "editor/EditorNames.h"
#include "editor/ItemCategory.h"

namespace mireholt {

bool SavedSprites::IsCustomId(std::string_view spriteId) { return spriteId.starts_with(EditorNames::CustomImagePrefix); }

AssetCache::SpritePtr SavedSprites::CatalogueSprite(const PlacedObjectData& record) {
    if (record.SpriteId.empty()) return nullptr;
    const std::string categoryKey = std::string(EditorNames::CategorySpritePrefix) +
                                    ItemCategories::Name(static_cast<ItemCategory>(record.Category)) +
                                    std::string(EditorNames::CategorySpriteSeparator) + record.SpriteId;
    if (auto s = AssetCache::Load(categoryKey)) return s;
    if (auto s = AssetCache::Load(std::string(SecondKeyPrefix) + record.SpriteId)) return s;
    return AssetCache::Load(std::string(ThirdKeyPrefix) + record.SpriteId);
}

const CustomImageEntry* SavedSprites::FindCustomImage(const SaveData* document, std::string_view id) {
    if (!document || !document->CustomImages) return nullptr;
    for (const auto& e : *document->CustomImages)
        if (e && e->Name == id) return e.get();
    return nullptr;
}

} // namespace mireholt
