#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"

struct SDL_Renderer;

namespace engine {

class Texture2D;

// How the screen opens: a window's size and mode from its first frame (headless: the size).
struct BackendOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Mireholt";
    // Borderless full screen of the desktop; width and height are then the size to come back to.
    bool fullScreen = false;
    bool maximized = false;
    // Window only: draw in memory on the CPU even where a GPU renderer exists (tests of that path).
    bool software = false;
};

// What the frame loop needs of a window system: events in, pixels out. The SDL window and the
// headless (in-memory, software) backend both draw through an SDL renderer.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Reads window-system events: queues input (y flipped to a bottom-left origin), keeps Screen
    // up to date, and turns the close button into Application::Quit.
    virtual void PumpEvents() = 0;
    // The renderer that draws this frame (cleared at the start of the Render phase).
    virtual SDL_Renderer* renderer() = 0;
    // The screen as a drawing target: its pixels when they are in memory (drawn on the CPU),
    // always with the renderer.
    virtual RenderTarget screenTarget() = 0;
    virtual void BeginDraw() = 0;
    virtual void Present() = 0;
    // The frame drawn so far (the last one after Present), bottom row first, as textures are.
    virtual std::shared_ptr<Texture2D> CaptureScreen() = 0;
    // Keeps about 60 frames a second when nothing else paces the loop; fewer when nobody looks.
    virtual void PaceFrame() {}
    // False while nothing drawn could be seen (a minimised window): the frame's drawing and
    // showing are left out, everything else runs.
    virtual bool visible() const { return true; }
};

} // namespace engine
