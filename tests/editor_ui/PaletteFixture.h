#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../engine/ui/UiFixture.h"
#include "editor/GridPiece.h"
#include "engine/assets/Resources.h"
#include "shell/AssetCache.h"
#include "editor/PlacementController.h"
#include "editor_ui/ItemPaletteButton.h"
#include "editor_ui/ItemPalettePanel.h"
#include "editor_ui/SideDrawer.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenRects.h"
#include "saves/SaveData.h"
#include "saves/WorldSaveController.h"
#include "scenes/EditorPaletteUi.h"
#include "scenes/EditorSceneParts.h"

namespace mireholt {

// A headless 1280 × 720 player with its interface over the content the build made, and an empty
// board.
class EditorUiFixture : public engine::UiFixture {
protected:
    void SetUp() override {
        engine::UiFixture::SetUp();
        GridPiece::Reset();
        AssetCache::Reset();
        engine::Resources::Reset();
        engine::Resources::LoadIndex(std::string(MIREHOLT_BINARY_DIR) + "/content");
        MakePlayer(1280, 720);
    }
    void TearDown() override {
        GridPiece::Reset();
        AssetCache::Reset();
        engine::Resources::Reset();
        engine::UiFixture::TearDown();
    }
    using engine::UiFixture::Click;
    // A press and a release over the object's centre, a frame each.
    void Click(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        std::optional<engine::Rect> r = engine::ScreenRects::Of(*go);
        ASSERT_TRUE(r.has_value()) << go->name();
        Queue(engine::InputEvent::MouseMove(r->center()));
        Queue(engine::InputEvent::MouseButtonDown(0));
        Frame();
        Queue(engine::InputEvent::MouseButtonUp(0));
        Frame();
    }
    void ClickObject(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        Click(go);
    }
};

// The editor's tools, interface and place tool as the scene builds them, with the palette and its
// drawer over the content's catalogue; no layout load runs, so the tabs build only when shown.
// Nothing has run a frame yet.
class PaletteFixture : public EditorUiFixture {
protected:
    void SetUp() override {
        EditorUiFixture::SetUp();
        tools_ = BuildEditorTools();
        ui_ = BuildEditorInterface(tools_);
        tools_.saves->SetData(std::make_shared<SaveData>());
        tools_.saves->SetReady(true);
        placement_ = BuildEditorPlaceTool(tools_, ui_, nullptr);
        BuildEditorInput();
        palette_ = EditorPaletteUi::Build({ui_.safeArea, placement_, tools_.saves, tools_.hud});
    }

    ItemPalettePanel* Palette() const { return palette_.palette; }
    SideDrawer* Drawer() const { return palette_.drawer; }

    // The live buttons under an object, in hierarchy order, active ones only.
    static std::vector<ItemPaletteButton*> Buttons(engine::GameObject* container) {
        std::vector<ItemPaletteButton*> out;
        if (!container) return out;
        for (ItemPaletteButton* b : container->GetComponentsInChildren<ItemPaletteButton>(true))
            if (b->gameObject()->activeSelf()) out.push_back(b);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<ItemPaletteButton*>& buttons) {
        std::vector<std::string> out;
        for (auto* b : buttons) out.push_back(b->gameObject()->name());
        return out;
    }
    engine::GameObject* Find(const std::string& path) const { return engine::GameObject::Find(path); }

    EditorToolRefs tools_;
    EditorInterfaceRefs ui_;
    PlacementController* placement_ = nullptr;
    EditorPaletteUi::Refs palette_;
};

} // namespace mireholt
