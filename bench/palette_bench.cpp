// The editor's item choice over a catalogue of 500 items: building every palette button (16 a
// frame) and one search keystroke.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "EditorBenchSupport.h"
#include "editor/CategoryItemList.h"
#include "editor_ui/ItemPalettePanel.h"
#include "editor_ui/SearchPanel.h"
#include "editor_ui/SideDrawer.h"
#include "engine/backend/Player.h"
#include "engine/ui/UIRuntime.h"
#include "saves/SaveData.h"
#include "saves/WorldSaveController.h"
#include "scenes/EditorPaletteUi.h"
#include "scenes/EditorSceneParts.h"

namespace mireholt {
namespace {

constexpr int kItems = 500;

// The editor's tools, interface, place tool and palette on a headless 1280 × 720 player, the five
// lists refilled with 100 items each (the catalogue's names, numbered, over its sprites).
struct PaletteScene {
    std::unique_ptr<engine::Player> player;
    EditorPaletteUi::Refs refs;

    // With oneTab, all 500 lines are Front's (the others empty).
    explicit PaletteScene(bool oneTab = false) {
        bench::Prepare();
        engine::PlayerOptions o;
        o.headless = true;
        o.backend.width = 1280;
        o.backend.height = 720;
        player = std::make_unique<engine::Player>(o);
        engine::UIRuntime::Install(player->runtime(), *player);
        const EditorToolRefs tools = BuildEditorTools();
        const EditorInterfaceRefs ui = BuildEditorInterface(tools);
        tools.saves->SetData(std::make_shared<SaveData>());
        tools.saves->SetReady(true);
        PlacementController* placement = BuildEditorPlaceTool(tools, ui, nullptr);
        BuildEditorInput();
        refs = EditorPaletteUi::Build({ui.safeArea, placement, nullptr, tools.hud});
        std::vector<PaletteEntry> all;
        for (CategoryItemList* list : refs.lists)
            for (const PaletteEntry& e : list->Entries) all.push_back(e);
        for (size_t t = 0; t < refs.lists.size(); ++t) {
            CategoryItemList* list = refs.lists[t];
            list->Clear();
            const int count = oneTab ? (t == 0 ? kItems : 0) : kItems / 5;
            for (int i = 0; i < count; ++i) {
                const PaletteEntry& from = all[(t * 37 + static_cast<size_t>(i)) % all.size()];
                ItemListEntry row{from.DisplayName + " " + std::to_string(i), from.AssetKey, "", from.Category, from.SortingOrder};
                list->Add(row);
            }
        }
        refs.search->RebuildCandidates();
        player->Step();
        player->Step();
    }
    ~PaletteScene() {
        player.reset();
        engine::World::Get().Reset();
    }
};

// Frames of the layout load's reload, which builds every tab 16 buttons a frame (the sprites
// resolve in the first frames): the whole frame, interface layout and drawing included.
void BM_FrameWhileBuilding500Buttons(benchmark::State& state) {
    auto scene = std::make_unique<PaletteScene>();
    auto start = [&] { scene->refs.palette->StartCoroutine(scene->refs.palette->ReloadCatalogue(nullptr)); };
    start();
    int frames = 0;
    for (auto _ : state) {
        scene->player->Step();
        ++frames;
        if (scene->refs.palette->RemainingButtons() == 0 && !scene->refs.palette->Reloading) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<PaletteScene>();
            start();
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameWhileBuilding500Buttons)->Unit(benchmark::kMillisecond);

// The drawer opened on a tab of 500 items for the first time: its buttons are made 16 a frame in
// view, laid out and drawn as they come.
void BM_FrameWhileShowingATabOf500(benchmark::State& state) {
    auto scene = std::make_unique<PaletteScene>(true);
    scene->refs.drawer->TogglePanel(0);
    int frames = 0;
    for (auto _ : state) {
        scene->player->Step();
        ++frames;
        if (!scene->refs.palette->IsBuilding()) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<PaletteScene>(true);
            scene->refs.drawer->TogglePanel(0);
            state.ResumeTiming();
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FrameWhileShowingATabOf500)->Unit(benchmark::kMillisecond);

// The same scene with nothing to build: what a frame costs anyway.
void BM_FrameIdle(benchmark::State& state) {
    PaletteScene scene;
    for (auto _ : state) scene.player->Step();
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMillisecond);

// One keystroke in the search box over 500 items: scoring, ranking and new rows.
void BM_SearchKeystroke500Items(benchmark::State& state) {
    PaletteScene scene;
    SearchPanel* search = scene.refs.search;
    const std::string queries[] = {"stone w", "stone wa", "lamq", "fl"};
    size_t i = 0;
    for (auto _ : state) {
        search->OnQueryChanged(queries[i++ % 4]);
        benchmark::DoNotOptimize(search->ResultRows.size());
    }
}
BENCHMARK(BM_SearchKeystroke500Items)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mireholt
