#pragma once
// What the editor benchmarks share: where the built content is, and items made from it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/EditorNames.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "engine/core/ScriptableObject.h"
#include "shell/AssetCache.h"

namespace mireholt::bench {

// The content folder the build made: MIREHOLT_CONTENT_DIR, else the one beside bench/.
inline std::string ContentDir() {
    if (const char* env = std::getenv("MIREHOLT_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "content").string();
}

// An item of the shipped content, with its category's sorting order and sprite.
inline ItemDefinition* Item(const std::string& name, ItemCategory category) {
    auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    d->SetName(name);
    d->SetCategory(category);
    d->SetSortingOrder(ItemCategories::DefaultSortingOrder(category));
    d->SetSprite(AssetCache::Load(std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(category) +
                                  std::string(EditorNames::CategorySpriteSeparator) + name));
    return d;
}

} // namespace mireholt::bench
