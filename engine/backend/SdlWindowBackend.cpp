#include "engine/backend/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/backend/SdlKeyMap.h"
#include "engine/backend/SdlWindowQueries.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SdlTextureCache.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

SdlWindowBackend* g_current = nullptr;

constexpr std::chrono::nanoseconds kFramePeriod(16666667);
// Frames of a window nobody is looking at: enough for timers, downloads and animations to go on.
constexpr std::chrono::milliseconds kBackgroundFramePeriod(100);
// Frame textures are made in whole steps of this many pixels each way.
constexpr int kFrameStep = 256;
// Frames a new window size is kept before the memory freed on the way is given back.
constexpr int kSettleFrames = 30;
// The software frame is memory of our own; this bounds it as a texture limit bounds the GPU's.
constexpr int kMaxMemoryFrame = 16384;

int StepUp(int n) { return (n + kFrameStep - 1) / kFrameStep * kFrameStep; }

// A vsync that lets frames through faster than this does not hold the loop near 60 a second.
constexpr double kFastestVsyncInterval = 0.012;

void Queue(InputEvent e) { InputSystem::QueueEvent(std::move(e)); }

int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Copies a top-row-first RGBA picture into a new texture, bottom row first.
std::shared_ptr<Texture2D> TextureFromTopDown(const uint8_t* pixels, int pitch, int w, int h) {
    auto tex = Texture2D::Create(w, h, TextureFormat::RGBA32);
    auto data = tex->rawTextureData();
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&data[static_cast<size_t>(h - 1 - y) * row], pixels + static_cast<ptrdiff_t>(y) * pitch, row);
    tex->Apply();
    return tex;
}

} // namespace

SdlWindowBackend* SdlWindowBackend::current() { return g_current; }

SdlWindowBackend::SdlWindowBackend(const BackendOptions& options) {
    // Without a display SDL falls back on drivers that show nothing; only take one when asked. A
    // busy X server sometimes refuses SDL's first connection, so a named display is tried again.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool displayNamed = (SDL_getenv("DISPLAY") && *SDL_getenv("DISPLAY")) ||
                              (SDL_getenv("WAYLAND_DISPLAY") && *SDL_getenv("WAYLAND_DISPLAY"));
    constexpr int kAttempts = 6;
    for (int attempt = 1;; ++attempt) {
        const bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        std::string failure;
        if (!initialised) {
            failure = SDL_GetError();
        } else {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!(driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
                  !(asked && SDL_strcasecmp(asked, driver) == 0)))
                break;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            failure = "no window system answered; SDL could only offer its " + std::string(driver) + " driver";
        }
        if (!displayNamed || attempt == kAttempts) throw NoDisplayError(failure);
        std::this_thread::sleep_for(std::chrono::milliseconds(40 * attempt));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    int width = options.width > 0 ? options.width : 1280;
    int height = options.height > 0 ? options.height : 720;
    // Larger than the desktop it could not be shown whole, and would be shrunk a moment later.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        width = std::min(width, desktop.w);
        height = std::min(height, desktop.h);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + why);
    }
    try {
        if (!options.software) {
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        }
        if (renderer_) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(renderer_, &info) == 0) {
                vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
                maxTextureW_ = info.max_texture_width;
                maxTextureH_ = info.max_texture_height;
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            ResizeMemory();
        }
    } catch (...) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    cap_ = !vsync_;
    const Uint32 shown = SDL_GetWindowFlags(window_);
    minimized_ = (shown & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    // A window manager may hand focus over a moment later, or never (a bare X server): until it
    // says otherwise the window counts as the one the user looks at.
    focused_ = true;
    SDL_StartTextInput();
    InputSystem::SetDevicesPresent(true, true, SDL_GetNumTouchDevices() > 0);
    Screen::SetModeHandler([this](int w, int h, FullScreenMode mode) { ApplyMode(w, h, mode); });
    WindowQueries::Set(std::make_shared<SdlWindowQueries>(window_));
    UpdateScreen();
    nextFrame_ = lastPresent_ = std::chrono::steady_clock::now();
    g_current = this;
}

SdlWindowBackend::~SdlWindowBackend() {
    if (g_current == this) g_current = nullptr;
    Screen::SetModeHandler(nullptr);
    WindowQueries::Set(nullptr);
    SDL_StopTextInput();
    DestroyDrawing();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::DestroyDrawing() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameCapacityW_ = frameCapacityH_ = 0;
    if (renderer_) {
        SdlTextureCache::Forget(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    renderer_ = nullptr;
    if (memory_) SDL_FreeSurface(memory_);
    memory_ = nullptr;
}

void SdlWindowBackend::DrawnSize(int& width, int& height) {
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int maxW = memory_ || !renderer_ ? kMaxMemoryFrame : maxTextureW_;
    const int maxH = memory_ || !renderer_ ? kMaxMemoryFrame : maxTextureH_;
    const bool clamped = (maxW > 0 && width > maxW) || (maxH > 0 && height > maxH);
    if (!clamped) return;
    if (!clampLogged_) {
        Debug::LogWarning("The window (" + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels) is larger than the largest picture the renderer draws (" + std::to_string(maxW) +
                          " x " + std::to_string(maxH) + "); it is drawn at that size and scaled up");
        clampLogged_ = true;
    }
    if (maxW > 0) width = std::min(width, maxW);
    if (maxH > 0) height = std::min(height, maxH);
}

void SdlWindowBackend::ResizeMemory() {
    int w = 0, h = 0;
    DrawnSize(w, h);
    if (memory_ && memory_->w == w && memory_->h == h) return;
    DestroyDrawing();
    memory_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!memory_) throw std::runtime_error(std::string("cannot make the frame in memory: ") + SDL_GetError());
    // The copy to the window replaces its pixels; it must not blend.
    SDL_SetSurfaceBlendMode(memory_, SDL_BLENDMODE_NONE);
    renderer_ = SDL_CreateSoftwareRenderer(memory_);
    if (!renderer_) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlWindowBackend::UpdateScreen() {
    int w = 0, h = 0;
    if (memory_) {
        try {
            ResizeMemory();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
        if (memory_) w = memory_->w, h = memory_->h;
    } else {
        DrawnSize(w, h);
    }
    Screen::SetSize(w, h);
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
        Screen::SetFullScreenState(true, FullScreenMode::FullScreenWindow);
    else if (flags & SDL_WINDOW_FULLSCREEN)
        Screen::SetFullScreenState(true, FullScreenMode::ExclusiveFullScreen);
    else if (flags & SDL_WINDOW_MAXIMIZED)
        Screen::SetFullScreenState(false, FullScreenMode::MaximizedWindow);
    else
        Screen::SetFullScreenState(false, FullScreenMode::Windowed);
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode;
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) Screen::SetDisplaySize(mode.w, mode.h);
    float dpi = 0.0f;
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) Screen::SetDpi(dpi);
}

void SdlWindowBackend::ApplyMode(int width, int height, FullScreenMode mode) {
    switch (mode) {
    case FullScreenMode::ExclusiveFullScreen:
    case FullScreenMode::FullScreenWindow:
        // Always the borderless desktop kind: changing the display's own mode is never wanted.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    case FullScreenMode::MaximizedWindow:
        SDL_SetWindowFullscreen(window_, 0);
        SDL_MaximizeWindow(window_);
        break;
    case FullScreenMode::Windowed:
        SDL_SetWindowFullscreen(window_, 0);
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
        if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
        break;
    }
    // What the window system has done already shows now; the rest arrives as window events.
    UpdateScreen();
}

bool SdlWindowBackend::maximized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }
void SdlWindowBackend::Maximize() { SDL_MaximizeWindow(window_); }
void SdlWindowBackend::Restore() { SDL_RestoreWindow(window_); }
void SdlWindowBackend::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

Vector2 SdlWindowBackend::ToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(Screen::height()) - 1.0f - y * sy};
}

int SdlWindowBackend::TouchId(int64_t finger, bool release) {
    auto it = touches_.find(finger);
    int id;
    if (it != touches_.end()) {
        id = it->second;
    } else {
        auto used = [&](int v) {
            for (auto& [f, u] : touches_)
                if (u == v) return true;
            return false;
        };
        for (id = 0; used(id); ++id) {
        }
        touches_[finger] = id;
    }
    if (release) touches_.erase(finger);
    return id;
}

void SdlWindowBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit(0);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(window_)) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit(0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            Queue(InputEvent::FocusLost());
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            UpdateScreen();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateScreen();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION:
        Queue(InputEvent::MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int b = MouseButton(e.button.button);
        if (b < 0) break;
        Queue(InputEvent::MouseMove(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        Queue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseButtonDown(b) : InputEvent::MouseButtonUp(b));
        break;
    }
    case SDL_MOUSEWHEEL: {
        // One notch is 1.0; SDL's y is positive away from the user, as ours.
        float dy = e.wheel.preciseY, dx = e.wheel.preciseX;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy, dx = -dx;
        Queue(InputEvent::MouseWheel(dy, dx));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;  // a held key is one press
        auto k = SdlKeyMap::ToKeyCode(e.key.keysym.sym, e.key.keysym.scancode);
        if (!k) break;
        Queue(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(*k) : InputEvent::KeyUp(*k));
        break;
    }
    case SDL_TEXTINPUT:
        Queue(InputEvent::TextInput(e.text.text));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Vector2 p = ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        const int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
        if (e.type == SDL_FINGERDOWN) Queue(InputEvent::TouchBegan(id, p));
        else if (e.type == SDL_FINGERMOTION) Queue(InputEvent::TouchMoved(id, p));
        else Queue(InputEvent::TouchEnded(id, p));
        break;
    }
    default:
        break;
    }
}

void SdlWindowBackend::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

RenderTarget SdlWindowBackend::screenTarget() {
    RenderTarget t;
    t.renderer = renderer_;
    if (memory_) {
        t.width = memory_->w;
        t.height = memory_->h;
        t.top = static_cast<uint8_t*>(memory_->pixels);
        t.pitch = memory_->pitch;
    } else {
        t.width = frame_ ? frameWidth_ : Screen::width();
        t.height = frame_ ? frameHeight_ : Screen::height();
    }
    return t;
}

// The frame texture is made at least as large as the desktop, so that resizing the window within
// it never makes another, and it only ever grows: SDL's GL renderer keeps a framebuffer for each
// texture size drawn into, and the driver keeps that size's last texture alive with it, so every
// texture size made stays in memory until the renderer goes.
void SdlWindowBackend::PrepareFrame(int w, int h) {
    const bool sameSize = w == frameWidth_ && h == frameHeight_;
    if (!sameSize) resized_ = true;
    settledFrames_ = sameSize ? settledFrames_ + 1 : 0;
    if (resized_ && settledFrames_ >= kSettleFrames) {
        resized_ = false;
#if defined(__GLIBC__)
        // The driver's buffers of every size passed through were freed, but the allocator keeps
        // such memory for itself unless asked; without this a window dragged through many sizes
        // stays tens of megabytes larger.
        malloc_trim(0);
#endif
    }
    frameWidth_ = w;
    frameHeight_ = h;
    if (frame_ && w <= frameCapacityW_ && h <= frameCapacityH_) return;
    int floorW = 0, floorH = 0;
    SDL_DisplayMode desktop;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0) {
        floorW = desktop.w;
        floorH = desktop.h;
    }
    const int needW = StepUp(std::max({w, floorW, frameCapacityW_}));
    const int needH = StepUp(std::max({h, floorH, frameCapacityH_}));
    const int wantW = maxTextureW_ > 0 ? std::min(needW, maxTextureW_) : needW;
    const int wantH = maxTextureH_ > 0 ? std::min(needH, maxTextureH_) : needH;
    if (frame_) {
        // Given back before the next is made, so two never live at once.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        frameCapacityW_ = frameCapacityH_ = 0;
    }
    if (!SDL_RenderTargetSupported(renderer_) || (w == failedWidth_ && h == failedHeight_)) return;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, wantW, wantH);
    if (!frame_) {
        // Said once a size; the frame is drawn straight into the window meanwhile.
        Debug::LogWarning(std::string("No frame texture; screenshots read the window: ") + SDL_GetError());
        failedWidth_ = w;
        failedHeight_ = h;
        return;
    }
    failedWidth_ = failedHeight_ = 0;
    frameCapacityW_ = wantW;
    frameCapacityH_ = wantH;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
}

void SdlWindowBackend::BeginDraw() {
    if (!memory_) {
        int w = 0, h = 0;
        DrawnSize(w, h);
        PrepareFrame(w, h);
        if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    presented_ = false;
}

void SdlWindowBackend::Present() {
    if (memory_) {
        SDL_RenderFlush(renderer_);
        SDL_Surface* ws = SDL_GetWindowSurface(window_);
        if (!ws || SDL_BlitSurface(memory_, nullptr, ws, nullptr) != 0 || SDL_UpdateWindowSurface(window_) != 0)
            Debug::LogError(std::string("Cannot show the frame: ") + SDL_GetError());
    } else {
        if (frame_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            const SDL_Rect drawn{0, 0, frameWidth_, frameHeight_};
            SDL_RenderCopy(renderer_, frame_, &drawn, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }
    presented_ = true;
}

std::shared_ptr<Texture2D> SdlWindowBackend::CaptureScreen() {
    if (memory_) {
        SDL_RenderFlush(renderer_);
        return TextureFromTopDown(static_cast<const uint8_t*>(memory_->pixels), memory_->pitch, memory_->w, memory_->h);
    }
    if (!frame_ && presented_) {
        Debug::LogError("The window's last frame cannot be read back after it was shown");
        return nullptr;
    }
    SDL_Texture* old = SDL_GetRenderTarget(renderer_);
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    int w = frame_ ? frameWidth_ : 0, h = frame_ ? frameHeight_ : 0;
    if (!frame_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const SDL_Rect drawn{0, 0, w, h};
    const int ok = SDL_RenderReadPixels(renderer_, frame_ ? &drawn : nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    if (frame_) SDL_SetRenderTarget(renderer_, old);
    if (ok != 0 || w <= 0 || h <= 0) {
        Debug::LogError(std::string("Cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    return TextureFromTopDown(pixels.data(), w * 4, w, h);
}

void SdlWindowBackend::PaceFrame() {
    auto now = std::chrono::steady_clock::now();
    if (minimized_ || !focused_) {
        // Nobody is looking: a few frames a second. Waiting on events would stop timers.
        std::this_thread::sleep_until(lastPresent_ + kBackgroundFramePeriod);
        lastPresent_ = nextFrame_ = std::chrono::steady_clock::now();
        averageInterval_ = 0.0;
        return;
    }
    // Time since the last frame began, our own sleep excluded: if vsync holds the loop at about
    // 60 a second this is near 16 ms; much less means it does not.
    const double interval = std::chrono::duration<double>(now - lastPresent_).count();
    averageInterval_ = averageInterval_ == 0.0 ? interval : averageInterval_ * 0.95 + interval * 0.05;
    cap_ = !vsync_ || averageInterval_ < kFastestVsyncInterval;
    if (cap_) {
        if (nextFrame_ < now - std::chrono::milliseconds(100)) nextFrame_ = now;  // fell behind: start again
        std::this_thread::sleep_until(nextFrame_);
        nextFrame_ += kFramePeriod;
    }
    lastPresent_ = std::chrono::steady_clock::now();
}

} // namespace engine
