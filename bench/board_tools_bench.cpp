// The clipboard, shape and layer tools on a full board (release builds only give meaningful figures).
//   CopyFullRectangle: a copy of the whole paste area, 80 × 57 cells on five layers (22,800
//     pieces): collecting the records and building the preview. Goal at most 60 ms.
//   PastePreviewFrame: one frame of the clipboard with those 22,800 preview pieces following a
//     moving pointer (snap, tint). Goal at most 8 ms.
//   PasteIntoEmptyArea: the click frame's paste of the 22,800 pieces into an empty board. Goal at
//     most 60 ms. PasteOverFullArea: the same paste over a full board (every piece replaced),
//     with the end-of-frame pass, and UndoPasteOverFullArea its undo; reported beside the board
//     clear of editor_bench.
//   ShapeGeometry/n: the cells of shape n on 80 × 57. Goal at most 4 ms each.
//   ShapeApplyFilledOverFullLayer: Apply of a filled 80 × 57 rectangle over a full layer, with the
//     end-of-frame pass. Goal at most 40 ms.
//   LayerToggle: hiding or showing one layer with a full board. Goal at most 10 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/EditorBenchSupport.h"
#include "editor/AreaShapeTool.h"
#include "editor/BoardGeometry.h"
#include "editor/ClipboardTool.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/GridPieceBatch.h"
#include "editor/LayerVisibilityPanel.h"
#include "editor/PlacementController.h"
#include "editor/ShapeGeometry.h"
#include "editor/UndoManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"
#include "saves/WorldSaveController.h"
#include "shell/AssetCache.h"

namespace {

using namespace mireholt;
using bench::ContentDir;
using bench::Item;

constexpr int kPasteMinY = -26;

std::vector<ItemDefinition*> OneItemPerLayer() {
    return {Item("Dirt", ItemCategory::Front), Item("Stone Wall", ItemCategory::Back), Item("Rope", ItemCategory::Middle),
            Item("Lantern", ItemCategory::Detail), Item("Mark", ItemCategory::Overlay)};
}

// The place tool, undo, a world save controller with a loaded layout, the clipboard and shape
// tools wired as the scene wires them, and a main camera over the board.
struct ToolsScene {
    PlacementController* tool = nullptr;
    UndoManager* undo = nullptr;
    ClipboardTool* clipboard = nullptr;
    AreaShapeTool* shapes = nullptr;
    std::vector<ItemDefinition*> items;

    ToolsScene() {
        engine::World::Get().Reset();
        GridPiece::Reset();
        engine::Time::Reset();
        AssetCache::Reset();
        engine::Resources::Reset();
        engine::Resources::LoadIndex(ContentDir());
        engine::InputSystem::Reset();
        engine::Screen::SetSize(1280, 720);
        auto* cam = engine::GameObject::New("MainCamera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->transform()->SetPosition({0.5f, 0.5f, -10});
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(30);
        engine::GameObject* root = engine::GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
        auto* owner = engine::GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName))
                          ->AddComponent<WorldSaveController>();
        owner->SetObjectsRoot(root);
        owner->SetData(std::make_shared<SaveData>());
        owner->SetReady(true);
        tool = root->AddComponent<PlacementController>();
        tool->Owner = owner;
        tool->FrontMask = tool->MiddleMask = 1 << 8 | 1 << 9;
        tool->BackMask = 1 << 10;
        tool->DetailMask = 1 << 11;
        tool->OverlayMask = 1 << 12;
        undo = engine::GameObject::New("Undo")->AddComponent<UndoManager>();
        undo->Placement = tool;
        clipboard = engine::GameObject::New("Clipboard")->AddComponent<ClipboardTool>();
        clipboard->Placement = tool;
        clipboard->Undo = undo;
        for (auto& t : clipboard->LayerToggles) {
            t = engine::GameObject::New("Toggle")->AddComponent<engine::Toggle>();
            t->SetIsOnWithoutNotify(true);
        }
        engine::GameObject* preview = engine::GameObject::New("PreviewRoot");
        preview->transform()->SetParent(clipboard->transform(), false);
        clipboard->PreviewRoot = preview;
        clipboard->BoxSprite = AssetCache::Load(EditorNames::BoxSpriteKey);
        shapes = engine::GameObject::New("ShapeTool")->AddComponent<AreaShapeTool>();
        shapes->Placement = tool;
        shapes->Undo = undo;
        items = OneItemPerLayer();
    }
    ~ToolsScene() {
        GridPiece::Reset();
        engine::World::Get().Reset();
        engine::InputSystem::Reset();
    }
    // Every cell of the paste area on the item's layer.
    void FillArea(ItemDefinition* item) {
        GridPieceBatch batch;
        for (int x = BoardGeometry::MinX; x <= BoardGeometry::MaxX; ++x)
            for (int y = kPasteMinY; y <= BoardGeometry::MaxY; ++y)
                tool->PlaceAt(item, {static_cast<float>(x), static_cast<float>(y), 0.0f});
    }
    void FillAll() {
        for (ItemDefinition* item : items) FillArea(item);
    }
    void ClearBoard() {
        GridPieceBatch batch;
        for (engine::Transform* child : tool->transform()->children()) engine::Object::Destroy(child->gameObject());
        EndOfFrame();
    }
    static void EndOfFrame() { engine::World::Get().DestroyPass(); }
    void CopyAll() {
        clipboard->BeginCopy({static_cast<float>(BoardGeometry::MinX), static_cast<float>(kPasteMinY)},
                             {static_cast<float>(BoardGeometry::MaxX), static_cast<float>(BoardGeometry::MaxY)});
    }
    // Paste mode again over the held clipboard, its root where the copy came from.
    void ReenterPaste() {
        clipboard->Active = true;
        clipboard->KeepSource = true;
        clipboard->Mode = ClipboardMode::Paste;
        clipboard->BuildPreview();
        clipboard->PreviewRoot->transform()->SetPosition({0.5f, 2.0f, 0.0f});
    }
};

void BM_CopyFullRectangle(benchmark::State& state) {
    ToolsScene scene;
    scene.FillAll();
    for (auto _ : state) {
        scene.CopyAll();
        state.PauseTiming();
        scene.clipboard->Close();
        ToolsScene::EndOfFrame();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(scene.clipboard->Clipboard.Records.size());
}
BENCHMARK(BM_CopyFullRectangle)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PastePreviewFrame(benchmark::State& state) {
    ToolsScene scene;
    scene.FillAll();
    scene.CopyAll();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::InputSystem::QueueEvent(engine::InputEvent::MouseMove({600.0f + static_cast<float>(i++ % 8) * 10.0f, 360.0f}));
        engine::InputSystem::Update();
        state.ResumeTiming();
        scene.clipboard->Update();
    }
    state.counters["preview"] = static_cast<double>(scene.clipboard->PreviewCount());
}
BENCHMARK(BM_PastePreviewFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PasteIntoEmptyArea(benchmark::State& state) {
    ToolsScene scene;
    scene.FillAll();
    scene.CopyAll();
    scene.clipboard->Close();
    scene.ClearBoard();
    for (auto _ : state) {
        state.PauseTiming();
        scene.ReenterPaste();
        state.ResumeTiming();
        scene.clipboard->PasteClipboard();
        state.PauseTiming();
        ToolsScene::EndOfFrame();
        scene.undo->Undo();
        ToolsScene::EndOfFrame();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(scene.clipboard->Clipboard.Records.size());
}
BENCHMARK(BM_PasteIntoEmptyArea)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PasteOverFullArea(benchmark::State& state) {
    ToolsScene scene;
    scene.FillAll();
    scene.CopyAll();
    scene.clipboard->Close();
    for (auto _ : state) {
        state.PauseTiming();
        scene.ReenterPaste();
        state.ResumeTiming();
        scene.clipboard->PasteClipboard();
        ToolsScene::EndOfFrame();
        state.PauseTiming();
        scene.undo->Undo();
        ToolsScene::EndOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteOverFullArea)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoPasteOverFullArea(benchmark::State& state) {
    ToolsScene scene;
    scene.FillAll();
    scene.CopyAll();
    scene.clipboard->Close();
    for (auto _ : state) {
        state.PauseTiming();
        scene.ReenterPaste();
        scene.clipboard->PasteClipboard();
        ToolsScene::EndOfFrame();
        state.ResumeTiming();
        scene.undo->Undo();
        ToolsScene::EndOfFrame();
    }
}
BENCHMARK(BM_UndoPasteOverFullArea)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShapeGeometry(benchmark::State& state) {
    const ShapeGeometry g({-39, -26}, {40, 30});
    const int shape = static_cast<int>(state.range(0));
    size_t cells = 0;
    for (auto _ : state) {
        const ShapeGeometry::Cells c = g.Shape(shape, false);
        cells = c.size();
        benchmark::DoNotOptimize(c.data());
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_ShapeGeometry)->DenseRange(1, 16)->Unit(benchmark::kMillisecond);

void BM_ShapeApplyFilledOverFullLayer(benchmark::State& state) {
    ToolsScene scene;
    scene.FillArea(scene.items[0]);
    scene.tool->SetSelectedItem(scene.items[0]);
    for (auto _ : state) {
        state.PauseTiming();
        scene.shapes->SetArea({static_cast<float>(BoardGeometry::MinX), static_cast<float>(kPasteMinY)},
                              {static_cast<float>(BoardGeometry::MaxX), static_cast<float>(BoardGeometry::MaxY)});
        scene.shapes->BuildShape("2:false");
        state.ResumeTiming();
        scene.shapes->Apply();
        ToolsScene::EndOfFrame();
        state.PauseTiming();
        scene.undo->Undo();
        ToolsScene::EndOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShapeApplyFilledOverFullLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LayerToggle(benchmark::State& state) {
    ToolsScene scene;
    scene.FillAll();
    auto* panel = engine::GameObject::New("Layers")->AddComponent<LayerVisibilityPanel>();
    auto* toggle = engine::GameObject::New("Back")->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    panel->BackToggle = toggle;
    panel->RegisterToggle(toggle);
    for (auto _ : state) toggle->SetIsOn(!toggle->isOn());
}
BENCHMARK(BM_LayerToggle)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
