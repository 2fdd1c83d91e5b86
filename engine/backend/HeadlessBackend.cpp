/*
 * Draws into a surface in memory through SDL's software renderer. Create makes the surface and
 * renderer and reports their size to Screen; the constructor, Resize and the handler given to
 * Screen go through it, so a new size replaces both objects. BeginDraw clears the pixels directly,
 * and CaptureScreen copies them out bottom row first.
 */
#include "engine/backend/HeadlessBackend.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {

HeadlessBackend::HeadlessBackend(const BackendOptions& options) {
    Create(options.width, options.height);
    // A resolution asked for (a script's resize) resizes the in-memory screen.
    Screen::SetModeHandler([this](int w, int h, FullScreenMode) { Create(w, h); });
}

HeadlessBackend::~HeadlessBackend() {
    // The handler holds this, so it is removed before anything is freed.
    Screen::SetModeHandler(nullptr);
    if (renderer_) {
        // Cached textures belong to the renderer and are dropped while it still exists; the
        // renderer in turn goes before the surface it draws into.
        SdlTextureCache::Forget(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

// A renderer or RenderTarget obtained before this call dangles after it, so callers must ask for
// them again.
void HeadlessBackend::Create(int width, int height) {
    if (renderer_) {
        SdlTextureCache::Forget(renderer_);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_) SDL_FreeSurface(surface_);
    // A zero or negative side becomes 1: Create(0, 600) makes a 1 x 600 screen.
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface_) throw std::runtime_error(std::string("cannot create the screen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Screen::SetSize(width, height);
    Screen::SetDisplaySize(width, height);
}

void HeadlessBackend::Resize(int width, int height) { Create(width, height); }

void HeadlessBackend::PumpEvents() {}

RenderTarget HeadlessBackend::screenTarget() {
    RenderTarget t;
    t.width = surface_->w;
    t.height = surface_->h;
    t.top = static_cast<uint8_t*>(surface_->pixels);
    t.pitch = surface_->pitch;
    t.renderer = renderer_;
    return t;
}

void HeadlessBackend::BeginDraw() {
    // The screen is in memory: clear it there, on as many threads as a big one is worth.
    SDL_RenderFlush(renderer_);
    SpriteRasterizer::Fill(screenTarget(), {0, 0, surface_->w, surface_->h}, Color32(0, 0, 0, 255));
}

std::shared_ptr<Texture2D> HeadlessBackend::CaptureScreen() {
    // SDL batches drawing; without the flush the last calls could be missing from the pixels.
    SDL_RenderFlush(renderer_);
    int w = surface_->w, h = surface_->h;
    auto tex = Texture2D::Create(w, h, TextureFormat::RGBA32);
    auto data = tex->rawTextureData();
    SDL_LockSurface(surface_);
    // Rows are copied one at a time because the surface's pitch may exceed w * 4. With h = 720,
    // source row 0 lands in texture row 719.
    const auto* src = static_cast<const uint8_t*>(surface_->pixels);
    // The surface is top row first; textures are bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(&data[static_cast<size_t>(h - 1 - y) * w * 4], src + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(surface_);
    tex->Apply();
    return tex;
}

} // namespace engine
