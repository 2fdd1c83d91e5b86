// A full editor board: 80 × 60 cells in five layers, 24,000 sprites of 32 × 32 texels from one
// atlas, with the whole board in view.
//   BoardFrame: one frame into a 1280 × 720 screen in memory (the headless and no-GPU path);
//     goal at most 8 ms. Also with the work kept on one thread, and on four.
//   BoardFrameThroughSdlGeometry: the same through SDL_RenderGeometry on SDL's software
//     renderer, the path GPU windows take, for comparison.
//   BoardExport: a 2560 × 1920 render into a render texture, read back and encoded as PNG
//     (the map image export); goal at most 150 ms.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/ParallelFor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

constexpr int kBoardWidth = 80, kBoardHeight = 60, kLayers = 5;

// 256 tiles of 32 × 32: flat colours with dark outlines; the upper layers' tiles leave their
// outer ring transparent, as decorations and attachments do.
std::shared_ptr<Texture2D> Atlas() {
    auto tex = Texture2D::Create(512, 512);
    tex->SetFilterMode(FilterMode::Point);
    std::vector<Color32> px(512 * 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            const int tile = (y / 32) * 16 + x / 32, tx = x % 32, ty = y % 32;
            const uint8_t r = uint8_t(40 + tile * 37 % 200), g = uint8_t(60 + tile * 53 % 180), b = uint8_t(50 + tile * 71 % 190);
            const bool outline = tx == 0 || ty == 0 || tx == 31 || ty == 31;
            const bool decoration = tile >= 64;
            const bool ring = tx < 4 || ty < 4 || tx > 27 || ty > 27;
            Color32 c = outline ? Color32(uint8_t(r / 3), uint8_t(g / 3), uint8_t(b / 3), 255) : Color32(r, g, b, 255);
            if (decoration && ring) c = Color32(0, 0, 0, 0);
            px[size_t(y) * 512 + size_t(x)] = c;
        }
    }
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}

// The board, and a camera of size 30 centred on it (60 units tall: the whole board in view).
Camera* BuildBoard() {
    World::Get().Reset();
    auto atlas = Atlas();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int t = 0; t < 256; ++t)
        sprites.push_back(Sprite::Create(atlas, Rect(float(t % 16 * 32), float(t / 16 * 32), 32, 32), {0.5f, 0.5f}, 32));
    auto* board = GameObject::New("Board");
    for (int layer = 0; layer < kLayers; ++layer) {
        for (int y = 0; y < kBoardHeight; ++y) {
            for (int x = 0; x < kBoardWidth; ++x) {
                auto* go = GameObject::New("Piece");
                go->transform()->SetParent(board->transform(), false);
                go->transform()->SetLocalPosition({float(x) + 0.5f, float(y) + 0.5f, 0});
                auto* r = go->AddComponent<SpriteRenderer>();
                const int tile = layer == 0 ? (x * 7 + y * 3) % 64 : 64 + (x * 5 + y * 11 + layer * 13) % 192;
                r->SetSprite(sprites[size_t(tile)]);
                r->SetSortingOrder(layer * 10);
            }
        }
    }
    auto* camObject = GameObject::New("Camera");
    camObject->transform()->SetPosition({kBoardWidth / 2.0f, kBoardHeight / 2.0f, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetOrthographicSize(kBoardHeight / 2.0f);
    return cam;
}

// The argument caps the worker threads (-1: all of them; 0: the calling thread alone).
void BM_BoardFrame(benchmark::State& state) {
    ParallelFor::SetMaxWorkers(static_cast<int>(state.range(0)));
    Camera* cam = BuildBoard();
    HeadlessBackend screen(BackendOptions{1280, 720});
    for (auto _ : state) {
        screen.BeginDraw();
        cam->RenderInto(screen.screenTarget());
        benchmark::DoNotOptimize(screen.screenTarget().top);
    }
    state.counters["sprites"] = kBoardWidth * kBoardHeight * kLayers;
    World::Get().Reset();
    ParallelFor::SetMaxWorkers(-1);
}
BENCHMARK(BM_BoardFrame)->Arg(-1)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_BoardFrameThroughSdlGeometry(benchmark::State& state) {
    Camera* cam = BuildBoard();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    RenderTarget target;
    target.width = 1280;
    target.height = 720;
    target.renderer = renderer;
    const long long calls = SpriteGeometry::drawCalls();
    for (auto _ : state) {
        cam->RenderInto(target);
        SDL_RenderFlush(renderer);
    }
    state.counters["geometry_calls_per_frame"] =
        double(SpriteGeometry::drawCalls() - calls) / double(state.iterations());
    SdlTextureCache::Forget(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    World::Get().Reset();
}
BENCHMARK(BM_BoardFrameThroughSdlGeometry)->Unit(benchmark::kMillisecond);

void BM_BoardExport(benchmark::State& state, TextureFormat readbackFormat) {
    ParallelFor::SetMaxWorkers(static_cast<int>(state.range(0)));
    Camera* cam = BuildBoard();
    auto rt = RenderTexture::Create(2560, 1920, 24);
    auto readback = Texture2D::Create(2560, 1920, readbackFormat);
    size_t bytes = 0;
    for (auto _ : state) {
        cam->SetTargetTexture(rt);
        cam->Render();
        RenderTexture::SetActive(rt);
        readback->ReadPixels(Rect(0, 0, 2560, 1920), 0, 0);
        readback->Apply();
        cam->SetTargetTexture(nullptr);
        RenderTexture::SetActive(nullptr);
        const auto png = ImageConversion::EncodeToPNG(*readback);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_KiB"] = double(bytes) / 1024.0;
    World::Get().Reset();
    ParallelFor::SetMaxWorkers(-1);
}
BENCHMARK_CAPTURE(BM_BoardExport, rgba32, TextureFormat::RGBA32)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardExport, rgb24, TextureFormat::RGB24)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BoardExportRenderOnly(benchmark::State& state) {
    Camera* cam = BuildBoard();
    auto rt = RenderTexture::Create(2560, 1920, 24);
    for (auto _ : state) cam->RenderInto(rt->target());
    World::Get().Reset();
}
BENCHMARK(BM_BoardExportRenderOnly)->Unit(benchmark::kMillisecond);

} // namespace
