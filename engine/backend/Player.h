#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderPassSink.h"

namespace engine {

struct PlayerOptions {
    // No window: the software renderer draws in memory and the clock is fixed.
    bool headless = true;
    BackendOptions backend;
};

// The engine put together: the frame loop, a backend (window or memory), input and drawing.
// The Render phase clears the screen, then runs the render passes: the cameras first, then the
// passes others add (the UI's canvases). FrameEnd shows the frame and paces the loop. While the
// backend is not visible (a minimised window) frames are not drawn; the rest of each frame runs.
class Player : public RenderPassSink {
public:
    // Without `headless` opens the window; throws NoDisplayError (SdlWindowBackend.h) when there
    // is no display, std::runtime_error when the window cannot be made.
    explicit Player(PlayerOptions options);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static Player* current();
    Runtime& runtime() { return *runtime_; }
    Backend& backend() { return *backend_; }

    void Boot(int firstSceneIndex) { runtime_->Boot(firstSceneIndex); }
    void Step() { runtime_->Step(); }
    bool finished() const { return runtime_->finished(); }

    // Writes the last drawn frame as a PNG. False with a readable error on failure.
    bool SaveScreenshot(const std::string& path, std::string* error);

    void AddRenderPass(std::function<void(SDL_Renderer*)> pass, int order = kDefaultPassOrder) override;

private:
    struct Pass {
        int order;
        std::function<void(SDL_Renderer*)> draw;
    };
    PlayerOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Backend> backend_;
    std::vector<Pass> renderPasses_;
    // Whether this frame was drawn (a minimised window's are not), so that it is shown.
    bool drawn_ = true;
};

} // namespace engine
