// The item preview over a catalogue of 10,000 items. Goals: opening and parsing the sealed
// table at most 40 ms; one search keystroke (scoring every id, ranking, the rows) at most 5 ms;
// every frame while the 24 containers fill at most 8 ms (the max_frame_ms counter). On the
// shipped catalogue: an item click with all 23 slots filled at most 1 ms; a 2880 x 2160
// screenshot, up to the hand-over to the writer, at most 200 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/backend/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/UIRuntime.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/CategoryCatalogView.h"
#include "preview/ItemSearchPanel.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"
#include "scenes/Scenes.h"
#include "engine/io/EncryptedTextCodec.h"
#include "engine/io/FileWriterThreads.h"
#include "preview/ScreenshotCapture.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

constexpr int kItems = 10000;

// 10,000 rows over the 24 categories, ids of two or three words, icons from 60 paths.
std::string BigTable() {
    static const char* words[] = {"iron", "moss", "linen", "ember", "frost", "silk", "bone", "gold",
                                  "reed", "crow", "fox", "moon", "tide", "ash", "oak", "salt"};
    std::string text = std::string(CatalogueNames::HeaderPrefix) + "\tid\n";
    for (int i = 0; i < kItems; ++i) {
        const int k = i % CatalogueNames::CategoryCount;
        std::string line = std::string(CatalogueNames::TableKeys[static_cast<size_t>(k)]) + "\t" + words[i % 16] + "_" +
                           words[(i / 16) % 16] + "_" + std::to_string(i) + "\tPreview/Icons/Shared" +
                           std::to_string(i % 60) + "\tFigure/Items/x" + std::to_string(i);
        for (int c = 4; c < CatalogueNames::CellCount; ++c) line += c == 25 + (i % 23) ? "\t1" : "\t0";
        text += line + "\n";
    }
    return text;
}

void BM_SealedCatalogueLoadAndParse10000(benchmark::State& state) {
    const std::string text = BigTable();
    const auto keys = engine::EncryptedTextCodec::DeploymentKeys();
    const std::vector<uint8_t> iv(engine::EncryptedTextCodec::IvSize, 7);
    const std::vector<uint8_t> sealed = engine::EncryptedTextCodec::Encrypt(text, iv, keys);
    for (auto _ : state) {
        std::string opened = engine::EncryptedTextCodec::Decrypt(sealed, keys);
        auto db = CatalogDatabase::Parse(opened, nullptr);
        benchmark::DoNotOptimize(db);
    }
    state.counters["bytes"] = static_cast<double>(sealed.size());
}
BENCHMARK(BM_SealedCatalogueLoadAndParse10000)->Unit(benchmark::kMillisecond);

struct Headless {
    std::unique_ptr<engine::Player> player;
    Headless() {
        engine::World::Get().Reset();
        engine::PlayerOptions o;
        o.headless = true;
        o.backend.width = 1280;
        o.backend.height = 720;
        player = std::make_unique<engine::Player>(o);
        engine::UIRuntime::Install(player->runtime(), *player);
    }
    ~Headless() {
        player.reset();
        engine::World::Get().Reset();
    }
};

// Alternating keystrokes over 10,000 ids, each changing the ten rows: every id scored, ranked
// and ten rows made. The frame that removes the old rows is not timed.
void BM_SearchKeystroke10000(benchmark::State& state) {
    Headless world;
    auto* holder = engine::GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
    holder->database = CatalogDatabase::Parse(BigTable(), holder->transform());
    holder->loaded = true;
    auto* input = engine::GameObject::NewWith<engine::RectTransform>("Query")->AddComponent<engine::TMP_InputField>();
    engine::GameObject* rows = engine::GameObject::NewWith<engine::RectTransform>("Rows");
    engine::GameObject* row = engine::GameObject::NewWith<engine::RectTransform>("Row");
    row->AddComponent<engine::Button>();
    row->SetActive(false);
    auto* panel = engine::GameObject::New("Search")->AddComponent<ItemSearchPanel>();
    panel->holder = holder;
    panel->composer = engine::GameObject::New("Composer")->AddComponent<ItemSlotComposer>();
    panel->queryInput = input;
    panel->rowContainer = rows->transform();
    panel->rowPrefab = row;
    world.player->Step();
    const char* queries[] = {"ember moss 17", "frost oak", "iron_gold_9", "crow"};
    input->SetText("silk");  // the index is built once, on the first query
    int n = 0;
    for (auto _ : state) {
        input->SetText(queries[n++ % 4]);
        state.PauseTiming();
        world.player->Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SearchKeystroke10000)->Unit(benchmark::kMillisecond);

// The preview scene opened over 10,000 items, run until every container is full; each
// iteration is one frame of that, and max_frame_ms the slowest frame of all.
void BM_FillContainers10000Frame(benchmark::State& state) {
    Headless world;
    RegisterScenes();
    LoadingScreen::ResetFlags();
    SceneHandoff::SetPendingStartOption("Catalogue");
    engine::SceneManager::LoadScene(2);
    world.player->Step();
    // Before its holder loads, the scene's catalogue becomes the big one.
    auto* holder = engine::FindAnyObjectByType<CatalogDatabaseHolder>(engine::FindObjectsInactive::Include);
    holder->database = CatalogDatabase::Parse(BigTable(), holder->transform());
    holder->loaded = true;
    CategoryCatalogView* view = engine::FindAnyObjectByType<CategoryCatalogView>(engine::FindObjectsInactive::Include);
    double slowest = 0, slowestLoading = 0, slowestCpu = 0;
    int frames = 0, slowestFrame = 0;
    // The main thread's own time: on a busy machine, wall time also counts the waits for a core.
    auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    for (auto _ : state) {
        if (view->IsFullyBuilt() && !view->backgroundRoutine.isRunning()) {
            state.SkipWithError("the containers were full before the iterations ended");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        world.player->Step();
        const double cpu = threadCpuMs() - cpuStart;
        if (std::getenv("MIREHOLT_BENCH_FRAMES")) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::fprintf(stderr, "frame %d cpu %.2f end %ld.%09ld\n", frames, cpu, static_cast<long>(t.tv_sec), t.tv_nsec);
        }
        slowestCpu = std::max(slowestCpu, cpu);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!LoadingScreen::IsLoaded) slowestLoading = std::max(slowestLoading, ms);
        if (ms > slowest) slowestFrame = frames;
        slowest = std::max(slowest, ms);
        ++frames;
    }
    state.counters["max_frame_ms"] = slowest;
    state.counters["max_loading_frame_ms"] = slowestLoading;
    state.counters["slowest_frame"] = slowestFrame;
    state.counters["max_frame_main_cpu_ms"] = slowestCpu;
    state.counters["frames"] = frames;
    SceneHandoff::ClearPendingStartOption();
}
// 10,000 entries at 16 a frame take some 630 frames, loading included.
BENCHMARK(BM_FillContainers10000Frame)->Unit(benchmark::kMillisecond)->Iterations(600);


// The preview scene with the shipped catalogue, loaded and past its layout choice.
struct PreviewScene {
    Headless world;
    ItemSlotComposer* composer = nullptr;
    PreviewScene() {
        RegisterScenes();
        LoadingScreen::ResetFlags();
        SceneHandoff::SetPendingStartOption("Figure");
        engine::SceneManager::LoadScene(2);
        for (int i = 0; i < 120 && !LoadingScreen::IsLoaded; ++i) world.player->Step();
        engine::GameObject::Find("LayoutOneButton")->GetComponent<engine::Button>()->onClick().Invoke();
        world.player->Step();
        composer = engine::FindAnyObjectByType<ItemSlotComposer>(engine::FindObjectsInactive::Include);
    }
    ~PreviewScene() { SceneHandoff::ClearPendingStartOption(); }
    std::shared_ptr<CatalogItem> Item(std::string_view id) const {
        auto* holder = engine::FindAnyObjectByType<CatalogDatabaseHolder>(engine::FindObjectsInactive::Include);
        for (const auto& list : holder->database->lists)
            for (const auto& item : list)
                if (item->id == id) return item;
        return nullptr;
    }
};

// With all 23 slots filled, each click swaps the eyes: the worn pair is evicted (a full pass of
// its own) and the other placed.
void BM_ItemClickAllSlotsFilled(benchmark::State& state) {
    PreviewScene scene;
    for (const char* id : {"linen_tunic", "round_eyes", "thick_brows", "wide_grin", "rope_mitts", "wool_cape", "bead_string",
                           "plain_sash", "soft_boots", "round_shield", "moth_wings", "wide_brim", "short_crop", "cat_tail",
                           "calm_face", "travel_pack", "gold_hoops", "reed_mask", "short_sword", "leather_band", "fog_aura",
                           "tame_crow", "pose_wave"})
        scene.composer->OnItemClicked(scene.Item(id));
    int filled = 0;
    for (const auto& s : scene.composer->slots) filled += s ? 1 : 0;
    if (filled != 23) state.SkipWithError("not every slot is filled");
    const auto a = scene.Item("sly_eyes"), b = scene.Item("round_eyes");
    bool flip = false;
    for (auto _ : state) {
        scene.composer->OnItemClicked(flip ? b : a);
        flip = !flip;
    }
    state.counters["slots"] = filled;
}
BENCHMARK(BM_ItemClickAllSlotsFilled)->Unit(benchmark::kMicrosecond);

// One 2880 x 2160 screenshot of a dressed figure on the main thread: draw, read back, encode and
// hand over to the writer. The write itself is waited for outside the timing.
void BM_Screenshot2880x2160(benchmark::State& state) {
    PreviewScene scene;
    for (const char* id : {"moss_robe", "long_braid", "wide_brim", "round_shield", "moth_wings", "soft_boots", "void_aura"})
        scene.composer->OnItemClicked(scene.Item(id));
    auto* capture = engine::FindAnyObjectByType<ScreenshotCapture>(engine::FindObjectsInactive::Include);
    for (auto _ : state) {
        capture->RequestCapture();
        capture->Capture();
        state.PauseTiming();
        engine::FileWriterThreads::Shared().WaitAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Screenshot2880x2160)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace mireholt
