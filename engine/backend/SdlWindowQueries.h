#pragma once
#include "engine/platform/WindowQueries.h"

struct SDL_Window;

namespace engine {

// WindowQueries answered by our SDL window: it is the active window while it has the keyboard
// focus, its handle is the SDL window, and ShowWindow maximises, minimises or restores it.
class SdlWindowQueries : public WindowQueries {
public:
    static constexpr int SW_MINIMIZE = 6;
    static constexpr int SW_RESTORE = 9;

    explicit SdlWindowQueries(SDL_Window* window) : window_(window) {}
    Handle handle() const { return reinterpret_cast<Handle>(window_); }

    Handle GetActiveWindow() override;
    bool IsZoomed(Handle window) override;
    // SW_MAXIMIZE, SW_MINIMIZE and SW_RESTORE; other commands return false.
    bool ShowWindow(Handle window, int command) override;

private:
    SDL_Window* window_;
};

} // namespace engine
