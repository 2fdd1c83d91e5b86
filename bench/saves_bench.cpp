// Slot files: encoding and sealing a full board and back, and sealing the largest slot file
// against the openssl command-line tools doing the same work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/io/Crypto.h"
#include "saves/SaveCodec.h"
#include "saves/SaveFormat.h"
#include "saves/SaveStorage.h"

extern char** environ;

namespace {

using mireholt::SaveData;

// Every cell of the 80 × 60 board with five pieces, item ids of realistic length, and a
// 100 KB thumbnail of incompressible bytes, as a PNG is.
const SaveData& FullBoard() {
    static const SaveData board = [] {
        static const char* kItems[] = {"stone_floor", "oak_wall_corner", "iron_lantern", "moss_patch_large",
                                       "wooden_crate", "river_water_edge", "banner_red", "hedge_straight"};
        SaveData d;
        std::mt19937 rng(42);
        std::vector<uint8_t> thumbnail(100 * 1024);
        for (auto& b : thumbnail) b = static_cast<uint8_t>(rng());
        d.Thumbnail = mireholt::MakeBytes(std::move(thumbnail));
        d.ReservedData = mireholt::MakeBytes();
        d.BackgroundTab = 2;
        for (int i = 0; i < 24'000; ++i) {
            auto p = std::make_shared<mireholt::PlacedObjectData>();
            p->Name = kItems[rng() % std::size(kItems)];
            p->SpriteId = p->Name + "_" + std::to_string(rng() % 16);
            p->Category = static_cast<int32_t>(i % 5);
            p->Layer = static_cast<int32_t>(rng() % 20);
            p->X = static_cast<float>(i % 80 - 39);
            p->Y = static_cast<float>(i / 80 % 60 - 29);
            p->Z = (i % 5) * -0.01f;
            d.PlacedObjects->push_back(std::move(p));
        }
        return d;
    }();
    return board;
}

void BM_EncodeAndSealFullBoard(benchmark::State& state) {
    const SaveData& board = FullBoard();
    size_t bytes = 0;
    for (auto _ : state) {
        auto sealed = mireholt::SaveCodec::Encode(board, mireholt::save_format::kMaxSaveFileBytes);
        bytes = sealed.size();
        benchmark::DoNotOptimize(sealed.data());
    }
    state.counters["sealed_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeAndSealFullBoard)->Unit(benchmark::kMillisecond);

void BM_OpenAndDecodeFullBoard(benchmark::State& state) {
    auto sealed = mireholt::SaveCodec::Encode(FullBoard(), mireholt::save_format::kMaxSaveFileBytes);
    for (auto _ : state) {
        std::shared_ptr<SaveData> document;
        if (!mireholt::SaveCodec::TryDecode(sealed, document)) state.SkipWithError("the board did not decode");
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(BM_OpenAndDecodeFullBoard)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> LargestSlotPlaintext() {
    // The largest plaintext whose sealed form still fits a slot file.
    std::vector<uint8_t> plain(mireholt::save_format::kMaxSaveFileBytes - 64);
    std::mt19937 rng(7);
    for (auto& b : plain) b = static_cast<uint8_t>(rng());
    return plain;
}

void BM_Seal32MiB(benchmark::State& state) {
    auto plain = LargestSlotPlaintext();
    for (auto _ : state) {
        auto sealed = mireholt::SaveStorage::Encrypt(plain);
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_Seal32MiB)->Unit(benchmark::kMillisecond);

bool Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same bytes through `openssl enc -aes-256-cbc` and `openssl dgst -sha256 -hmac`, file to
// file, as the yardstick for sealing (a throwaway key; never the save keys).
void BM_OpensslCliReference32MiB(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("mireholt-seal-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string in = (folder / "plain").string(), out = (folder / "sealed").string();
    {
        auto plain = LargestSlotPlaintext();
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()),
                                                  static_cast<std::streamsize>(plain.size()));
    }
    std::string key = engine::Crypto::ToHex(engine::Crypto::RandomBytes(32));
    std::string iv = engine::Crypto::ToHex(engine::Crypto::RandomBytes(16));
    std::string macKey = engine::Crypto::ToHex(engine::Crypto::RandomBytes(32));
    for (auto _ : state) {
        bool ok = Run({"openssl", "enc", "-aes-256-cbc", "-K", key, "-iv", iv, "-in", in, "-out", out}) &&
                  Run({"openssl", "dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + macKey, out});
        if (!ok) {
            state.SkipWithError("the openssl tool is not available");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * mireholt::save_format::kMaxSaveFileBytes);
}
BENCHMARK(BM_OpensslCliReference32MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
