#include "editor/ItemDefinition.h"

namespace mireholt {

ItemDefinition::SpritePtr ItemDefinition::liveSprite() const { return IsLive(sprite_) ? sprite_ : nullptr; }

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
