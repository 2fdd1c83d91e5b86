/*
 * Passes size and mode requests to the backend's handler or, when none is set, applies them
 * directly to the stored state.
 */
#include "engine/core/Screen.h"

namespace engine {

void Screen::SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}

void Screen::SetResolution(int w, int h, FullScreenMode mode) {
    // With a handler, nothing is stored here.
    if (handler_) handler_(w, h, mode);
    else {
        SetSize(w, h);
        fullScreenMode_ = mode;
        fullScreen_ = mode != FullScreenMode::Windowed && mode != FullScreenMode::MaximizedWindow;
    }
}

void Screen::SetFullScreen(bool fs) {
    SetResolution(fs ? displayWidth_ : width_, fs ? displayHeight_ : height_,
                  fs ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

} // namespace engine
