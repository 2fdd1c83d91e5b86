#pragma once
// What the editor benchmarks share: where the built content is, and items made from it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <vector>

#include "editor/BoardGeometry.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/GridPieceBatch.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementChange.h"
#include "editor/PlacementController.h"
#include "engine/assets/Resources.h"
#include "engine/backend/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "shell/AssetCache.h"
#include "shell/SceneHandoff.h"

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

inline std::vector<ItemDefinition*> OneItemPerLayer() {
    return {Item("Dirt", ItemCategory::Front), Item("Stone Wall", ItemCategory::Back), Item("Rope", ItemCategory::Middle),
            Item("Lantern", ItemCategory::Detail), Item("Mark", ItemCategory::Overlay)};
}

// Fills every cell of the board with the item, through the place tool, in one batch.
inline std::vector<PlacementChange> FillLayer(PlacementController& tool, ItemDefinition* item) {
    std::vector<PlacementChange> changes;
    changes.reserve(80 * 60);
    GridPieceBatch batch;
    for (int x = BoardGeometry::MinX; x <= BoardGeometry::MaxX; ++x)
        for (int y = BoardGeometry::MinY; y <= BoardGeometry::MaxY; ++y) {
            engine::GameObject* go = tool.PlaceAt(item, {static_cast<float>(x), static_cast<float>(y), 0.0f});
            changes.emplace_back(go->GetComponent<GridPiece>()->definition(), go->transform()->position(), false, true);
        }
    return changes;
}

// An empty world and fresh caches over the built content.
inline void Prepare() {
    engine::World::Get().Reset();
    GridPiece::Reset();
    engine::Time::Reset();
    AssetCache::Reset();
    engine::Resources::Reset();
    engine::Resources::LoadIndex(ContentDir());
}

// The program's headless screen, as the benchmarks run it.
inline engine::PlayerOptions HeadlessOptions() {
    engine::PlayerOptions o;
    o.headless = true;
    o.backend.width = 1280;
    o.backend.height = 720;
    return o;
}

// Boots the player into the editor on the slot "bench"; its place tool once the editor has
// content, none otherwise.
inline PlacementController* BootEditor(engine::Player& player) {
    SceneHandoff::SetPendingSave("bench");  // the editor opens a slot when it starts
    player.Boot(1);
    player.Step();
    player.Step();
    engine::GameObject* placement = engine::GameObject::Find(EditorNames::PlacementControllerObjectName);
    auto* tool = placement ? placement->GetComponent<PlacementController>() : nullptr;
    return tool && tool->CurrentItem && tool->CurrentItem->sprite() ? tool : nullptr;
}

} // namespace mireholt::bench
