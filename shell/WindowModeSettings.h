#pragma once

namespace mireholt {

// How the user left the desktop window (windowed or borderless full screen, its size, maximised)
// and bringing it back at start. The saved values live in AppSettings; this class applies them
// and keeps them up to date. Every question goes to our own window, whether or not it is the
// active one, and nothing is recorded while a change this class asked for is still under way
// (the window system takes its time to carry out a resize or a maximise). Does nothing on phones.
// Main thread only.
class WindowModeSettings {
public:
    // The smallest window that is tracked or restored.
    static constexpr int MinWidth = 640;
    static constexpr int MinHeight = 360;
    // Full screen when the display reports no size.
    static constexpr int FallbackFullscreenWidth = 1280;
    static constexpr int FallbackFullscreenHeight = 720;
    // A new size is stored once it has held this long (unscaled seconds).
    static constexpr float SizeSaveDelay = 0.5f;
    // A requested change that the window has not completed by then counts as done: the window
    // system may have chosen another size, and what the window shows is what gets recorded.
    static constexpr float ChangeSettleTimeout = 1.0f;
    static constexpr const char* WindowStateHostName = "WindowStateHost";

    // The mode a window opens in.
    struct StartMode {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool maximized = false;
    };
    // The saved mode, for opening the window in it at once: the saved size (at least
    // 640 × 360), full screen as saved, maximised as saved when not full screen. The display's
    // limit is the window's to apply. Phones: the default window.
    static StartMode SavedStartMode();

    // The start-up hook: once per run, on the desktop: the permanent WindowStateHost with its
    // WindowStateTracker, then the saved mode (a window already maximised as saved is left so).
    static void Bootstrap();
    // Switches to full screen at the display's size, or to a window of the saved size (at least
    // 640 × 360, at most the display), maximised two frames later when it was. With remember,
    // going full screen first stores the windowed state for the way back. The fullscreen toggle
    // stores AppSettings::SetFullscreen first and then calls this with remember = true.
    static void ApplyDisplayMode(bool fullscreen, bool remember);
    // The per-frame tick: keeps the maximised flag, and (half a second after the last change)
    // the size, of a window of at least 640 × 360. Never records a full-screen window or the
    // size of a maximised one.
    static void TrackWindowSize();
    // Records the state now; force also flushes the preferences and records a maximised flag.
    static void SaveWindowState(bool force);
    // Our window is maximised (false when there is no window).
    static bool IsWindowMaximized();
    // Maximises our window and, when the window reports it done, records it in the same frame.
    static void MaximizeWindow();

    static int SavedWidth();
    static int SavedHeight();
    static bool IsTrackableSize(int width, int height);

    // The tracking state.
    static int LastWidth();
    static int LastHeight();
    // Unscaled time of the last size change seen; −1 before the first.
    static float SizeChangedAt();
    // A seen size is still to be stored.
    static bool SizeChangePending();
    static bool Bootstrapped();
    // A mode change or maximise asked for here has not completed yet.
    static bool ModeChangePending();

    // Tests: forgets all of the above.
    static void Reset();
};

} // namespace mireholt
