// The picture import of a full board: CPU time summed over the routine's frames, and the longest
// frame (counter frame_max_ms), for an import with the reference tiles kept from an earlier one
// and for the first import of a run, which builds them. PICTURE_BENCH_FRAMES=1 prints every
// frame's time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"
#include "saves/ImageMapImporter.h"

namespace {

using engine::Color32;
using mireholt::ImageImportResult;
using IMI = mireholt::ImageMapImporter;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A temporary data folder over the built content, and a picture of a full board in it: every
// cell covered, by item tiles in turn, with a lake of water cells and a meadow of grass.
struct Fixture {
    std::string folder;
    std::string picture;

    Fixture() {
        char pattern[] = "/tmp/mireholt-picture-bench-XXXXXX";
        folder = mkdtemp(pattern);
        const char* content = std::getenv("MIREHOLT_CONTENT_DIR");
        engine::Application::ConfigurePaths(folder, content ? content : "");
        engine::Resources::LoadIndex(engine::Application::dataPath());
        const auto& tiles = IMI::GetTileLibrary();
        std::vector<const mireholt::TileSample*> front;
        const mireholt::TileSample *grass = nullptr, *water = nullptr;
        for (const auto& t : tiles) {
            if (t->Category == 0) front.push_back(t.get());
            if (t->Name == "Grass") grass = t.get();
            if (t->Name == "Pond") water = t.get();
        }
        if (front.empty() || !grass || !water) throw std::runtime_error("the built content has no reference tiles");
        std::vector<Color32> px(size_t(IMI::PictureWidth) * IMI::PictureHeight);
        for (int e = 0; e < 3; ++e)
            for (int y = 64 - 32 * e; y < 96 - 32 * e; ++y)
                for (int x = 0; x < IMI::PictureWidth; ++x) px[size_t(y) * IMI::PictureWidth + size_t(x)] = IMI::BandColors[e];
        for (int r = 0; r < IMI::Rows; ++r)
            for (int c = 0; c < IMI::Columns; ++c) {
                const mireholt::TileSample* t = front[size_t(r * IMI::Columns + c) % front.size()];
                if (r >= 40 && r < 50 && c >= 10 && c < 30) t = water;
                if (r >= 5 && r < 12 && c >= 50 && c < 70) t = grass;
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) {
                        Color32 p = t->Pixels[size_t(y * 32 + x)];
                        if (p.a < 255) p = {44, 52, 70, 255};  // the board behind the item
                        px[size_t(32 * (59 - r) + y) * IMI::PictureWidth + size_t(32 * c + x)] = p;
                    }
            }
        auto texture = engine::Texture2D::Create(IMI::PictureWidth, IMI::PictureHeight);
        texture->SetPixels32(px);
        const std::vector<uint8_t> png = engine::ImageConversion::EncodeToPNG(*texture);
        picture = folder + "/board.png";
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// Steps the routine as the engine's frame loop does (a nested routine starts at once, its parent
// resumes in the frame it ends); returns each frame's CPU time.
std::vector<double> RunFrames(engine::IEnumerator routine) {
    std::vector<engine::IEnumerator> stack;
    stack.push_back(std::move(routine));
    std::vector<double> frames;
    while (!stack.empty()) {
        const double start = ThreadCpuMs();
        for (;;) {
            engine::IEnumerator& top = stack.back();
            if (!top.MoveNext()) {
                stack.pop_back();
                if (stack.empty()) break;
                continue;
            }
            if (auto* nested = std::get_if<std::unique_ptr<engine::IEnumerator>>(&top.Current())) {
                engine::IEnumerator child = std::move(**nested);
                stack.push_back(std::move(child));
                continue;
            }
            break;
        }
        frames.push_back(ThreadCpuMs() - start);
    }
    return frames;
}

void Import(benchmark::State& state, bool firstOfRun) {
    Fixture& f = TheFixture();
    double maxFrame = 0, frames = 0;
    for (auto _ : state) {
        if (firstOfRun) IMI::ResetTileLibrary();
        std::optional<ImageImportResult> result;
        const std::vector<double> times =
            RunFrames(IMI::ImportFile(f.picture, nullptr, [&](const ImageImportResult& r) { result = r; }));
        if (!result || !result->Success) {
            state.SkipWithError("the import failed");
            return;
        }
        double sum = 0;
        for (double t : times) {
            sum += t;
            maxFrame = std::max(maxFrame, t);
        }
        frames = double(times.size());
        if (std::getenv("PICTURE_BENCH_FRAMES"))
            for (size_t i = 0; i < times.size(); ++i) std::fprintf(stderr, "frame %zu: %.2f ms\n", i, times[i]);
        state.SetIterationTime(sum / 1e3);
        benchmark::DoNotOptimize(result);
    }
    state.counters["frame_max_ms"] = maxFrame;
    state.counters["frames"] = frames;
}

void BM_ImportFullBoardPicture(benchmark::State& state) { Import(state, false); }
void BM_ImportFullBoardPictureFirstOfRun(benchmark::State& state) { Import(state, true); }

BENCHMARK(BM_ImportFullBoardPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportFullBoardPictureFirstOfRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
