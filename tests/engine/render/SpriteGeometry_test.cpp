/*
 * Checks the sprite path that draws through SDL_RenderGeometry, using SDL's software renderer so
 * that no window or GPU is needed. The tests compare its picture with the CPU path's, count the
 * draw calls made for runs of quads, and follow a texture through the per-renderer cache from
 * upload to removal. Pixels are read back bottom row first, so both paths can be compared index by
 * index.
 */
#include "engine/render/SpriteGeometry.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/SdlTextureCache.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// SDL's software renderer on a memory surface, used the way the GPU window is used: through
// SDL_RenderGeometry, never by writing its pixels.
class SoftwareRenderer {
public:
    SoftwareRenderer(int w, int h) {
        // RGBA32 means the bytes r, g, b, a in that order on any machine, so Pixels can copy rows
        // straight into Color32.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~SoftwareRenderer() {
        // The order matters: SDL destroys a renderer's textures along with it, so the cache lets
        // go first, and the surface goes last because the renderer draws into it.
        SdlTextureCache::Forget(renderer_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RenderTarget target() const {
        RenderTarget t;
        t.width = surface_->w;
        t.height = surface_->h;
        t.renderer = renderer_;
        return t;
    }
    // Bottom row first, as the CPU path's render textures.
    std::vector<Color32> Pixels() const {
        // SDL may queue draw commands, so they are flushed before the surface is read.
        SDL_RenderFlush(renderer_);
        std::vector<Color32> out(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
        // SDL's top row, y = 0, goes to the last row of the output. Source rows are stepped by
        // pitch, which may be larger than w * 4.
        for (int y = 0; y < surface_->h; ++y)
            std::memcpy(&out[static_cast<size_t>(surface_->h - 1 - y) * static_cast<size_t>(surface_->w)],
                        static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                        static_cast<size_t>(surface_->w) * 4);
        return out;
    }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

class SpriteGeometryTest : public RenderFixture {};

TEST_F(SpriteGeometryTest, TheGeometryPathDrawsWhatTheCpuPathDraws) {
    Camera* cam = AddCamera();
    AddSprite("Red", {0, 0}, SpriteOf(Solid(kRed)), 0);
    AddSprite("Glass", {1, 1}, SpriteOf(Solid({0, 255, 0, 128})), 1);
    SpriteRenderer* quad = AddSprite("Quad", {-3, -2}, SpriteOf(Quadrants()), 2);
    quad->SetFlipX(true);
    SpriteRenderer* tinted = AddSprite("Tinted", {4, 2}, SpriteOf(Solid(kWhite)), 3);
    tinted->SetColor(Color(1, 0.5f, 0.25f, 1));

    const auto cpu = Draw(cam);
    SoftwareRenderer sw(kWidth, kHeight);
    cam->RenderInto(sw.target());
    const auto gpuLike = sw.Pixels();
    int worst = 0;
    for (size_t i = 0; i < cpu.size(); ++i) {
        // The largest difference in any one channel of any pixel decides, so a single wrong pixel
        // can't be averaged away.
        const int d = std::max({std::abs(cpu[i].r - gpuLike[i].r), std::abs(cpu[i].g - gpuLike[i].g),
                                std::abs(cpu[i].b - gpuLike[i].b), std::abs(cpu[i].a - gpuLike[i].a)});
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 2) << "rounding may differ by a step or two, nothing more";
}

TEST_F(SpriteGeometryTest, OneCallPerRunOfQuadsThatShareATexture) {
    auto atlas = Solid(kRed);
    auto other = Solid(kGreen);
    SoftwareRenderer sw(kWidth, kHeight);
    struct Case {
        std::vector<bool> fromAtlas;  // in draw order
        long long calls;
    };
    // Quads merge only with neighbours in draw order: atlas, other, atlas takes 3 calls although
    // two of them share a texture, because joining those would change what overlaps what.
    const Case cases[] = {{{true, true, true}, 1}, {{true, false, true}, 3}, {{true, true, false, false}, 2}};
    for (const Case& c : cases) {
        // Each case needs an empty scene, or the sprites of the case before would add to its
        // calls.
        ResetEngine();
        Camera* cam = AddCamera();
        int order = 0;
        for (bool a : c.fromAtlas) AddSprite("S", {float(order), 0}, SpriteOf(a ? atlas : other), order), ++order;
        // The counter keeps running across draws, so the test takes the difference.
        const long long before = SpriteGeometry::drawCalls();
        cam->RenderInto(sw.target());
        EXPECT_EQ(SpriteGeometry::drawCalls() - before, c.calls);
    }
}

TEST_F(SpriteGeometryTest, TexturesUploadOnceAndAgainWhenApplied) {
    SoftwareRenderer sw(4, 4);
    auto tex = Solid(kRed, 2);
    SdlTextureCache& cache = SdlTextureCache::For(sw.renderer());
    SDL_Texture* first = cache.Get(tex);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get(tex), first);

    // Drawn red, then green after Apply, through the same SDL texture.
    auto draw = [&] {
        // The source points at the tex variable itself, and the quad points at the source, so both
        // must outlive the Draw call.
        const TexelSource source{&tex, Rect(0, 0, 2, 2)};
        SpriteQuad q;
        q.source = &source;
        // Target y runs downwards here, so y = 4 is the bottom edge; the corners go bottom left,
        // bottom right, top right, top left.
        q.corners[0] = {0, 4};
        q.corners[1] = {4, 4};
        q.corners[2] = {4, 0};
        q.corners[3] = {0, 0};
        SpriteGeometry::Draw(sw.renderer(), {0, 0, 4, 4}, std::span<const SpriteQuad>(&q, 1));
        return sw.Pixels()[5];
    };
    EXPECT_EQ(draw(), kRed);
    tex->SetPixels32(std::vector<Color32>(4, kGreen));
    EXPECT_EQ(draw(), kRed) << "not applied yet";
    tex->Apply();
    EXPECT_EQ(draw(), kGreen);
    EXPECT_EQ(cache.size(), 1u);
    // The lambda captures tex by reference, so this drops the test's only hold on the texture, and
    // Sweep can then remove its entry.
    tex.reset();
    cache.Sweep();
    EXPECT_EQ(cache.size(), 0u);
}

} // namespace
} // namespace engine
