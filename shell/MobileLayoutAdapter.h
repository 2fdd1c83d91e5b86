#pragma once
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace mireholt {

// The item-preview scene's layout by platform: the camera's scale, the view placed so that it
// ends at the divider beside the side panel, the side panel's width, and on phones a canvas
// scaled to the screen height and a shrunk toolbar. Missing references skip their steps.
class MobileLayoutAdapter : public engine::MonoBehaviour {
public:
    // Scene references.
    engine::Ref<engine::GameObject> Divider;        // its world x is where the camera's view ends
    engine::Ref<engine::RectTransform> SidePanel;   // its width is set
    engine::Ref<engine::CanvasScaler> Scaler;       // the canvas's scaler
    engine::Ref<engine::Transform> MobileScaledObject;  // shrunk on phones

    void Awake() override { SetUp(); }
    void Start() override { PlaceCamera(); }

    // The main camera's scale (every platform), then the phone scaling.
    void SetUp() { SetUpFor(engine::Application::isMobilePlatform()); }
    // Camera position and side-panel width; may run again after a change of the screen.
    void PlaceCamera() { PlaceCameraFor(engine::Application::isMobilePlatform()); }

    // The same for a phone (true) or the desktop.
    void SetUpFor(bool phone);
    void PlaceCameraFor(bool phone);

    // Where the camera's centre goes: its view's right edge meets the divider (moved left on
    // phones, a little less with side insets), rounded to hundredths, halves to even.
    static float CameraX(float dividerX, float halfViewWidth, bool phone, bool sideInsets);
    static float SidePanelWidth(int screenWidth, int screenHeight, bool phone);
};

} // namespace mireholt
