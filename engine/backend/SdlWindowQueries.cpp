/*
 * Answers from SDL's current window flags and keeps no state of its own beyond the window pointer,
 * so a change shows as soon as SDL records it.
 */
#include "engine/backend/SdlWindowQueries.h"

#include <SDL.h>

namespace engine {

WindowQueries::Handle SdlWindowQueries::GetActiveWindow() {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) ? handle() : kNoWindow;
}

bool SdlWindowQueries::IsZoomed(Handle window) {
    return window == handle() && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool SdlWindowQueries::ShowWindow(Handle window, int command) {
    // True below means the request went to SDL, whose calls report no result.
    if (window != handle()) return false;
    switch (command) {
    case SW_MAXIMIZE: SDL_MaximizeWindow(window_); return true;
    case SW_MINIMIZE: SDL_MinimizeWindow(window_); return true;
    case SW_RESTORE: SDL_RestoreWindow(window_); return true;
    default: return false;
    }
}

} // namespace engine
