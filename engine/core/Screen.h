#pragma once
#include <functional>

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };
enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

// The screen (our window's drawable area). Never 0 × 0: sizes are at least 1.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static ScreenOrientation orientation() { return ScreenOrientation::LandscapeLeft; }
    static bool fullScreen() { return fullScreen_; }
    static FullScreenMode fullScreenMode() { return fullScreenMode_; }
    static Rect safeArea() { return safeArea_.width > 0 ? safeArea_ : Rect(0, 0, float(width_), float(height_)); }
    // The desktop's size (the largest window we can have).
    static int displayWidth() { return displayWidth_; }
    static int displayHeight() { return displayHeight_; }

    // Asks the window for a new size and mode; it takes effect when the window reports back.
    static void SetResolution(int width, int height, FullScreenMode mode);
    static void SetFullScreen(bool fullScreen);

    // Backend: the window's real state.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetDisplaySize(int w, int h) {
        displayWidth_ = w > 0 ? w : 1;
        displayHeight_ = h > 0 ? h : 1;
    }
    static void SetFullScreenState(bool fs, FullScreenMode mode) {
        fullScreen_ = fs;
        fullScreenMode_ = mode;
    }
    static void SetSafeArea(Rect r) { safeArea_ = r; }
    // Backend: carries out SetResolution / SetFullScreen requests.
    static void SetModeHandler(std::function<void(int, int, FullScreenMode)> handler) { handler_ = std::move(handler); }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.0f;
    static inline bool fullScreen_ = false;
    static inline FullScreenMode fullScreenMode_ = FullScreenMode::Windowed;
    static inline int displayWidth_ = 1920;
    static inline int displayHeight_ = 1080;
    static inline Rect safeArea_;
    static inline std::function<void(int, int, FullScreenMode)> handler_;
};

} // namespace engine
