/*
 * Builds an item's text key and refreshes its stored name from the sprite asset, which must be
 * live to be read.
 */
#include "editor/ItemKey.h"

#include "editor/EditorNames.h"
#include "editor/ItemDefinition.h"

namespace mireholt {

std::string ItemKey::Make(ItemCategory category, const std::string& name) {
    std::string key = ItemCategories::Name(category);
    key += EditorNames::KeySeparator;
    key += name;
    return key;
}

void ItemKey::RefreshName() {
    if (ItemDefinition::IsLive(Asset)) Name = Asset->name();
}

} // namespace mireholt
