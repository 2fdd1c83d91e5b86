#pragma once
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace mireholt {

class PieceOwner;

// Turns items into pieces on the board. Every road that puts an item on the board (place tool,
// undo and redo, clipboard, shapes, world load) ends in SpawnPlacedObject.
class PlacementUtility {
public:
    // A new definition with the source's name, category, sorting order and picture arrays (the
    // same arrays, not copies); its sprite is the override when live, else the source's. None
    // for a source that is missing or destroyed. The copy is a piece copy of its own (the
    // eyedropper's current item, which a variant choice changes): once held, it goes with its
    // last HeldItem.
    static ItemDefinition* CloneItemDefinition(const ItemDefinition* source, const ItemDefinition::SpritePtr& spriteOverride);
    // The same values as CloneItemDefinition, as the shared piece copy of that look (see
    // ItemDefinition::SharedCopy): what pieces and recorded changes hold. None for no source.
    static ItemDefinition* SharedItemDefinition(const ItemDefinition* source, const ItemDefinition::SpritePtr& spriteOverride);
    // 0 → 8, 1 → 10, 2 → 9, 4 → 12, any other value → 11.
    static int LayerForCategory(ItemCategory category) { return ItemCategories::Layer(category); }
    // A new active object named after the definition under `parent` (local values kept), at the
    // world position, with a sprite renderer (the definition's sprite and sorting order; Overlay
    // at half alpha), the category's layer and a GridPiece initialised with the definition and
    // owner. The definition must be present.
    static engine::GameObject* SpawnPlacedObject(engine::Transform* parent, engine::Vector3 position,
                                                 ItemDefinition* definition, PieceOwner* owner);
};

} // namespace mireholt
