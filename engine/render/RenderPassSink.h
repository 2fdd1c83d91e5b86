#pragma once
#include <functional>

struct SDL_Renderer;

namespace engine {

// Where drawing is added to every frame (the player); the UI draws through it without knowing
// the backend.
class RenderPassSink {
public:
    // Passes run in ascending order, passes of equal order in the order added.
    static constexpr int kCameraPassOrder = 0;
    static constexpr int kDefaultPassOrder = 100;

    virtual ~RenderPassSink() = default;
    // Adds drawing to every frame, after the cameras unless told otherwise.
    virtual void AddRenderPass(std::function<void(SDL_Renderer*)> pass, int order = kDefaultPassOrder) = 0;
};

} // namespace engine
