/*
 * Fits the main camera and the side panel to the platform in two steps: one sets scales, the other
 * measures the camera's view and moves it. The placing step reads the screen, the safe area and
 * the divider afresh, so it can be repeated.
 */
#include "shell/MobileLayoutAdapter.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "shell/SafeAreaFitter.h"

namespace mireholt {

float MobileLayoutAdapter::CameraX(float dividerX, float halfViewWidth, bool phone, bool sideInsets) {
    float x = dividerX;
    if (phone) {
        x -= 0.9f;
        if (sideInsets) x += 0.3f;
    }
    // On a phone with side insets, a divider at 5 and a half width of 3.2 give 5 - 0.9 + 0.3 - 3.2
    // = 1.2.
    const double target = static_cast<double>(x) - static_cast<double>(halfViewWidth);
    return static_cast<float>(std::nearbyint(target * 100.0) / 100.0);
}

float MobileLayoutAdapter::SidePanelWidth(int screenWidth, int screenHeight, bool phone) {
    if (phone) return 500.0f;
    // A 1024 by 768 screen still gets 400; one pixel more either way gives 500.
    return screenWidth > 1024 || screenHeight > 768 ? 500.0f : 400.0f;
}

void MobileLayoutAdapter::SetUpFor(bool phone) {
    if (engine::Camera* camera = engine::Camera::main()) camera->transform()->SetLocalScale({0.4f, 0.4f, 1.0f});
    if (!phone || !Scaler || !MobileScaledObject) return;
    Scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    Scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    Scaler->SetReferenceResolution({800.0f, 600.0f});
    Scaler->SetMatchWidthOrHeight(1.0f);
    MobileScaledObject->SetLocalScale({0.6f, 0.6f, 1.0f});
}

void MobileLayoutAdapter::PlaceCameraFor(bool phone) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !Divider || !SidePanel) return;
    const engine::Rect area = SafeAreaFitter::CurrentSafeArea();
    // Half the view's width in world units. Taking a difference cancels the camera's present
    // position, so an earlier placement does not shift the next.
    const float half = camera->ViewportToWorldPoint({1.0f, 0.5f, 0.0f}).x - camera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}).x;
    const bool sideInsets = area.width != static_cast<float>(engine::Screen::width());
    const float x = CameraX(Divider->transform()->position().x, half, phone, sideInsets);
    engine::Transform* t = camera->transform();
    t->SetPosition({x, t->position().y, -10.0f});
    const engine::Vector2 size = SidePanel->sizeDelta();
    SidePanel->SetSizeDelta({SidePanelWidth(engine::Screen::width(), engine::Screen::height(), phone), size.y});
}

} // namespace mireholt
