#include "editor/PlacementUtility.h"

#include "editor/GridPiece.h"
#include "engine/render/SpriteRenderer.h"

namespace mireholt {

ItemDefinition* PlacementUtility::CloneItemDefinition(const ItemDefinition* source,
                                                      const ItemDefinition::SpritePtr& spriteOverride) {
    if (!source) return nullptr;
    auto* clone = engine::ScriptableObject::CreateInstance<ItemDefinition>();
    clone->MarkPieceCopy();
    clone->SetSprite(ItemDefinition::IsLive(spriteOverride) ? spriteOverride : source->sprite());
    clone->SetCategory(source->category());
    clone->SetSortingOrder(source->sortingOrder());
    clone->SetName(source->name());
    clone->SetMainPng(source->mainPng());
    clone->SetVariantPng(source->variantPng());
    return clone;
}

ItemDefinition* PlacementUtility::SharedItemDefinition(const ItemDefinition* source,
                                                       const ItemDefinition::SpritePtr& spriteOverride) {
    if (!source) return nullptr;
    return source->SharedWithSprite(ItemDefinition::IsLive(spriteOverride) ? spriteOverride : source->sprite());
}

// The renderer and layer come before the GridPiece: the piece registers (and refreshes the
// piece below it) while it is being added, and must already look like itself then. No collider:
// the board index answers the tools' point queries, and a full board of colliders would cost
// megabytes.
engine::GameObject* PlacementUtility::SpawnPlacedObject(engine::Transform* parent, engine::Vector3 position,
                                                        ItemDefinition* definition, PieceOwner* owner) {
    if (!definition) throw engine::MissingReferenceException("SpawnPlacedObject needs an item definition");
    engine::GameObject* go = engine::GameObject::New(definition->name());
    go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(position);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(definition->sprite());
    renderer->SetSortingOrder(definition->sortingOrder());
    go->SetLayer(LayerForCategory(definition->category()));
    if (definition->category() == ItemCategory::Overlay) renderer->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    auto* piece = go->AddComponent<GridPiece>();
    piece->SetDefinition(definition);
    piece->Init(definition, owner);
    return go;
}

} // namespace mireholt
