// Encoding and decoding an exported board picture: 2560 × 1920, 32 × 32 cells of flat colour
// with dark outlines, as the map export renders it. The export's budget for render, read-back
// and encode together is 150 ms; the PNG encode is meant to stay under about 120 ms of it.
#include <benchmark/benchmark.h>

#include "engine/render/ImageConversion.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color32;
using engine::ImageConversion;
using engine::Texture2D;
using engine::TextureFormat;

// Builds the same picture on every call, because the seed is fixed, so times and file sizes can be
// compared between runs and formats.
std::shared_ptr<Texture2D> BoardPicture(TextureFormat format) {
    const int w = 2560, h = 1920, cell = 32;
    const Color32 palette[] = {{70, 57, 52, 255},  {121, 69, 52, 255}, {191, 66, 1, 255},  {40, 140, 60, 255},
                               {60, 90, 120, 255}, {200, 190, 150, 255}, {30, 30, 40, 255}, {150, 150, 160, 255}};
    std::vector<Color32> px(size_t(w) * size_t(h));
    uint32_t seed = 12345;
    std::vector<Color32> cellColour(size_t(w / cell) * size_t(h / cell));
    for (auto& c : cellColour) {
        // The unsigned product wraps at 32 bits by design. The index comes from the top byte
        // because the lowest three bits of this generator repeat every eight steps, which would
        // give a regular colour pattern.
        seed = seed * 1664525u + 1013904223u;
        c = palette[(seed >> 24) % 8];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel (100, 40) lies in column 3 of row 1, so it takes entry 1 * 80 + 3 = 83.
            const Color32 fill = cellColour[size_t(y / cell) * size_t(w / cell) + size_t(x / cell)];
            // Both edge pixels of a cell are dark, so neighbouring cells meet in a line two pixels
            // wide around 30 × 30 flat interiors.
            const bool outline = x % cell == 0 || x % cell == cell - 1 || y % cell == 0 || y % cell == cell - 1;
            px[size_t(y) * size_t(w) + size_t(x)] =
                outline ? Color32(uint8_t(fill.r / 3), uint8_t(fill.g / 3), uint8_t(fill.b / 3), 255) : fill;
        }
    }
    auto tex = Texture2D::Create(w, h, format);
    tex->SetPixels32(px);
    return tex;
}

void BM_EncodeToPNG(benchmark::State& state, TextureFormat format) {
    // Built before the loop, so only the encoding is timed.
    auto tex = BoardPicture(format);
    size_t bytes = 0;
    for (auto _ : state) {
        auto file = ImageConversion::EncodeToPNG(*tex);
        bytes = file.size();
        // Keeps the compiler from dropping an encode whose result is otherwise barely used.
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_KiB"] = double(bytes) / 1024.0;
}
BENCHMARK_CAPTURE(BM_EncodeToPNG, rgba32, TextureFormat::RGBA32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeToPNG, rgb24, TextureFormat::RGB24)->Unit(benchmark::kMillisecond);

void BM_EncodeToJPG(benchmark::State& state) {
    // JPEG stores no alpha, so the three-channel format is enough here.
    auto tex = BoardPicture(TextureFormat::RGB24);
    size_t bytes = 0;
    for (auto _ : state) {
        auto file = ImageConversion::EncodeToJPG(*tex, 75);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_KiB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_EncodeToJPG)->Unit(benchmark::kMillisecond);

void BM_LoadImagePNG(benchmark::State& state) {
    const auto file = ImageConversion::EncodeToPNG(*BoardPicture(TextureFormat::RGBA32));
    // One texture serves all rounds: the first decode meets a 2 × 2 target, later ones whatever
    // the round before left in it.
    auto tex = Texture2D::Create(2, 2, TextureFormat::RGBA32);
    for (auto _ : state) {
        if (!ImageConversion::LoadImage(*tex, file))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(tex->GetRawTextureData().data());
    }
}
BENCHMARK(BM_LoadImagePNG)->Unit(benchmark::kMillisecond);

} // namespace
