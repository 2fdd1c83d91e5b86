#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/ItemCategory.h"
#include "engine/core/ScriptableObject.h"
#include "engine/render/Sprite.h"

namespace mireholt {

// One item to place: its name is the object's name (custom items' names begin with
// EditorNames::CustomImagePrefix). Made at run time with ScriptableObject::CreateInstance, never
// loaded; a new one has no sprite, category Front, sorting order 0 and no pictures. Definitions
// are shared by reference (palette, current item, hotbar); every placed piece holds its own clone.
class ItemDefinition : public engine::ScriptableObject {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    // Picture bytes are shared between a definition and its clones and never changed.
    using Picture = std::shared_ptr<const std::vector<uint8_t>>;

    // What a placed piece shows; a variant choice and a piece's covered/uncovered switch change it.
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    // The sprite when it is set and not destroyed, else none.
    SpritePtr liveSprite() const;
    ItemCategory category() const { return category_; }
    void SetCategory(ItemCategory category) { category_ = category; }
    // Sorting order of the placed sprite.
    int32_t sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
    // PNG of a custom item's main picture; none for catalogue items.
    const Picture& mainPng() const { return mainPng_; }
    void SetMainPng(Picture png) { mainPng_ = std::move(png); }
    // PNG of a custom item's variant picture, shown while a placed piece is uncovered.
    const Picture& variantPng() const { return variantPng_; }
    void SetVariantPng(Picture png) { variantPng_ = std::move(png); }

    // True for a sprite that is set and whose engine object was not destroyed.
    static bool IsLive(const SpritePtr& sprite) { return sprite && sprite->life() && sprite->life()->object; }

private:
    SpritePtr sprite_;
    ItemCategory category_ = ItemCategory::Front;
    int32_t sortingOrder_ = 0;
    Picture mainPng_;
    Picture variantPng_;
};

} // namespace mireholt
