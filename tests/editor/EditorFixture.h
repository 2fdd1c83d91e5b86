#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageConversion.h"
#include "saves/WorldSaveController.h"
#include "shell/AssetCache.h"
#include "shell/ShellFixture.h"

namespace mireholt {

// A fresh engine and content (see ShellFixture), an empty board and sprite cache, the place
// tool's object as the pieces' parent and, on request, a world save controller with a loaded
// (empty) layout.
class EditorFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        root_ = engine::GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
    }

    // A controller on the object of the fixed name, with an empty document; ready unless asked.
    WorldSaveController* MakeController(bool ready = true) {
        auto* go = engine::GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName));
        auto* c = go->AddComponent<WorldSaveController>();
        c->SetObjectsRoot(root_);
        c->SetData(std::make_shared<SaveData>());
        c->SetReady(ready);
        return c;
    }

    // A catalogue item with its main sprite from the content (none when the content has none).
    static ItemDefinition* Item(const std::string& name, ItemCategory category, int sortingOrder = 7) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName(name);
        d->SetCategory(category);
        d->SetSortingOrder(sortingOrder);
        d->SetSprite(AssetCache::Load(MainKey(name, category)));
        return d;
    }
    static std::string MainKey(const std::string& name, ItemCategory category) {
        return std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(category) +
               std::string(EditorNames::CategorySpriteSeparator) + name;
    }
    static AssetCache::SpritePtr Uncovered(const std::string& name) {
        return AssetCache::Load(std::string(EditorNames::UncoveredSpritePrefix) + name +
                                std::string(EditorNames::UncoveredSpriteSuffix));
    }

    // Places the item's shared copy, as the place tool does.
    GridPiece* Place(const ItemDefinition* item, float x, float y, WorldSaveController* owner = nullptr) {
        ItemDefinition* clone = PlacementUtility::SharedItemDefinition(item, nullptr);
        engine::GameObject* go =
            PlacementUtility::SpawnPlacedObject(root_->transform(), engine::Vector3(x, y, 0.0f), clone, owner);
        return go->GetComponent<GridPiece>();
    }
    // Destroys the piece's object; it leaves the board at the end of the frame.
    static void Destroy(GridPiece* piece) { engine::Object::Destroy(piece->gameObject()); }

    static const engine::Sprite* Shown(GridPiece* piece) { return piece->GetRenderer()->sprite().get(); }
    static std::string ShownName(GridPiece* piece) {
        const engine::Sprite* s = Shown(piece);
        return s ? s->name() : std::string("<none>");
    }
    static size_t PiecesIn(engine::Vector2Int cell) {
        return GridPiece::Board().At(cell).size();
    }

    // A PNG of a w × h picture of one colour.
    static ItemDefinition::Picture Png(int w, int h, engine::Color32 colour) {
        auto t = engine::Texture2D::Create(w, h);
        std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
        t->SetPixels32(pixels);
        return std::make_shared<const std::vector<uint8_t>>(engine::ImageConversion::EncodeToPNG(*t));
    }

    engine::GameObject* root_ = nullptr;
};

} // namespace mireholt
