#pragma once
#include <memory>
#include <string>

#include "editor/ItemCategory.h"
#include "engine/render/Sprite.h"

namespace mireholt {

// The text key of an item: its category's name, EditorNames::KeySeparator, its name. Copied by
// value; tag groups list their items as keys.
struct ItemKey {
    std::shared_ptr<engine::Sprite> Asset;  // the item's sprite asset, when known
    ItemCategory Category = ItemCategory::Front;
    std::string Name;

    std::string ToKey() const { return Make(Category, Name); }
    // "Front|Stone"; a category outside 0 to 4 is written as its number ("7|Stone").
    static std::string Make(ItemCategory category, const std::string& name);
    // Takes the asset's name when the asset is live; otherwise keeps the name.
    void RefreshName();
};

} // namespace mireholt
