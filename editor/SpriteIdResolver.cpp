/*
 * Finds the sprite for a name and sprite id. Ids with the custom image prefix go to
 * ResolveCustomSprite, which needs a matching entry in the layout and does not fall back to the
 * assets; other ids try three asset keys in turn. FindCustomImage and ResolveCustomSprite build
 * their key with the same helper, so the entry matched and the cache key stay in step.
 */
#include "editor/SpriteIdResolver.h"

#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "saves/SaveData.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

std::string WithoutAll(std::string text, std::string_view part) {
    // An empty part would be found at the same place again and again, with nothing erased.
    if (part.empty()) return text;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

// The key a custom picture is cached and matched under.
std::string CustomKey(const std::string& name, const std::string& spriteId) {
    if (name.starts_with(EditorNames::CustomImagePrefix)) return name;
    return WithoutAll(spriteId, EditorNames::VariantSuffix);
}

} // namespace

std::string SpriteIdResolver::CategoryFolderKey(ItemCategory category) {
    const ItemCategory folder = ItemCategories::IsNamed(category) ? category : ItemCategory::Front;
    return std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(folder);
}

const CustomImageEntry* SpriteIdResolver::FindCustomImage(const std::string& name, const std::string& spriteId,
                                                          const SaveData* layout) {
    if (!layout || !layout->CustomImages) return nullptr;
    const std::string key = CustomKey(name, spriteId);
    const std::string plain = WithoutAll(spriteId, EditorNames::VariantSuffix);
    // The first match in list order wins. The two keys can differ only when the name carries the
    // custom prefix. The pointer returned still belongs to the layout's list.
    for (const auto& entry : *layout->CustomImages)
        if (entry && (entry->Name == key || entry->Name == plain)) return entry.get();
    return nullptr;
}

SpriteIdResolver::SpritePtr SpriteIdResolver::ResolveCustomSprite(const std::string& name, const std::string& spriteId,
                                                                  const SaveData* layout) {
    const CustomImageEntry* entry = FindCustomImage(name, spriteId, layout);
    if (!entry) return nullptr;
    const std::string key = CustomKey(name, spriteId);
    const bool variant = spriteId.ends_with(EditorNames::VariantSuffix);
    if (variant) {
        // A variant without a picture of its own uses the plain one, but still goes through
        // GetVariantSprite.
        const SharedBytes& picture = entry->VariantPng && !entry->VariantPng->empty() ? entry->VariantPng : entry->Png;
        return CustomSpriteCache::GetVariantSprite(key, picture);
    }
    return CustomSpriteCache::GetSprite(key, entry->Png);
}

SpriteIdResolver::SpritePtr SpriteIdResolver::Resolve(const std::string& name, const std::string& spriteId,
                                                       ItemCategory category, const SaveData* layout) {
    if (spriteId.starts_with(EditorNames::CustomImagePrefix)) return ResolveCustomSprite(name, spriteId, layout);
    std::string id = spriteId;
    // Taken off here because the second key below adds it back, while the other two are looked up
    // without it. Only the first key depends on the category.
    if (id.ends_with(EditorNames::UncoveredSpriteSuffix)) id.resize(id.size() - EditorNames::UncoveredSpriteSuffix.size());
    const std::string keys[] = {
        CategoryFolderKey(category) + std::string(EditorNames::CategorySpriteSeparator) + id,
        // Uncovered sprites are keyed with their suffix in the content index.
        std::string(EditorNames::UncoveredSpritePrefix) + id + std::string(EditorNames::UncoveredSpriteSuffix),
        std::string(EditorNames::SpriteKeySecondFallbackPrefix) + id,
    };
    for (const std::string& key : keys)
        if (SpritePtr s = AssetCache::Load(key); s) return s;
    return nullptr;
}

} // namespace mireholt
