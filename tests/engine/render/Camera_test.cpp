/*
 * Checks how a camera maps points between world, viewport and screen space, which camera counts as
 * the main one, and what a copied camera keeps. The fixture supplies a 64 × 48 screen and the
 * cameras, and expected points are worked out by hand from position, orthographic size and target
 * size. The conversion tests change one setting after another on the same camera, so later
 * expectations build on earlier lines. The selection test likewise carries its enabled, active and
 * destroyed states forward, and its order matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Instantiate.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class CameraTest : public RenderFixture {};

// Compares with an absolute tolerance per component, because the expected values are rounded
// decimals: 28 / 48 is written as 0.5833333.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// Camera at (10, 5, −10), size 6, on the 64 × 48 screen: 16 × 12 units, 4 pixels to a unit.
TEST_F(CameraTest, PointConversionsFollowTheCameraAndTheScreen) {
    struct Case {
        const char* what;
        // In screen and viewport points z is the distance in front of the camera, not a world z:
        // depth 10 from a camera at z = −10 lands on world z = 0.
        Vector3 screen;
        Vector3 viewport;
        Vector3 world;
    };
    const Case cases[] = {
        {"centre", {32, 24, 0}, {0.5f, 0.5f, 0}, {10, 5, -10}},
        {"bottom left", {0, 0, 0}, {0, 0, 0}, {2, -1, -10}},
        {"top right", {64, 48, 0}, {1, 1, 0}, {18, 11, -10}},
        {"one unit right and up", {36, 28, 0}, {0.5625f, 0.5833333f, 0}, {11, 6, -10}},
        {"depth in front", {32, 24, 10}, {0.5f, 0.5f, 10}, {10, 5, 0}},
        {"near plane", {0, 48, 0.3f}, {0, 1, 0.3f}, {2, 11, -9.7f}},
        {"outside the view", {-8, 96, 0}, {-0.125f, 2, 0}, {0, 23, -10}},
    };
    Camera* cam = AddCamera("Camera", {10, 5, -10}, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport);
        ExpectNear(cam->ViewportToScreenPoint(c.viewport), c.screen);
    }
}

TEST_F(CameraTest, ConversionsUseTheCurrentPoseSizeViewportAndTarget) {
    Camera* cam = AddCamera("Camera", {0, 0, -10}, 6);
    // This pose and size are replaced before anything is converted, so a result still based on
    // them would be far from the expected point.
    cam->transform()->SetPosition({100, 100, -10});
    cam->SetOrthographicSize(1);
    cam->transform()->SetPosition({1, 2, -10});
    cam->SetOrthographicSize(12);
    // 24 units tall in 48 pixels: 2 pixels to a unit.
    ExpectNear(cam->ScreenToWorldPoint({34, 24, 0}), {2, 2, -10});

    // A viewport on the right half: screen points are still the whole screen's.
    cam->SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(cam->pixelRect(), Rect(32, 0, 32, 48));
    EXPECT_FLOAT_EQ(cam->aspect(), 32.0f / 48.0f);
    // Pixel 48 is the middle of the half that spans 32 to 64, so it maps to the camera's own
    // position.
    ExpectNear(cam->ScreenToWorldPoint({48, 24, 0}), {1, 2, -10});
    ExpectNear(cam->WorldToViewportPoint({1, 2, 0}), {0.5f, 0.5f, 10});

    // With a target texture the sizes are the texture's.
    cam->SetRect({0, 0, 1, 1});
    cam->SetTargetTexture(RenderTexture::Create(200, 100, 0));
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 200, 100));
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Half the height is the size, 12, and half the width is 12 × aspect 2 = 24, measured from the
    // camera at (1, 2).
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {1 + 24, 2 + 12, -10});

    // A set aspect holds until reset.
    cam->SetAspect(1.0f);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}), {13, 14, -10});
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, ViewportRectsOutsideTheTargetAreClipped) {
    Camera* cam = AddCamera();
    // The rectangle spans −0.5 to 0.5 across and 0.5 to 1.5 up. Cut to the target that leaves 0 to
    // 0.5 and 0.5 to 1, or 32 × 24 pixels from (0, 24).
    cam->SetRect({-0.5f, 0.5f, 1, 1});
    EXPECT_EQ(cam->pixelRect(), Rect(0, 24, 32, 24));
    cam->SetPixelRect({16, 12, 32, 24});
    EXPECT_EQ(cam->rect(), Rect(0.25f, 0.25f, 0.5f, 0.5f));
}

TEST_F(CameraTest, ARotatedCameraConvertsInItsOwnAxes) {
    Camera* cam = AddCamera("Camera", {0, 0, -10}, 6);
    // The view is 6 × 64 / 48 = 8 units from centre to right edge, and a quarter turn about z
    // carries that edge from (8, 0) to (0, 8).
    cam->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    // Its right is the world's up.
    ExpectNear(cam->ViewportToWorldPoint({1, 0.5f, 0}), {0, 8, -10});
    ExpectNear(cam->WorldToViewportPoint({0, 8, -10}), {1, 0.5f, 0});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first and left untagged, so picking simply the first camera would fail below.
    Camera* untagged = AddCamera("Untagged");
    Camera* a = AddCamera("A");
    Camera* b = AddCamera("B");
    a->gameObject()->SetTag("MainCamera");
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The other tagged camera is still on an inactive object, so it stays out of both the main
    // choice and the list.
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged, a}));
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    Object::Destroy(a->gameObject());
    // The checks come after the destroy pass, and from here on the destroyed camera's pointer may
    // only be regarded as dangling.
    World::Get().DestroyPass();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST_F(CameraTest, InstantiateCopiesTheSettings) {
    Camera* cam = AddCamera("Original", {0, 0, -10}, 7);
    cam->SetCullingMask(1 << 3);
    cam->SetDepth(4);
    Camera* copy = Instantiate(cam);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->orthographicSize(), 7);
    EXPECT_EQ(copy->cullingMask(), 1 << 3);
    EXPECT_FLOAT_EQ(copy->depth(), 4);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
}

TEST_F(CameraTest, PerspectiveIsRefusedWithAWarning) {
    Camera* cam = AddCamera();
    // Opened after the camera is set up, so the count covers the refused call alone.
    LogCapture log;
    cam->SetOrthographic(false);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

} // namespace
} // namespace engine
