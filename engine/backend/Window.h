#pragma once

namespace engine {

// Our own window, for the shell's window state: whether it is maximised, its size on the desktop
// and the desktop's size (the platform's WindowQueries answer the native-call questions; the
// window backend installs both). It answers for the live SdlWindowBackend; without one (headless runs)
// there is no window: not maximised, the screen's size, the display size Screen reports, and
// Maximize and Restore do nothing.
class Window {
public:
    static bool exists();
    static bool isMaximized();
    static void Maximize();
    // Back from maximised (or minimised) to the window's own size.
    static void Restore();
    // The window's size in desktop units (the screen's drawing area may have more pixels).
    static int width();
    static int height();
    static int displayWidth();
    static int displayHeight();
};

} // namespace engine
