// The editor's saves on a full board (80 × 60 cells on each of the five layers, 24,000 pieces) in
// the editor scene as the program builds it, on a headless player:
// - the world load of a 24,000-record slot, its steps run back to back without frames or drawing
//   (the slot is read on a thread of its own; steps that only wait for it are counted but take
//   next to nothing): the time summed over the main thread's steps (goal ≤ 150 ms) and the
//   longest step (goal ≤ 8 ms);
// - the autosave's two frames: the save itself, then the deferred thumbnail drawn and handed to
//   a writer thread for its encode and rewrite (goal ≤ 60 ms each);
// - the map export up to handing the bytes to the writer (goal ≤ 150 ms);
// - the thumbnail of the live board (goal ≤ 40 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/EditorBenchSupport.h"
#include "editor/GridPiece.h"
#include "engine/assets/Resources.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/FileWriterThreads.h"
#include "engine/ui/UIRuntime.h"
#include "saves/MapImageExporter.h"
#include "saves/SaveStorage.h"
#include "saves/WorldSaveController.h"
#include "scenes/Scenes.h"
#include "shell/AssetCache.h"
#include "shell/SceneHandoff.h"

namespace {

using namespace mireholt;
using Clock = std::chrono::steady_clock;

constexpr const char* kSlot = "full board";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The full board as a saved document: one item per layer in every cell.
SaveData FullBoard() {
    SaveData d;
    const struct {
        const char* name;
        int category;
    } items[] = {{"Dirt", 0}, {"Stone Wall", 1}, {"Rope", 2}, {"Lantern", 3}, {"Mark", 4}};
    for (const auto& item : items)
        for (int x = -39; x <= 40; ++x)
            for (int y = -29; y <= 30; ++y)
                d.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(PlacedObjectData{
                    item.name, item.name, item.category, WorldSaveController::DefaultSortingOrder(item.category),
                    static_cast<float>(x), static_cast<float>(y), 0}));
    return d;
}

// A headless player with the program's scenes, the built content and a data folder of its own
// holding the full-board slot.
struct Program {
    std::unique_ptr<engine::Player> player;
    std::string dataDir;

    Program() {
        dataDir = (std::filesystem::temp_directory_path() / ("mireholt-bench-" + std::to_string(::getpid()))).string();
        engine::Application::ConfigurePaths(dataDir, bench::ContentDir());
        engine::Resources::LoadIndex(bench::ContentDir());
        player = std::make_unique<engine::Player>(bench::HeadlessOptions());
        engine::UIRuntime::Install(player->runtime(), *player);
        RegisterScenes();
        SaveData board = FullBoard();
        SaveStorage::Write(kSlot, board);
    }
    ~Program() {
        engine::FileWriterThreads::Shared().WaitAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    // The editor opened on the slot, frames stepped until it is ready.
    WorldSaveController* OpenEditor() {
        SceneHandoff::SetPendingSave(kSlot);
        engine::SceneManager::LoadScene(1);
        for (int i = 0; i < 2000; ++i) {
            player->Step();
            if (auto* c = WorldSaveController::Instance(); c && c->isReady()) return c;
        }
        return nullptr;
    }
};

Program& TheProgram() {
    static Program p;
    return p;
}

// The load's own steps, run by hand one after the other: the scene is built and started (its
// load has begun), then the routine is restarted on the same scene's emptied board and timed.
void BM_WorldLoadOfAFullBoard(benchmark::State& state) {
    Program& p = TheProgram();
    double worstStep = 0, total = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneHandoff::SetPendingSave(kSlot);
        engine::SceneManager::LoadScene(1);
        p.player->Step();  // builds the scene; the controller's load starts with the first frame
        WorldSaveController* c = WorldSaveController::Instance();
        c->StopAllCoroutines();
        for (engine::Transform* t : c->objectsRoot()->transform()->children()) engine::Object::Destroy(t->gameObject());
        p.player->Step();
        AssetCache::Load("Sprites/Tiles/Front/Dirt");  // the cache stays warm between rounds, as in a run
        engine::IEnumerator routine = c->LoadWorldRoutine();
        state.ResumeTiming();
        double sum = 0, worst = 0;
        int n = 0;
        for (bool more = true; more;) {
            const auto start = Clock::now();
            more = routine.MoveNext();
            const double ms = Ms(Clock::now() - start);
            sum += ms;
            worst = std::max(worst, ms);
            ++n;
            // A step that did next to nothing waits for the slot's read on its thread: a frame
            // passes, as it would in the program, instead of spinning.
            if (ms < 0.02) {
                state.PauseTiming();
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                state.ResumeTiming();
            }
        }
        total += sum;
        worstStep = std::max(worstStep, worst);
        steps = n;
        state.PauseTiming();
        if (c->objectsRoot()->transform()->childCount() != 24000) state.SkipWithError("the board did not load whole");
        state.ResumeTiming();
    }
    state.counters["sum_ms"] = total / static_cast<double>(state.iterations());
    state.counters["worst_step_ms"] = worstStep;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_WorldLoadOfAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

// The autosave's frame (hash, snapshot, encode, seal, slot and backup), then the next frame's
// deferred thumbnail of the snapshot, each timed on its own; and, untimed, the time until the
// thumbnail's rewrite on the writer thread has reported. With an edit in between, the layout has
// changed by the time the thumbnail is drawn, which then cannot come from the live pieces.
void AutosaveFrames(benchmark::State& state, bool editInBetween) {
    Program& p = TheProgram();
    WorldSaveController* c = p.OpenEditor();
    if (!c) {
        state.SkipWithError("the editor did not open");
        return;
    }
    double saveWorst = 0, thumbWorst = 0, saveSum = 0, thumbSum = 0, writtenSum = 0;
    for (auto _ : state) {
        c->MarkSelfDirty();
        (*c->data()->PlacedObjects)[0]->Z += 0.01f;  // the hash must change for a new thumbnail
        auto start = Clock::now();
        c->AutosaveTick();
        const double save = Ms(Clock::now() - start);
        if (editInBetween) (*c->data()->PlacedObjects)[1]->Z += 0.01f;
        start = Clock::now();
        p.player->Step();  // the frame after the save: the routine waits for its end
        p.player->Step();
        const double thumb = Ms(Clock::now() - start);
        // Frames pass until the rewrite reports, as in a run, where the next autosave is a
        // minute away.
        state.PauseTiming();
        for (int i = 0; i < 1000 && c->thumbnailPending(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            p.player->Step();
        }
        writtenSum += Ms(Clock::now() - start);
        state.ResumeTiming();
        saveSum += save;
        thumbSum += thumb;
        saveWorst = std::max(saveWorst, save);
        thumbWorst = std::max(thumbWorst, thumb);
        if (c->thumbnailPending()) state.SkipWithError("the deferred thumbnail did not finish");
    }
    state.counters["save_frame_ms"] = saveSum / static_cast<double>(state.iterations());
    state.counters["thumbnail_frame_ms"] = thumbSum / static_cast<double>(state.iterations());
    state.counters["thumbnail_written_ms"] = writtenSum / static_cast<double>(state.iterations());
    state.counters["save_worst_ms"] = saveWorst;
    state.counters["thumbnail_worst_ms"] = thumbWorst;
}
void BM_AutosaveFramesOfAFullBoard(benchmark::State& state) { AutosaveFrames(state, false); }
BENCHMARK(BM_AutosaveFramesOfAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_AutosaveFramesOfAFullBoardEditedInBetween(benchmark::State& state) { AutosaveFrames(state, true); }
BENCHMARK(BM_AutosaveFramesOfAFullBoardEditedInBetween)->Unit(benchmark::kMillisecond)->Iterations(5);

// The export's main-thread part, in the default format and as PNG.
void BM_ExportOfAFullBoard(benchmark::State& state) {
    Program& p = TheProgram();
    WorldSaveController* c = WorldSaveController::Instance();
    if (!c || !c->isReady()) c = p.OpenEditor();
    MapImageExporter* exporter = c ? c->Exporter.get() : nullptr;
    if (!exporter) {
        state.SkipWithError("no exporter");
        return;
    }
    exporter->Format = static_cast<MapImageFormat>(state.range(0));
    exporter->ExportNow();  // the targets are made once and kept, as in a run
    engine::FileWriterThreads::Shared().WaitAll();
    for (auto _ : state) {
        exporter->ExportNow();
        state.PauseTiming();
        engine::FileWriterThreads::Shared().WaitAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExportOfAFullBoard)
    ->Arg(static_cast<int>(MapImageFormat::Ppm))
    ->Arg(static_cast<int>(MapImageFormat::Png))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_LiveThumbnailOfAFullBoard(benchmark::State& state) {
    Program& p = TheProgram();
    WorldSaveController* c = WorldSaveController::Instance();
    if (!c || !c->isReady()) c = p.OpenEditor();
    MapImageExporter* exporter = c ? c->Exporter.get() : nullptr;
    if (!exporter) {
        state.SkipWithError("no exporter");
        return;
    }
    exporter->Capture(nullptr);
    size_t bytes = 0;
    for (auto _ : state) bytes = exporter->Capture(nullptr).size();
    state.counters["png_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_LiveThumbnailOfAFullBoard)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
