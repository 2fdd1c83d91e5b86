#include "editor/ItemDefinition.h"

namespace mireholt {

ItemDefinition::SpritePtr ItemDefinition::liveSprite() const { return IsLive(sprite_) ? sprite_ : nullptr; }

const ItemDefinition::Picture& ItemDefinition::NoPicture() {
    static const Picture none;
    return none;
}

void ItemDefinition::SetMainPng(Picture png) {
    if (png == mainPng()) return;
    pictures_ = std::make_shared<const Pictures>(Pictures{std::move(png), variantPng()});
}

void ItemDefinition::SetVariantPng(Picture png) {
    if (png == variantPng()) return;
    pictures_ = std::make_shared<const Pictures>(Pictures{mainPng(), std::move(png)});
}

HeldItem::HeldItem(ItemDefinition* item) : ref_(item) {
    if (item) ++item->holds_;
}

void HeldItem::Release() {
    ItemDefinition* item = ref_.get();
    ref_ = nullptr;
    if (!item) return;
    if (--item->holds_ == 0 && item->isPieceCopy_) engine::Object::Destroy(item);
}

} // namespace mireholt
