#pragma once
#include <vector>

#include "editor/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Camera.h"
#include "shell/TabGroup.h"

namespace mireholt {

// A desktop-only overlay (an object and its own camera) shown only while the editor view is
// zoomed in and away from its right limit. It is scaled once at start by the overlay camera's
// size and shows the one of its variants that matches the page of the background tabs.
class ZoomScaledOverlay : public engine::MonoBehaviour {
public:
    // Enabled only while the overlay shows (required at start; Refresh tolerates its absence).
    engine::Ref<engine::Camera> OverlayCamera;
    // The editor camera's controller; taken from the main camera at start when unset.
    engine::Ref<CameraController> CameraControl;
    // Shown or hidden (required).
    engine::Ref<engine::GameObject> OverlayObject;
    // Scaled once at start (required).
    engine::Ref<engine::Transform> ScaledRoot;
    // The editor's background tabs (required).
    engine::Ref<TabGroup> Tabs;
    // One object per background page (required, no missing elements).
    std::vector<engine::Ref<engine::GameObject>> TabVariants;
    // The page whose variant is shown.
    int ShownTab = 0;
    // Neither Android nor iPhone, taken at start.
    bool IsDesktop = true;

    // Shows the overlay (object and camera) on the desktop unless the view is zoomed out to
    // within 0.01 of the camera's CenterSize or within 0.5 of its right limit.
    void Refresh();

    void Start() override;
    void Update() override;

    std::string TypeName() const override { return "ZoomScaledOverlay"; }
};

} // namespace mireholt
