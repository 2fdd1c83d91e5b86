#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Runtime.h"

namespace engine {

struct PlayerOptions {
    bool headless = true;
    BackendOptions backend;
};

// The engine put together: the frame loop, a backend (window or memory), input and drawing.
class Player {
public:
    explicit Player(PlayerOptions options);
    ~Player();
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

    // Drawing of the frame (cameras, canvases) plugs in here, in the order added.
    void AddRenderPass(std::function<void(SDL_Renderer*)> pass);

private:
    PlayerOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Backend> backend_;
    std::vector<std::function<void(SDL_Renderer*)>> renderPasses_;
};

} // namespace engine
