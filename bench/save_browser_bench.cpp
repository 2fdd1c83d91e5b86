// The save browser over 200 slots, each with a 1440 × 1080 thumbnail. Goals: every frame of the
// list fill within 6 ms with the tab in view (max_frame_ms, the main thread's whole longest frame
// of the fill, drawing included, the saves tab opened by its button; max_batch_ms, the longest
// row batch with its layout; fill_frames, the frames the fill took, row_frames those that made
// rows; tab_frame_ms, the longest frame before the fill starts; thumb_frame_ms, the longest of
// the thumbnail pass's first 60 frames), and,
// coming back from the editor, re-reading the one stale slot and rebinding its row at most 10 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "EditorBenchSupport.h"
#include "engine/backend/Player.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "saves/SaveBrowserItem.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveStorage.h"
#include "saves/ThumbnailPicture.h"
#include "scenes/Scenes.h"
#include "shell/MainMenuTabs.h"

namespace mireholt {
namespace {

constexpr int kSlots = 200;

// A data folder of 200 slots with a board-sized thumbnail each, made once per process and
// removed when it ends (each is some 50 MB).
struct OwnFolder {
    std::string path;
    ~OwnFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& DataFolder() {
    static const OwnFolder folder{[] {
        const std::string data = "/tmp/mireholt-browser-bench-" + std::to_string(::getpid());
        engine::Application::ConfigurePaths(data, bench::ContentDir());
        auto texture = engine::Texture2D::Create(1440, 1080);
        std::vector<engine::Color32> pixels(1440 * 1080);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 1440 % 256), 90, 255};
        texture->SetPixels32(pixels);
        const std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*texture);
        for (int i = 0; i < kSlots; ++i) {
            SaveData d;
            d.Thumbnail = MakeBytes(png);
            SaveStorage::Write("SLOT " + std::to_string(i), d);
        }
        return data;
    }()};
    return folder.path;
}

struct Menu {
    std::unique_ptr<engine::Player> player;
    Menu() {
        bench::Prepare();
        engine::Application::ConfigurePaths(DataFolder(), bench::ContentDir());
        engine::SceneManager::ClearRegistry();
        RegisterScenes();
        engine::PlayerOptions options;
        options.headless = true;
        options.backend.width = 1280;
        options.backend.height = 720;
        player = std::make_unique<engine::Player>(options);
        player->Boot(0);
        player->Step();
    }
    SaveBrowserMenu* browser() {
        engine::GameObject* go = engine::GameObject::Find(SaveBrowserMenu::MenuObjectName);
        return go ? go->GetComponent<SaveBrowserMenu>() : nullptr;
    }
    // The saves tab opened through the tab bar, as a click opens it, and the list built. Every
    // frame is timed: longestFrame is the longest (seconds) of those the fill runs in (the wait
    // for the listing, the rows with their layout and drawing), fillFrames their count, and
    // tabFrame the longest before the fill starts (the tab's first frames; its content shows
    // half a second after the click).
    double longestFrame = 0, tabFrame = 0;
    int fillFrames = 0;
    bool FillList() {
        SaveBrowserMenu* menu = browser();
        auto* tabs = engine::FindAnyObjectByType<MainMenuTabs>();
        if (!menu || !tabs) return false;
        tabs->OnTabButton(MainMenuTabs::Tab::Saves);
        for (int i = 0; i < 2000 && !menu->listBuilt(); ++i) {
            const bool filling = menu->listFilling();
            const auto start = std::chrono::steady_clock::now();
            player->Step();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            double& longest = filling ? longestFrame : tabFrame;
            longest = std::max(longest, took);
            fillFrames += filling;
        }
        if (!menu->listBuilt()) return false;
        // The first frames of the thumbnail pass, the rows in view first.
        for (int i = 0; i < kThumbnailFrames && menu->thumbnailsLoading(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            player->Step();
            thumbnailFrame = std::max(thumbnailFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return true;
    }
    static constexpr int kThumbnailFrames = 60;
    double thumbnailFrame = 0;
};

void BM_SaveBrowserFill200Slots(benchmark::State& state) {
    double worst = 0, longestFrame = 0, tabFrame = 0, thumbnailFrame = 0;
    int frames = 0, rowFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SaveBrowserMenu::ClearCache();
        Menu menu;
        state.ResumeTiming();
        if (!menu.FillList()) {
            state.SkipWithError("no save browser in the menu");
            break;
        }
        worst = std::max(worst, menu.browser()->longestRowBatch());
        longestFrame = std::max(longestFrame, menu.longestFrame);
        tabFrame = std::max(tabFrame, menu.tabFrame);
        thumbnailFrame = std::max(thumbnailFrame, menu.thumbnailFrame);
        frames = menu.fillFrames;
        rowFrames = menu.browser()->rowFillFrames();
        state.PauseTiming();
        menu.player.reset();
        engine::World::Get().Reset();
        state.ResumeTiming();
    }
    state.counters["max_batch_ms"] = worst * 1000;
    state.counters["max_frame_ms"] = longestFrame * 1000;
    state.counters["fill_frames"] = frames;
    state.counters["row_frames"] = rowFrames;
    state.counters["tab_frame_ms"] = tabFrame * 1000;
    state.counters["thumb_frame_ms"] = thumbnailFrame * 1000;
}
BENCHMARK(BM_SaveBrowserFill200Slots)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list made while the saves tab was hidden (the menu's own start after 1.25 s on the home
// tab), then the tab opened: max_frame_ms is the longest of the 90 frames from the click, the
// tab's rows all laid out and drawn when it appears, and the thumbnails going on.
void BM_SaveBrowserOpenTheTabOnAFilledList(benchmark::State& state) {
    double longestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SaveBrowserMenu::ClearCache();
        Menu menu;
        SaveBrowserMenu* browser = menu.browser();
        auto* tabs = engine::FindAnyObjectByType<MainMenuTabs>();
        for (int i = 0; i < 2000 && browser && !browser->listBuilt(); ++i) menu.player->Step();
        state.ResumeTiming();
        if (!browser || !tabs || !browser->listBuilt()) {
            state.SkipWithError("no list built behind the home tab");
            break;
        }
        tabs->OnTabButton(MainMenuTabs::Tab::Saves);
        for (int i = 0; i < 90; ++i) {
            const auto start = std::chrono::steady_clock::now();
            menu.player->Step();
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        menu.player.reset();
        engine::World::Get().Reset();
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = longestFrame * 1000;
}
BENCHMARK(BM_SaveBrowserOpenTheTabOnAFilledList)->Unit(benchmark::kMillisecond)->Iterations(3);

// Back from the editor: the list shows from the cache and the one pending slot is read again
// with its thumbnail; timed is that read and the rebinding of the rows.
void BM_SaveBrowserStaleRowAfterTheEditor(benchmark::State& state) {
    SaveBrowserMenu::ClearCache();
    Menu menu;
    if (!menu.FillList()) {
        state.SkipWithError("no save browser in the menu");
        return;
    }
    for (auto _ : state) {
        SaveBrowserMenu::MarkPending("SLOT 7");
        SaveSlotInfo fresh = SaveStorage::GetSlotInfo("SLOT 7", true);
        std::vector<SaveSlotInfo> list = *SaveBrowserMenu::TryGetCachedList();
        for (SaveSlotInfo& s : list)
            if (s.Name == fresh.Name) s = fresh;
        SaveBrowserMenu::TakePending();
        SaveBrowserMenu::SetCache(list);
        menu.browser()->UpdateRows(list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_SaveBrowserStaleRowAfterTheEditor)->Unit(benchmark::kMillisecond);

// One row's thumbnail: the slot's 1440 × 1080 PNG decoded and shrunk to the row's size, in the
// bands the thumbnail pass steps it by (the longest band is the max_band_ms counter; the pass
// does at least one band a frame).
void BM_SaveBrowserRowThumbnail(benchmark::State& state) {
    DataFolder();
    SharedBytes bytes;
    if (!SaveStorage::TryReadThumbnail("SLOT 3", bytes)) {
        state.SkipWithError("no thumbnail");
        return;
    }
    double longest = 0;
    int bands = 0;
    for (auto _ : state) {
        ThumbnailPicture::Steps steps(bytes, ThumbnailPicture::RowSide);
        bands = 0;
        for (bool done = false; !done; ++bands) {
            const auto start = std::chrono::steady_clock::now();
            done = steps.Step(SaveBrowserMenu::ThumbnailBandRows);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(steps.Take());
    }
    state.counters["max_band_ms"] = longest;
    state.counters["bands"] = bands;
}
BENCHMARK(BM_SaveBrowserRowThumbnail)->Unit(benchmark::kMillisecond);

// The store listed without thumbnails, as the first fill and every cache refresh read it.
void BM_SaveBrowserListSlots200(benchmark::State& state) {
    DataFolder();
    for (auto _ : state) benchmark::DoNotOptimize(SaveStorage::ListSlots(false));
}
BENCHMARK(BM_SaveBrowserListSlots200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mireholt
