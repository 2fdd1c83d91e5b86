/*
 * Shows or hides the overlay each frame from the camera's state and switches its variant when the
 * background page changes. The scale is set once at start, after the camera controller has been
 * looked up for Refresh.
 */
#include "editor/ZoomScaledOverlay.h"

#include "editor/EditorPointer.h"

namespace mireholt {

void ZoomScaledOverlay::Start() {
    IsDesktop = !EditorPointer::IsMobilePlatform();
    if (!CameraControl) {
        if (engine::Camera* main = engine::Camera::main()) CameraControl = main->GetComponent<CameraController>();
    }
    Refresh();
    // An orthographic size of 5 gives scale 1, and 10 gives 2.
    const float s = OverlayCamera->orthographicSize() / 10.0f * 2.0f;
    ScaledRoot->SetLocalScale({s, s, 1.0f});
}

void ZoomScaledOverlay::Refresh() {
    bool show = IsDesktop;
    if (CameraControl) show = IsDesktop && !CameraControl->IsZoomedOutWithin(0.01f) && !CameraControl->IsNearRightLimit(0.5f);
    if (OverlayObject && OverlayObject->activeSelf() != show) OverlayObject->SetActive(show);
    if (OverlayCamera && OverlayCamera->enabled() != show) OverlayCamera->SetEnabled(show);
}

void ZoomScaledOverlay::Update() {
    Refresh();
    const int page = Tabs->CurrentIndex;
    // ShownTab starts at 0, so opening on page 0 leaves the variants as they were set up. A page
    // with no matching variant hides them all.
    if (page == ShownTab) return;
    ShownTab = page;
    for (size_t i = 0; i < TabVariants.size(); ++i) TabVariants[i]->SetActive(static_cast<int>(i) == ShownTab);
}

} // namespace mireholt
