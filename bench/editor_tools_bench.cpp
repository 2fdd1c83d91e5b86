// The editor's tools on a full board.
//   EditorFrameFullBoard: one whole frame of the editor scene (input, every component, the
//     camera's limits, animation, the destroy pass, layout, drawing and the interface) with a full
//     board of 24,000 pieces (80 × 60 cells, five layers) in view, drawn by the software renderer
//     into a 1280 × 720 screen in memory. Goal at most 8 ms. With the argument 0 the main camera
//     draws no layer: the same frame without the board's drawing, to tell the editor's own share.
//   Undo4800 / Redo4800: undoing and redoing one step of 4,800 placed pieces (one whole layer),
//     each including the end-of-frame pass that takes the removed pieces off the board. Goal at
//     most 30 ms each.
// Release builds only give meaningful figures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/BoardGeometry.h"
#include "editor/CameraController.h"
#include "bench/EditorBenchSupport.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/GridPieceBatch.h"
#include "editor/ItemCategory.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementController.h"
#include "editor/UndoManager.h"
#include "engine/assets/Resources.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "saves/WorldSaveController.h"
#include "scenes/Scenes.h"
#include "shell/SceneHandoff.h"
#include "shell/AssetCache.h"

namespace {

using namespace mireholt;

using bench::ContentDir;
using bench::FillLayer;
using bench::Item;
using bench::OneItemPerLayer;
using bench::Prepare;

void BM_EditorFrameFullBoard(benchmark::State& state) {
    Prepare();
    const std::string data = "/tmp/h-ed2-bench-" + std::to_string(::getpid());
    engine::Application::ConfigurePaths(data, ContentDir());
    engine::SceneManager::ClearRegistry();
    RegisterScenes();
    {
        engine::Player player(bench::HeadlessOptions());
        PlacementController* tool = bench::BootEditor(player);
        if (!tool) {
            state.SkipWithError("no editor scene or no content: set MIREHOLT_CONTENT_DIR");
            return;
        }
        for (ItemDefinition* item : OneItemPerLayer()) FillLayer(*tool, item);
        // All the way out: the whole board in view.
        auto* camera = engine::Camera::main()->GetComponent<CameraController>();
        for (int i = 0; i < 4; ++i) {
            player.Step();
            camera->TargetSize = camera->MaxSize;
        }
        player.Step();
        if (state.range(0) == 0) engine::Camera::main()->SetCullingMask(0);
        for (auto _ : state) player.Step();
        state.counters["pieces"] = static_cast<double>(GridPiece::Board().OccupiedCells() * 5);
        state.counters["size"] = engine::Camera::main()->orthographicSize();
        player.runtime().Shutdown();
    }
    GridPiece::Reset();
    engine::World::Get().Reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_EditorFrameFullBoard)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The place tool, the undo manager and a world save controller with a loaded layout, a full
// board on the other four layers, and one step of 4,800 Front pieces.
struct UndoScene {
    PlacementController* tool = nullptr;
    UndoManager* undo = nullptr;

    UndoScene() {
        Prepare();
        engine::GameObject* root = engine::GameObject::New(std::string(EditorNames::PlacementControllerObjectName));
        auto* owner = engine::GameObject::New(std::string(EditorNames::WorldSaveControllerObjectName))
                          ->AddComponent<WorldSaveController>();
        owner->SetObjectsRoot(root);
        owner->SetData(std::make_shared<SaveData>());
        owner->SetReady(true);
        tool = root->AddComponent<PlacementController>();
        tool->Owner = owner;
        undo = engine::GameObject::New("Undo")->AddComponent<UndoManager>();
        undo->Placement = tool;
        const std::vector<ItemDefinition*> items = OneItemPerLayer();
        for (size_t i = 1; i < items.size(); ++i) FillLayer(*tool, items[i]);
        undo->RecordBatch(FillLayer(*tool, items[0]));
    }
    ~UndoScene() {
        GridPiece::Reset();
        engine::World::Get().Reset();
    }
    static void EndOfFrame() { engine::World::Get().DestroyPass(); }
};

void BM_Undo4800(benchmark::State& state) {
    UndoScene scene;
    if (!scene.tool->Owner) state.SkipWithError("no scene");
    for (auto _ : state) {
        scene.undo->Undo();
        UndoScene::EndOfFrame();
        state.PauseTiming();
        scene.undo->Redo();
        UndoScene::EndOfFrame();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(scene.undo->UndoSteps.back().Count());
}
BENCHMARK(BM_Undo4800)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Redo4800(benchmark::State& state) {
    UndoScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.undo->Undo();
        UndoScene::EndOfFrame();
        state.ResumeTiming();
        scene.undo->Redo();
        UndoScene::EndOfFrame();
    }
    state.counters["pieces"] = static_cast<double>(scene.undo->UndoSteps.back().Count());
}
BENCHMARK(BM_Redo4800)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
