#pragma once
#include <optional>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {

// Keeps a full-screen UI panel inside the screen's safe area (what notches, rounded corners and
// a home indicator leave free) and offers that area to the camera and the layouts. On the
// desktop the safe area is the whole screen. Rectangles are screen pixels from the bottom left.
// One fitter per scene; it re-fits at most once a frame, and only when the area, the screen size
// or the orientation changed.
class SafeAreaFitter : public engine::MonoBehaviour {
public:
    // The panel that is fitted: the fitter's own rect transform unless the scene set another.
    engine::Ref<engine::RectTransform> Panel;
    // What the last fit applied, and the screen it was made for.
    engine::Rect LastSafeArea;
    int LastScreenWidth = 0;
    int LastScreenHeight = 0;
    engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;
    // Follow the safe area horizontally / vertically (off: span the whole screen that way).
    bool ConformX = true;
    bool ConformY = true;
    // On iPhone the panel reaches down to the screen's bottom edge.
    bool IgnoreBottomInsetOnIphone = true;
    // On iPhone, the share of each side inset that is kept (clamped to 0..1 when used).
    float LeftInsetScale = 0.85f;
    float RightInsetScale = 1.0f;
    // Log every fit.
    bool Logging = false;

    // The fitter that woke last while it lives; none once it is destroyed.
    static engine::Ref<SafeAreaFitter> Instance();
    // The live fitter's safe area, or the whole screen when there is none.
    static engine::Rect CurrentSafeArea();

    // Registers the instance and makes the first fit. Without a rect transform: an error naming
    // the object, and the object is destroyed.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The usable screen area with this fitter's settings.
    engine::Rect GetSafeArea() const;
    // Re-fits when the area, the screen size or the orientation changed since the last fit;
    // nothing while the screen is 0 wide or high.
    void Refresh();
    // Sets the panel's anchors to the area (as the conform flags allow) and remembers it.
    void ApplySafeArea(engine::Rect area);
    static bool IsIphoneLayout();

    // The area for a platform: the whole screen off the phones; the engine's safe area on
    // Android; on iPhone the bottom inset dropped (when asked) and the side insets scaled.
    static engine::Rect SafeAreaFor(engine::RuntimePlatform platform, engine::Rect screenSafeArea, int screenWidth,
                                    int screenHeight, bool ignoreBottomInsetOnIphone, float leftInsetScale,
                                    float rightInsetScale);
    // Anchor minimum and maximum that make a full-screen panel cover the area; none while the
    // screen is 0 wide or high.
    static std::optional<std::pair<engine::Vector2, engine::Vector2>> AnchorsFor(engine::Rect area, int screenWidth,
                                                                                 int screenHeight, bool conformX,
                                                                                 bool conformY);
};

} // namespace mireholt
