#include "editor/ItemDefinition.h"

namespace mireholt {

ItemDefinition::SpritePtr ItemDefinition::liveSprite() const { return IsLive(sprite_) ? sprite_ : nullptr; }

} // namespace mireholt
