#include "saves/SavedSprites.h"

#include <string>

#include "editor/EditorNames.h"
#include "editor/ItemCategory.h"
#include "editor/SpriteIdResolver.h"

namespace mireholt {

// The prefix alone decides, and neither lookup below tests it, so a caller picks between them with
// this method.
bool SavedSprites::IsCustomId(std::string_view spriteId) { return spriteId.starts_with(EditorNames::CustomImagePrefix); }

AssetCache::SpritePtr SavedSprites::CatalogueSprite(const PlacedObjectData& record) {
    if (record.SpriteId.empty()) return nullptr;
    return SpriteIdResolver::Resolve(record.Name, record.SpriteId, static_cast<ItemCategory>(record.Category), nullptr);
}

// The result points into the document and is valid only while the document keeps that entry. Null
// entries are skipped.
const CustomImageEntry* SavedSprites::FindCustomImage(const SaveData* document, std::string_view id) {
    if (!document || !document->CustomImages) return nullptr;
    for (const auto& e : *document->CustomImages)
        if (e && e->Name == id) return e.get();
    return nullptr;
}

} // namespace mireholt
