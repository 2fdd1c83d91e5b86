/*
 * Fits the panel by turning a pixel rectangle into anchor fractions of the screen. Each frame
 * Refresh computes the area through GetSafeArea and SafeAreaFor, compares it and the screen state
 * with the last fit, and passes a changed area to ApplySafeArea, which gets the anchors from
 * AnchorsFor. SafeAreaFor and AnchorsFor work on their arguments alone. The live fitter is kept in
 * one static reference, set in Awake and dropped in OnDestroy, which CurrentSafeArea reads.
 */
#include "shell/SafeAreaFitter.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Debug.h"

namespace mireholt {
namespace {

engine::Ref<SafeAreaFitter>& TheInstance() {
    static engine::Ref<SafeAreaFitter> instance;
    return instance;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

engine::Rect WholeScreen() {
    return {0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

} // namespace

engine::Ref<SafeAreaFitter> SafeAreaFitter::Instance() { return TheInstance(); }

engine::Rect SafeAreaFitter::CurrentSafeArea() {
    if (SafeAreaFitter* fitter = TheInstance().get()) return fitter->GetSafeArea();
    return WholeScreen();
}

bool SafeAreaFitter::IsIphoneLayout() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

engine::Rect SafeAreaFitter::SafeAreaFor(engine::RuntimePlatform platform, engine::Rect safe, int screenWidth,
                                         int screenHeight, bool ignoreBottomInsetOnIphone, float leftInsetScale,
                                         float rightInsetScale) {
    const bool iphone = platform == engine::RuntimePlatform::IPhonePlayer;
    if (!iphone && platform != engine::RuntimePlatform::Android)
        return {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (!iphone) return safe;
    if (ignoreBottomInsetOnIphone) {
        // The height grows by the bottom inset before y is zeroed, so the top edge stays put: y
        // 100 and height 1800 become y 0 and height 1900.
        safe.height = safe.y + safe.height;
        safe.y = 0.0f;
    }
    const float w = static_cast<float>(screenWidth);
    // Taken before x is scaled, because it needs the unscaled left edge. With a width of 2000, x
    // 100, safe width 1800 and scales 0.85 and 1, the right inset is 100, x becomes 85 and the
    // width 1815.
    const float rightInset = w - (safe.x + safe.width);
    safe.x = safe.x * Clamp01(leftInsetScale);
    safe.width = w - safe.x - rightInset * Clamp01(rightInsetScale);
    return safe;
}

std::optional<std::pair<engine::Vector2, engine::Vector2>> SafeAreaFitter::AnchorsFor(engine::Rect r, int screenWidth,
                                                                                      int screenHeight, bool conformX,
                                                                                      bool conformY) {
    // Guards the divisions below.
    if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    if (!conformX) {
        r.x = 0.0f;
        r.width = w;
    }
    if (!conformY) {
        r.y = 0.0f;
        r.height = h;
    }
    return std::pair{engine::Vector2(r.x / w, r.y / h), engine::Vector2((r.x + r.width) / w, (r.y + r.height) / h)};
}

void SafeAreaFitter::Awake() {
    if (!Panel) Panel = dynamic_cast<engine::RectTransform*>(transform());
    if (!Panel) {
        engine::Debug::LogError("SafeAreaFitter needs a RectTransform to fit; removing " + gameObject()->name());
        engine::Object::Destroy(gameObject());
        return;
    }
    // Reached only with a panel, so a fitter that removes itself is never registered.
    TheInstance() = this;
    Refresh();
}

void SafeAreaFitter::Update() { Refresh(); }

void SafeAreaFitter::OnDestroy() {
    // An older fitter's end must not unregister one that woke after it.
    if (TheInstance().get() == this) TheInstance() = nullptr;
}

engine::Rect SafeAreaFitter::GetSafeArea() const {
    return SafeAreaFor(engine::Application::platform(), engine::Screen::safeArea(), engine::Screen::width(),
                       engine::Screen::height(), IgnoreBottomInsetOnIphone, LeftInsetScale, RightInsetScale);
}

void SafeAreaFitter::Refresh() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    if (w <= 0 || h <= 0) return;
    const engine::Rect area = GetSafeArea();
    const engine::ScreenOrientation orientation = engine::Screen::orientation();
    // The conform flags are not compared, so changing one alone shows only at the next fit.
    if (area == LastSafeArea && w == LastScreenWidth && h == LastScreenHeight && orientation == LastOrientation)
        return;
    LastScreenWidth = w;
    LastScreenHeight = h;
    LastOrientation = orientation;
    ApplySafeArea(area);
}

void SafeAreaFitter::ApplySafeArea(engine::Rect area) {
    LastSafeArea = area;
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    auto anchors = AnchorsFor(area, w, h, ConformX, ConformY);
    if (!anchors || !Panel) return;
    Panel->SetAnchorMin(anchors->first);
    Panel->SetAnchorMax(anchors->second);
    if (Logging) {
        char line[200];
        // A line longer than the buffer, from a long object name for instance, is cut at 199
        // characters.
        std::snprintf(line, sizeof line, "SafeAreaFitter on %s: area x=%.1f y=%.1f w=%.1f h=%.1f of a %d x %d screen",
                      gameObject()->name().c_str(), area.x, area.y, area.width, area.height, w, h);
        engine::Debug::Log(line);
    }
}

} // namespace mireholt
