// Slot files: encoding and sealing a full board and back, and sealing the largest slot file
// against the openssl command-line tools doing the same work and against the one-core limit
// `openssl speed` measures in the same run (AES-256-CBC plus HMAC-SHA256 of the same bytes).
// Sealing into a kept buffer is meant to stay within 1.25 × that limit and to grow linearly
// from 8 to 32 MiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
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

std::vector<uint8_t> RandomPlaintext(size_t size) {
    std::vector<uint8_t> plain(size);
    std::mt19937 rng(7);
    for (auto& b : plain) b = static_cast<uint8_t>(rng());
    return plain;
}

// The largest plaintext whose sealed form still fits a slot file.
std::vector<uint8_t> LargestSlotPlaintext() { return RandomPlaintext(mireholt::save_format::kMaxSaveFileBytes - 64); }

// A fresh buffer every seal, as one save does.
void BM_Seal32MiB(benchmark::State& state) {
    auto plain = LargestSlotPlaintext();
    for (auto _ : state) {
        auto sealed = mireholt::SaveStorage::Encrypt(plain);
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_Seal32MiB)->Unit(benchmark::kMillisecond);

// The argument in MiB (32: the largest slot plaintext), into one buffer kept between seals.
void BM_SealIntoKeptBuffer(benchmark::State& state) {
    const size_t mib = static_cast<size_t>(state.range(0));
    auto plain = mib == 32 ? LargestSlotPlaintext() : RandomPlaintext(mib << 20);
    std::vector<uint8_t> sealed;
    for (auto _ : state) {
        mireholt::SaveStorage::Encrypt(plain, sealed);
        benchmark::DoNotOptimize(sealed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_SealIntoKeptBuffer)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// Bytes a second `openssl speed` reaches on one core for 16 KiB blocks; 0 when it cannot run.
double OpensslSpeed(const std::string& what) {
    const std::string command = "openssl speed -mr -elapsed -seconds 1 -bytes 16384 " + what + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0.0;
    std::array<char, 512> line{};
    double rate = 0.0;
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) {
        // "+F:<n>:<name>:<bytes a second>"
        std::string text(line.data());
        if (text.rfind("+F:", 0) != 0) continue;
        rate = std::atof(text.substr(text.rfind(':') + 1).c_str());
    }
    pclose(pipe);
    return rate;
}

// The time the largest slot's bytes take through the cipher and the MAC at openssl's own
// one-core speed: the yardstick for BM_SealIntoKeptBuffer/32.
void BM_OpensslSpeedOneCoreLimit32MiB(benchmark::State& state) {
    const double bytes = static_cast<double>(mireholt::save_format::kMaxSaveFileBytes);
    for (auto _ : state) {
        const double cipher = OpensslSpeed("-evp aes-256-cbc"), mac = OpensslSpeed("-hmac sha256");
        if (cipher <= 0.0 || mac <= 0.0) {
            state.SkipWithError("openssl speed is not available");
            break;
        }
        state.SetIterationTime(bytes / cipher + bytes / mac);
    }
}
BENCHMARK(BM_OpensslSpeedOneCoreLimit32MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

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
