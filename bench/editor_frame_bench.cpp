// The editor's frame in the editor scene as the program builds it, on a headless player:
// - the statistics count of a full board (80 × 60 cells on each of the five layers, 24,000
//   pieces; goal ≤ 15 ms);
// - deleting a custom image whose item stands on 4,800 cells, in the click's frame (the delete,
//   then the frame with its destroy pass; goal ≤ 30 ms);
// - one custom-image import of a 1 MiB file (read, header, decode, PNG; goal ≤ 20 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/EditorBenchSupport.h"
#include "editor_ui/CustomImageImporter.h"
#include "editor_ui/CustomImageSlot.h"
#include "editor_ui/EditorHud.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/io/FileWriterThreads.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRuntime.h"
#include "saves/SaveStorage.h"
#include "saves/WorldSaveController.h"
#include "scenes/Scenes.h"
#include "shell/SceneHandoff.h"

namespace {

using namespace mireholt;

// The save slots hold one board each. Program's constructor writes both, and the delete benchmark
// writes the custom one again after each round because the delete empties it.
constexpr const char* kFullSlot = "full board";
constexpr const char* kCustomSlot = "custom board";

std::vector<uint8_t> SmallPicture(bool jpeg) {
    auto t = engine::Texture2D::Create(32, 32);
    std::vector<engine::Color32> px(32 * 32);
    // The red channel climbs by 5 a pixel and wraps in the byte cast, so pixel 52 gets 260 - 256 =
    // 4. Alpha stays 255 throughout.
    for (size_t i = 0; i < px.size(); ++i) px[i] = engine::Color32{static_cast<uint8_t>(i * 5), 90, 200, 255};
    t->SetPixels32(px);
    t->Apply();
    return jpeg ? engine::ImageConversion::EncodeToJPG(*t, 90) : engine::ImageConversion::EncodeToPNG(*t);
}

// A 32 × 32 JPEG padded with comment segments to exactly `size` bytes.
std::vector<uint8_t> PaddedJpeg(size_t size) {
    const std::vector<uint8_t> jpeg = SmallPicture(true);
    // The first two bytes are the JPEG's start marker, which has to stay in front. The padding
    // goes right behind it and the rest of the picture follows unchanged.
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    // The size must be no smaller than the bare JPEG, since the subtraction is unsigned. The last
    // segment needs at least 4 bytes for its marker and length field.
    for (size_t padding = size - jpeg.size(); padding > 0;) {
        // A segment's 16-bit length counts itself and the payload but not the two marker bytes, so
        // the largest segment is 65535 + 2 = 65537 bytes. It then carries length 0xFFFF and 65533
        // filler bytes: 2 + 2 + 65533 = 65537.
        const size_t segment = std::min<size_t>(padding, 65537);
        const size_t length = segment - 2;
        out.insert(out.end(), {0xFF, 0xFE, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)});
        out.insert(out.end(), length - 2, 'x');
        padding -= segment;
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

SaveData FullBoard() {
    SaveData d;
    const struct {
        const char* name;
        int category;
    } items[] = {{"Dirt", 0}, {"Stone Wall", 1}, {"Rope", 2}, {"Lantern", 3}, {"Mark", 4}};
    // The ranges include both ends: -39 to 40 gives 80 columns and -29 to 30 gives 60 rows, so
    // each item covers 4,800 cells.
    for (const auto& item : items)
        for (int x = -39; x <= 40; ++x)
            for (int y = -29; y <= 30; ++y)
                d.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(PlacedObjectData{
                    item.name, item.name, item.category, WorldSaveController::DefaultSortingOrder(item.category),
                    static_cast<float>(x), static_cast<float>(y), 0}));
    return d;
}

// Slot 1's picture on every front cell.
SaveData CustomBoard() {
    SaveData d;
    auto entry = std::make_shared<CustomImageEntry>();
    entry->Name = CustomImageSlot::NameOf(1);
    entry->Png = MakeBytes(SmallPicture(false));
    entry->VariantPng = MakeBytes();
    // The entry holds the picture once, and the pieces below refer to it only by its name.
    d.CustomImages->push_back(entry);
    for (int x = -39; x <= 40; ++x)
        for (int y = -29; y <= 30; ++y)
            d.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(
                PlacedObjectData{entry->Name, entry->Name, 0, 7, static_cast<float>(x), static_cast<float>(y), 0}));
    return d;
}

struct Program {
    std::unique_ptr<engine::Player> player;
    std::string dataDir;

    Program() {
        // The process id in the folder name keeps runs going on at the same time out of each
        // other's saves.
        dataDir = (std::filesystem::temp_directory_path() / ("mireholt-frame-bench-" + std::to_string(::getpid()))).string();
        engine::Application::ConfigurePaths(dataDir, bench::ContentDir());
        engine::Resources::LoadIndex(bench::ContentDir());
        player = std::make_unique<engine::Player>(bench::HeadlessOptions());
        engine::UIRuntime::Install(player->runtime(), *player);
        RegisterScenes();
        // The paths are already configured here, so both layouts are written under this run's own
        // folder.
        SaveData full = FullBoard(), custom = CustomBoard();
        SaveStorage::Write(kFullSlot, full);
        SaveStorage::Write(kCustomSlot, custom);
    }
    ~Program() {
        // Pending background writes have to finish first, or one could still be writing into the
        // folder while it is being removed.
        engine::FileWriterThreads::Shared().WaitAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    WorldSaveController* OpenEditor(const char* slot) {
        // The slot is handed over before the scene load, so the new scene's controller can find it
        // when it starts.
        SceneHandoff::SetPendingSave(slot);
        engine::SceneManager::LoadScene(1);
        // Steps frames until the controller reports ready, then one more. After 4,000 frames
        // without that it gives up and returns null, which callers must check.
        for (int i = 0; i < 4000; ++i) {
            player->Step();
            if (auto* c = WorldSaveController::Instance(); c && c->isReady()) {
                player->Step();
                return c;
            }
        }
        return nullptr;
    }
};

Program& TheProgram() {
    // Built on first use and shared by the benchmarks here, so start-up and the slot writes happen
    // once, outside the timed loops.
    static Program p;
    return p;
}

void BM_StatisticsOfAFullBoard(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.OpenEditor(kFullSlot)) return state.SkipWithError("the editor did not open");
    auto* hud = engine::FindAnyObjectByType<EditorHud>();
    size_t lines = 0;
    for (auto _ : state) {
        const std::string text = hud->CountObjects();
        // Newlines separate the lines, so five items give four newlines, plus one.
        lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        benchmark::DoNotOptimize(text.data());
    }
    if (lines != 5) state.SkipWithError("the count is not five items");
}
BENCHMARK(BM_StatisticsOfAFullBoard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The delete as a user does it: the confirm button pressed in one frame and released in the
// next, the click's frame timed (the layout is written one frame later, untimed).
void BM_DeleteOfACustomImageOn4800Cells(benchmark::State& state) {
    Program& p = TheProgram();
    for (auto _ : state) {
        // The loop enters each round with the clock running. Loading the scene and opening the
        // panel must not count.
        state.PauseTiming();
        WorldSaveController* c = p.OpenEditor(kCustomSlot);
        if (!c) return state.SkipWithError("the editor did not open");
        auto* importer = engine::FindAnyObjectByType<CustomImageImporter>();
        importer->StatusText->transform()->parent()->gameObject()->SetActive(true);  // the panel
        p.player->Step();
        CustomImageSlot* slot = importer->FindSlot(1);
        // Checked before the click, so that a partly loaded board can't pass for a fast delete.
        if (!slot || !slot->IsSaved || c->objectsRoot()->transform()->childCount() != 4800)
            return state.SkipWithError("the custom board did not load");
        slot->ShowDeleteConfirm();
        p.player->Step();
        const auto corners =
            engine::GameObject::Find("DeleteConfirmButton")->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally, so their midpoint is the button's centre: (100, 40) and
        // (300, 80) give (200, 60).
        const engine::Vector2 at((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        engine::InputSystem::QueueEvent(engine::InputEvent::MouseMove(at));
        engine::InputSystem::QueueEvent(engine::InputEvent::MouseButtonDown(0));
        p.player->Step();
        // Queued while the clock is stopped; the next step takes it in and does the delete.
        engine::InputSystem::QueueEvent(engine::InputEvent::MouseButtonUp(0));
        state.ResumeTiming();
        p.player->Step();
        state.PauseTiming();
        p.player->Step();
        if (c->objectsRoot()->transform()->childCount() != 0) {
            state.SkipWithError("pieces were left");
            break;
        }
        // Restores the slot for the next round, which loads it afresh and expects 4,800 pieces.
        SaveData custom = CustomBoard();
        SaveStorage::Write(kCustomSlot, custom);
        state.ResumeTiming();
    }
}
// The count is fixed because the library would otherwise choose it from the timed part alone, and
// each round also pays for a long untimed scene load.
BENCHMARK(BM_DeleteOfACustomImageOn4800Cells)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_ImportOfA1MiBFile(benchmark::State& state) {
    const std::string path = TheProgram().dataDir + "/one-mebibyte.jpg";
    const std::vector<uint8_t> bytes = PaddedJpeg(1 << 20);
    // The temporary stream closes at the end of this statement, so the whole file is written out
    // before the first import reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (auto _ : state) {
        CustomImageImporter::LoadResult r = CustomImageImporter::LoadAndValidateImage(path);
        if (!r.ok) return state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.png.data());
    }
}
BENCHMARK(BM_ImportOfA1MiBFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
