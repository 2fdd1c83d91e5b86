#include "shell/WindowModeSettings.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/WindowQueries.h"
#include "shell/AppSettings.h"
#include "shell/WindowStateTracker.h"

namespace mireholt {
namespace {

using engine::FullScreenMode;
using engine::Screen;
using engine::WindowQueries;

// A mode change or maximise asked for here, until the window shows it.
struct PendingChange {
    bool active = false;
    bool fullscreen = false;
    int width = 0;
    int height = 0;
    bool maximize = false;
    float since = 0.0f;
};

struct State {
    int lastWidth = 0;
    int lastHeight = 0;
    float sizeChangedAt = -1.0f;
    bool sizeChangePending = false;
    bool bootstrapped = false;
    PendingChange change;
    // Our window as the window queries last named it. They only ever name ours, but only while
    // it is the active one; a window in the background is still ours.
    WindowQueries::Handle window = WindowQueries::kNoWindow;
};

State& S() {
    static State state;
    return state;
}

bool OnPhone() { return engine::Application::isMobilePlatform(); }

WindowQueries::Handle OwnWindow() {
    const WindowQueries::Handle active = WindowQueries::Get().GetActiveWindow();
    if (active != WindowQueries::kNoWindow) S().window = active;
    return S().window;
}

void BeginChange(bool fullscreen, int width, int height, bool maximize) {
    S().change = PendingChange{true, fullscreen, width, height, maximize, engine::Time::unscaledTime()};
}

bool ChangeShown() {
    const PendingChange& c = S().change;
    if (c.fullscreen) return Screen::fullScreen();
    if (Screen::fullScreen()) return false;
    if (c.maximize) return WindowModeSettings::IsWindowMaximized();
    return !WindowModeSettings::IsWindowMaximized() && Screen::width() == c.width && Screen::height() == c.height;
}

// True once no change of ours is under way: the window shows it, or it had its time.
bool SettleChange() {
    PendingChange& c = S().change;
    if (!c.active) return true;
    if (ChangeShown()) {
        c.active = false;
        return true;
    }
    if (engine::Time::unscaledTime() - c.since >= WindowModeSettings::ChangeSettleTimeout) {
        c.active = false;
        engine::Debug::Log("WindowModeSettings: the window did not take the requested " +
                           std::string(c.fullscreen ? "full screen" : "window") + " mode in time (it shows " +
                           std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) +
                           "); that is what gets recorded");
        return true;
    }
    return false;
}

void SetMaximizedFlag(bool on) {
    if (AppSettings::WindowMaximized() != on) AppSettings::SetWindowMaximized(on);
}

} // namespace

int WindowModeSettings::LastWidth() { return S().lastWidth; }
int WindowModeSettings::LastHeight() { return S().lastHeight; }
float WindowModeSettings::SizeChangedAt() { return S().sizeChangedAt; }
bool WindowModeSettings::SizeChangePending() { return S().sizeChangePending; }
bool WindowModeSettings::Bootstrapped() { return S().bootstrapped; }
bool WindowModeSettings::ModeChangePending() { return S().change.active; }

void WindowModeSettings::Reset() { S() = State(); }

int WindowModeSettings::SavedWidth() { return std::max(MinWidth, AppSettings::WindowWidth()); }
int WindowModeSettings::SavedHeight() { return std::max(MinHeight, AppSettings::WindowHeight()); }
bool WindowModeSettings::IsTrackableSize(int width, int height) { return width >= MinWidth && height >= MinHeight; }

bool WindowModeSettings::IsWindowMaximized() {
    const WindowQueries::Handle window = OwnWindow();
    if (window != WindowQueries::kNoWindow && WindowQueries::Get().IsZoomed(window)) return true;
    // Until the queries have named our window, the engine's own report on it.
    return Screen::fullScreenMode() == FullScreenMode::MaximizedWindow;
}

WindowModeSettings::StartMode WindowModeSettings::SavedStartMode() {
    StartMode mode;
    if (OnPhone()) return mode;
    mode.width = SavedWidth();
    mode.height = SavedHeight();
    mode.fullscreen = AppSettings::Fullscreen();
    mode.maximized = !mode.fullscreen && AppSettings::WindowMaximized();
    return mode;
}

void WindowModeSettings::Bootstrap() {
    if (S().bootstrapped || OnPhone()) return;
    S().bootstrapped = true;
    engine::GameObject* host = engine::GameObject::New(WindowStateHostName);
    engine::Object::DontDestroyOnLoad(host);
    host->AddComponent<WindowStateTracker>();
    // Passing through a window of the saved size would show it restored for a moment.
    if (SavedStartMode().maximized && IsWindowMaximized()) return;
    ApplyDisplayMode(AppSettings::Fullscreen(), false);
}

void WindowModeSettings::ApplyDisplayMode(bool fullscreen, bool remember) {
    if (OnPhone()) return;
    if (fullscreen) {
        // The windowed size and maximised state are kept for the way back.
        if (remember) SaveWindowState(true);
        int width = Screen::displayWidth() > 0 ? Screen::displayWidth() : Screen::width();
        int height = Screen::displayHeight() > 0 ? Screen::displayHeight() : Screen::height();
        if (width <= 0 || height <= 0) {
            width = FallbackFullscreenWidth;
            height = FallbackFullscreenHeight;
        }
        BeginChange(true, width, height, false);
        Screen::SetResolution(width, height, FullScreenMode::FullScreenWindow);
        return;
    }
    // A window larger than the display could not be shown whole (nor moved or resized by hand).
    const int width = std::min(SavedWidth(), Screen::displayWidth());
    const int height = std::min(SavedHeight(), Screen::displayHeight());
    engine::Ref<WindowStateTracker> tracker = WindowStateTracker::Instance();
    const bool maximize = AppSettings::WindowMaximized() && tracker;
    BeginChange(false, width, height, maximize);
    Screen::SetResolution(width, height, FullScreenMode::Windowed);
    if (AppSettings::Fullscreen()) AppSettings::SetFullscreen(false);
    if (maximize) tracker->StartMaximize();
}

// Each frame: nothing while a change of ours is under way or the window is full screen or tiny;
// a maximised window updates the flag only; otherwise a new size is noted and stored once it
// has held for SizeSaveDelay, so a drag-resize stores one size after the user stops.
void WindowModeSettings::TrackWindowSize() {
    if (OnPhone() || !SettleChange() || Screen::fullScreen()) return;
    const int width = Screen::width();
    const int height = Screen::height();
    if (!IsTrackableSize(width, height)) return;
    if (IsWindowMaximized()) {
        SetMaximizedFlag(true);
        S().sizeChangePending = false;
        return;
    }
    SetMaximizedFlag(false);
    const float now = engine::Time::unscaledTime();
    if (width != S().lastWidth || height != S().lastHeight) {
        S().lastWidth = width;
        S().lastHeight = height;
        S().sizeChangedAt = now;
        S().sizeChangePending = true;
    }
    if (S().sizeChangePending && now - S().sizeChangedAt >= SizeSaveDelay) {
        AppSettings::SaveWindowSize(S().lastWidth, S().lastHeight, true);
        S().sizeChangePending = false;
    }
}

void WindowModeSettings::SaveWindowState(bool force) {
    if (OnPhone() || Screen::fullScreen()) return;
    // Half-way through a change the window shows neither the old state nor the new one.
    if (!SettleChange()) return;
    const int width = Screen::width();
    const int height = Screen::height();
    if (!IsTrackableSize(width, height)) return;
    if (!IsWindowMaximized()) {
        SetMaximizedFlag(false);
        S().lastWidth = width;
        S().lastHeight = height;
        AppSettings::SaveWindowSize(width, height, force);
        S().sizeChangePending = false;
    } else if (force) {
        // The size stays the one stored before the window was maximised.
        SetMaximizedFlag(true);
    }
}

void WindowModeSettings::MaximizeWindow() {
    if (OnPhone()) return;
    const WindowQueries::Handle window = OwnWindow();
    bool asked = true;
    if (window != WindowQueries::kNoWindow) {
        asked = WindowQueries::Get().ShowWindow(window, WindowQueries::SW_MAXIMIZE);
    } else {
        // The queries have not named our window yet: the engine maximises it.
        Screen::SetResolution(Screen::width(), Screen::height(), FullScreenMode::MaximizedWindow);
    }
    if (!asked) {
        engine::Debug::LogWarning("WindowModeSettings: the window system refused to maximise the window");
        S().change.active = false;
        return;
    }
    // Recorded in the frame it happened, so no frame sees a window that is neither.
    if (IsWindowMaximized()) {
        SetMaximizedFlag(true);
        S().sizeChangePending = false;
        if (S().change.maximize) S().change.active = false;
    }
}

} // namespace mireholt

[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register(&mireholt::WindowModeSettings::Reset);
