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
#include "scenes/EditorSceneParts.h"
#include "shell/AssetCache.h"

namespace mireholt {

// The place tool's surroundings as the editor scene builds them (its tool and interface areas):
// the tool on the object of the fixed name (the pieces' parent), the undo manager, the head-up
// display, the other tools, the labels, a world save controller with an empty layout; and, in
// place of the scene's camera, a plain main camera on (0.5, 0.5) at size 10, so that a cell is
// 36 pixels and cell (0, 0) sits at screen (622, 342).
class PlacementFixture : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();

        auto* cam = engine::GameObject::New("MainCamera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition({0.5f, 0.5f, -10});
        camera_ = cam->AddComponent<engine::Camera>();
        camera_->SetOrthographicSize(10);

        // The tools, the interface and the place tool as the scene builds them.
        const EditorToolRefs tools = BuildEditorTools();
        const EditorInterfaceRefs ui = BuildEditorInterface(tools);
        hud_ = tools.hud;
        clipboard_ = tools.clipboard;
        shapes_ = tools.shapes;
        selection_ = tools.selection;
        undo_ = tools.undo;
        controllerObject_ = tools.placementObject;
        saves_ = tools.saves;
        saves_->SetData(std::make_shared<SaveData>());
        saves_->SetReady(true);
        bar_ = ui.bar;
        coordinate_ = ui.coordinateLabel;
        itemText_ = ui.itemLabel;
        eraseButton_ = ui.eraseButton;
        tool_ = BuildEditorPlaceTool(tools, ui, nullptr);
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
