#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "engine/backend/Backend.h"
#include "engine/core/Screen.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace engine {

// SDL found no display to open a window on.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop window: SDL2, titled "Mireholt", resizable, maximisable, and borderless full screen
// of the desktop on request. Drawing goes through SDL's GPU renderer when there is one, into a
// frame texture that is copied to the window at Present (so the last frame can always be read
// back); without a GPU the frame is drawn in memory (sprites on the CPU) and copied to the
// window's surface. A window larger than the renderer's largest texture is drawn at that size
// and scaled up (said once in the log). A focused window's frames are paced by vsync, or capped at 60 a second where
// vsync is missing or faster than that; a window without focus runs 10 frames a second, and a
// minimised one draws nothing (its frames still run, 10 a second, so timers keep their time).
//
// Window events keep Screen right before the frame's components run (size, full-screen state,
// display size); Screen::SetResolution requests are carried out here; the close button asks
// Application::Quit. Mouse, wheel, keyboard, text and touch events become InputEvents with y
// flipped once: screenY = height − 1 − windowY. While it lives it answers WindowQueries
// (SdlWindowQueries) and the Window facade.
class SdlWindowBackend : public Backend {
public:
    // Opens the window in the options' mode, at their size (1280 × 720 when unset) but no larger
    // than the desktop. Throws NoDisplayError when SDL cannot reach a display, and
    // std::runtime_error when the window or its renderer cannot be made.
    explicit SdlWindowBackend(const BackendOptions& options);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    // The live window backend, or nullptr.
    static SdlWindowBackend* current();

    bool headless() const override { return false; }
    void PumpEvents() override;
    SDL_Renderer* renderer() override { return renderer_; }
    RenderTarget screenTarget() override;
    void BeginDraw() override;
    void Present() override;
    std::shared_ptr<Texture2D> CaptureScreen() override;
    void PaceFrame() override;
    bool visible() const override { return !minimized_; }
    bool focused() const { return focused_; }

    // Handles one window-system event as PumpEvents does (tests push synthetic ones).
    void HandleEvent(const SDL_Event& event);

    SDL_Window* window() const { return window_; }
    // True when drawing runs on the GPU (false: in memory, on the CPU).
    bool accelerated() const { return memory_ == nullptr; }
    bool vsync() const { return vsync_; }
    bool maximized() const;
    void Maximize();
    void Restore();
    // The window's size on the desktop (its drawing area may differ on high-density displays).
    void WindowSize(int& width, int& height) const;

private:
    void CreateDrawing();
    void DestroyDrawing();
    void ResizeMemory();
    // The window's size in pixels, no larger than the largest texture the renderer makes.
    void DrawnSize(int& width, int& height);
    // Makes or keeps the frame texture for the drawn size (GPU only).
    void PrepareFrame(int width, int height);
    void UpdateScreen();
    void ApplyMode(int width, int height, FullScreenMode mode);
    Vector2 ToScreen(float windowX, float windowY) const;
    int TouchId(int64_t finger, bool release);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // GPU: the frame is drawn into the top left of this texture, then copied to the window. The
    // texture is at least the desktop's size and only grows (in steps), so a window dragged
    // through many sizes does not make (and the driver keep) a texture for each.
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;        // the drawn part
    int frameCapacityW_ = 0, frameCapacityH_ = 0;  // the texture
    int settledFrames_ = 0;                        // frames drawn at the current size
    bool resized_ = false;                         // since the memory was last given back
    int failedWidth_ = 0, failedHeight_ = 0;       // a size no texture could be made for
    // The renderer's largest texture (0: not known); a larger window is drawn at this size and
    // scaled up.
    int maxTextureW_ = 0, maxTextureH_ = 0;
    bool clampLogged_ = false;
    // No GPU: the frame in memory, RGBA, with a software renderer on it.
    SDL_Surface* memory_ = nullptr;
    bool vsync_ = false;
    bool presented_ = false;
    std::map<int64_t, int> touches_;
    // Frame pacing.
    std::chrono::steady_clock::time_point nextFrame_;
    std::chrono::steady_clock::time_point lastPresent_;
    double averageInterval_ = 0.0;
    bool cap_ = true;
    bool focused_ = true;
    bool minimized_ = false;
};

} // namespace engine
