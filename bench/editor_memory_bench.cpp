// The memory the editor takes with a full board: the editor scene booted headless at 1280 × 720,
// every cell of the 80 × 60 board filled on all five layers (24,000 pieces) through the place
// tool, the whole board in view and drawn for a few frames. Reports the process's peak resident
// size (a program of its own, so that no other benchmark's memory counts), the growth a piece and
// the part of it in the block pool.
// The goal is a peak of at most 60 MiB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/EditorBenchSupport.h"
#include "editor/CameraController.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/BlockPool.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "scenes/Scenes.h"
#include "shell/SceneHandoff.h"

namespace {

using namespace mireholt;

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void BM_EditorFullBoardPeakMemory(benchmark::State& state) {
    bench::Prepare();
    const std::string data = "/tmp/mireholt-memory-bench-" + std::to_string(::getpid());
    engine::Application::ConfigurePaths(data, bench::ContentDir());
    engine::SceneManager::ClearRegistry();
    RegisterScenes();
    for (auto _ : state) {
        engine::Player player(bench::HeadlessOptions());
        PlacementController* tool = bench::BootEditor(player);
        if (!tool) {
            state.SkipWithError("no editor scene or no content: set MIREHOLT_CONTENT_DIR");
            break;
        }
        const double before = ResidentMiB();
        const size_t poolBefore = engine::BlockPool::reservedBytes();
        for (ItemDefinition* item : bench::OneItemPerLayer()) bench::FillLayer(*tool, item);
        auto* camera = engine::Camera::main()->GetComponent<CameraController>();
        for (int i = 0; i < 10; ++i) {
            player.Step();
            camera->TargetSize = camera->MaxSize;
        }
        const double after = ResidentMiB();
        state.counters["objects"] = static_cast<double>(engine::World::Get().gameObjectCount());
        state.counters["editor_MiB"] = before;
        state.counters["KiB_a_piece"] = (after - before) * 1024.0 / 24000.0;
        state.counters["peak_MiB"] = PeakResidentMiB();
        // What the pieces' pooled objects and components took of it (the rest: registries, records,
        // the frame's buffers).
        state.counters["pool_KiB_a_piece"] =
            static_cast<double>(engine::BlockPool::reservedBytes() - poolBefore) / 1024.0 / 24000.0;
        player.runtime().Shutdown();
    }
    GridPiece::Reset();
    engine::World::Get().Reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_EditorFullBoardPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
