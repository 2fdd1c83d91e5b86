#pragma once
#include <memory>
#include <string>

#include "editor/ItemCategory.h"
#include "engine/render/Sprite.h"

namespace mireholt {

struct SaveData;
struct CustomImageEntry;

// The one way from a saved sprite id back to a sprite: a custom image's id goes to the layout's
// custom images; any other id (without its uncovered suffix) is tried under its category's
// folder, then as an uncovered sprite, then as a variant sprite. Main thread only.
class SpriteIdResolver {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    // The folder key of a category's sprites: Front's for Front and every value outside 0 to 4.
    static std::string CategoryFolderKey(ItemCategory category);
    // None when nothing matches.
    static SpritePtr Resolve(const std::string& name, const std::string& spriteId, ItemCategory category,
                             const SaveData* layout);
    // The layout's custom image for a piece of that name and sprite id; none without one.
    static const CustomImageEntry* FindCustomImage(const std::string& name, const std::string& spriteId,
                                                   const SaveData* layout);
    static SpritePtr ResolveCustomSprite(const std::string& name, const std::string& spriteId, const SaveData* layout);
};

} // namespace mireholt
