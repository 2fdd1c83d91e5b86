#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "editor/AreaSelectionTool.h"
#include "editor/AreaShapeTool.h"
#include "editor/ClipboardTool.h"
#include "editor/CustomSpriteCache.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementController.h"
#include "ToolsFixture.h"
#include "editor/UndoManager.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScriptableObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_Text.h"
#include "saves/WorldSaveController.h"
#include "shell/AssetCache.h"

namespace mireholt {

// The place tool's surroundings as the editor scene has them: the tool on the object of the fixed
// name (the pieces' parent), the undo manager, the head-up display, the other tools, the labels,
// a world save controller with an empty layout, and a main camera on (0.5, 0.5) at size 10, so
// that a cell is 36 pixels and cell (0, 0) sits at screen (622, 342).
class PlacementFixture : public ToolsFixture {
protected:
    // Blocked layers per category: its own layer, Front and Middle each other's, and the ground.
    static constexpr int kGround = 13;
    static constexpr int Bit(int layer) { return 1 << layer; }

    void SetUp() override {
        ToolsFixture::SetUp();
        GridPiece::Reset();
        CustomSpriteCache::Clear();

        auto* cam = engine::GameObject::New("MainCamera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition({0.5f, 0.5f, -10});
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->SetOrthographicSize(10);

        hud_ = engine::GameObject::New("Hud")->AddComponent<EditorHud>();
        clipboard_ = engine::GameObject::New("Clipboard")->AddComponent<ClipboardTool>();
        shapes_ = engine::GameObject::New("Shapes")->AddComponent<AreaShapeTool>();
        selection_ = engine::GameObject::New("Selection")->AddComponent<AreaSelectionTool>();

        auto* canvas = engine::GameObject::NewWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        bar_ = NewRect("InfoBar", canvas->transform());
        auto* coordinatePanel = NewRect("CoordinatePanel", bar_);
        coordinate_ = NewRect("CoordinateLabel", coordinatePanel)->gameObject()->AddComponent<engine::TMP_Text>();
        auto* itemPanel = NewRect("ItemLabelPanel", bar_);
        itemText_ = NewRect("ItemLabelText", itemPanel)->gameObject()->AddComponent<engine::TMP_Text>();
        eraseButton_ = NewRect("EraseButton", bar_)->gameObject()->AddComponent<engine::Button>();

        controllerObject_ = engine::GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
        undo_ = engine::GameObject::New("UndoManager")->AddComponent<UndoManager>();
        saves_ = engine::GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName))
                     ->AddComponent<WorldSaveController>();
        saves_->SetObjectsRoot(controllerObject_);
        saves_->SetData(std::make_shared<SaveData>());
        saves_->SetReady(true);

        tool_ = controllerObject_->AddComponent<PlacementController>();
        tool_->FrontMask = Bit(8) | Bit(9) | Bit(kGround);
        tool_->MiddleMask = Bit(8) | Bit(9) | Bit(kGround);
        tool_->BackMask = Bit(10) | Bit(kGround);
        tool_->DetailMask = Bit(11) | Bit(kGround);
        tool_->OverlayMask = Bit(12) | Bit(kGround);
        tool_->CoordinateLabel = coordinate_;
        tool_->EraseButton = eraseButton_;
        tool_->Hud = hud_;
        tool_->Clipboard = clipboard_;
        tool_->ShapeTool = shapes_;
        tool_->Undo = undo_;
    }
    void TearDown() override {
        GridPiece::Reset();
        CustomSpriteCache::Clear();
        ToolsFixture::TearDown();
    }

    static engine::Transform* NewRect(const char* name, engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
        go->transform()->SetParent(parent, false);
        return go->transform();
    }

    // A catalogue item; its sprite comes from the content when the content has one.
    static ItemDefinition* Item(const std::string& name, ItemCategory category, int sortingOrder = 7) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName(name);
        d->SetCategory(category);
        d->SetSortingOrder(sortingOrder);
        d->SetSprite(AssetCache::Load(std::string(EditorNames::CategorySpritePrefix) + ItemCategories::Name(category) +
                                      std::string(EditorNames::CategorySpriteSeparator) + name));
        return d;
    }

    // Screen pixel of a cell's centre.
    static engine::Vector2 ScreenOf(int x, int y) {
        return {640.0f + (static_cast<float>(x) - 0.5f) * 36.0f, 360.0f + (static_cast<float>(y) - 0.5f) * 36.0f};
    }
    static engine::InputEvent MoveToCell(int x, int y) {
        const engine::Vector2 p = ScreenOf(x, y);
        return MoveTo(p.x, p.y);
    }

    // What stands on the board: (item name, x, y, layer) of every live piece, sorted.
    using Standing = std::vector<std::tuple<std::string, int, int, int>>;
    static Standing Board() {
        Standing out;
        GridPiece::Board().ForEachCell([&](engine::Vector2Int cell, BoardIndex::CellView list) {
            for (GridPiece* p : list)
                if (GridPiece::IsLivePiece(p) && p->definition())
                    out.emplace_back(p->definition()->name(), cell.x, cell.y, p->gameObject()->layer());
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    static Standing Pieces(std::initializer_list<std::tuple<std::string, int, int, int>> list) {
        Standing out(list);
        std::sort(out.begin(), out.end());
        return out;
    }

    engine::Camera* camera_ = nullptr;
    EditorHud* hud_ = nullptr;
    ClipboardTool* clipboard_ = nullptr;
    AreaShapeTool* shapes_ = nullptr;
    AreaSelectionTool* selection_ = nullptr;
    engine::Transform* bar_ = nullptr;
    engine::TMP_Text* coordinate_ = nullptr;
    engine::TMP_Text* itemText_ = nullptr;
    engine::Button* eraseButton_ = nullptr;
    engine::GameObject* controllerObject_ = nullptr;
    UndoManager* undo_ = nullptr;
    WorldSaveController* saves_ = nullptr;
    PlacementController* tool_ = nullptr;
};

} // namespace mireholt
