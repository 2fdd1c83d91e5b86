#pragma once
#include "engine/backend/Backend.h"

struct SDL_Surface;

namespace engine {

// No window: SDL's software renderer draws into a surface in memory. Input comes only from the
// queue (scripts, tests).
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(const BackendOptions& options);
    ~HeadlessBackend() override;
    bool headless() const override { return true; }
    void PumpEvents() override;
    SDL_Renderer* renderer() override { return renderer_; }
    RenderTarget screenTarget() override;
    void BeginDraw() override;
    void Present() override {}
    std::shared_ptr<Texture2D> CaptureScreen() override;
    // Resizes the in-memory screen (tests of window-size dependent layout).
    void Resize(int width, int height);

private:
    void Create(int width, int height);
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace engine
