// The background strips that follow the camera and the overlay shown while zoomed in.
#include <gtest/gtest.h>

#include <vector>

#include "editor/CameraController.h"
#include "editor/ParallaxLayer.h"
#include "ToolsFixture.h"
#include "editor/ZoomScaledOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace mireholt {
namespace {

// One layer and one main camera, with the sprite, factor and positions set before the first Step.
// Tests that need Width, StartX or CameraObject must therefore Step once first.
class ParallaxLayerTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        cam_ = engine::GameObject::New("MainCamera");
        cam_->SetTag(engine::Camera::kMainCameraTag);
        cam_->AddComponent<engine::Camera>();
        auto* go = engine::GameObject::New("Layer");
        // The height is neither zero nor a multiple of 1/32, so a y that is overwritten or snapped
        // shows up in the checks.
        go->transform()->SetPosition({0, 3.3f, 0});
        // 20 units wide at one texel a unit.
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(engine::Sprite::Create(engine::Texture2D::Create(20, 4), engine::Rect(0, 0, 20, 4), {0.5f, 0.5f}, 1.0f));
        layer_ = go->AddComponent<ParallaxLayer>();
        layer_->Factor = 0.5f;
    }
    void CameraTo(float x) { cam_->transform()->SetPosition({x, 0, -10}); }
    float LayerX() const { return layer_->transform()->position().x; }

    engine::GameObject* cam_ = nullptr;
    ParallaxLayer* layer_ = nullptr;
};

// At factor 0.5 the strip sits at StartX plus half the camera's x, so the gap between camera and
// strip grows by half of what the camera travels. With a width of 20 the jump needs a gap above
// 10: camera x 20 gives exactly 10 and stays, 20.5 gives 10.25 and jumps.
TEST_F(ParallaxLayerTest, FollowsHalfTheCameraAndJumpsAWidthAheadOnceItTravelledHalfAWidthPast) {
    Step();
    EXPECT_FLOAT_EQ(layer_->Width, 20.0f);
    EXPECT_FLOAT_EQ(layer_->StartX, 0.0f);
    EXPECT_EQ(layer_->CameraObject.get(), cam_);

    CameraTo(8);
    Step();
    EXPECT_FLOAT_EQ(LayerX(), 4.0f);
    EXPECT_FLOAT_EQ(layer_->transform()->position().y, 3.3f) << "y is the layer's own";
    CameraTo(20);
    Step();
    EXPECT_FLOAT_EQ(layer_->StartX, 0.0f) << "travelled exactly half a width: not past it";
    CameraTo(20.5f);
    Step();
    EXPECT_FLOAT_EQ(layer_->StartX, 20.0f);
    // StartX has moved, but the strip's position is checked only after this further Step, which
    // draws it from the new start: 20 + 0.5 * 20.5 = 30.25.
    Step();
    EXPECT_FLOAT_EQ(LayerX(), 20.0f + 10.25f) << "the next frame draws it one width ahead";

    // Half of -1 is -0.5, more than half a width left of the start at 20, so StartX drops by one
    // width to 0.
    CameraTo(-1);
    Step();
    EXPECT_FLOAT_EQ(layer_->StartX, 0.0f) << "and back";
}

TEST_F(ParallaxLayerTest, SnapsUpToThePixelGrid) {
    // Each snapped axis is rounded up to a multiple of 1/32: 1.01 * 32 = 32.32 becomes 33, and
    // -0.32 becomes 0. The y passed in, 99, is ignored for the layer's own 3.3, which stays
    // unrounded.
    const engine::Vector3 s = layer_->PixelSnap({1.01f, 99.0f, -0.01f}, 32.0f);
    EXPECT_FLOAT_EQ(s.x, 33.0f / 32.0f);
    EXPECT_FLOAT_EQ(s.y, 3.3f);
    EXPECT_FLOAT_EQ(s.z, 0.0f);
    // Rounding goes up, not away from zero: -32.32 becomes -32.
    EXPECT_FLOAT_EQ(layer_->PixelSnap({-1.01f, 0, 0}, 32.0f).x, -32.0f / 32.0f);
}

class ZoomScaledOverlayTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        auto* main = engine::GameObject::New("MainCamera");
        main->SetTag(engine::Camera::kMainCameraTag);
        mainCam_ = main->AddComponent<engine::Camera>();
        mainCam_->SetOrthographicSize(10);
        control_ = main->AddComponent<CameraController>();
        // These two values are the limits the show and hide cases are built around: zoom size 22.5
        // and camera x 20.
        control_->CenterSize = 22.5f;
        control_->MaxX = 20.0f;
        control_->Camera = mainCam_;
        control_->SetEnabled(false);  // its limits are the test's

        auto* overlayCamObject = engine::GameObject::New("OverlayCamera");
        overlayCam_ = overlayCamObject->AddComponent<engine::Camera>();
        overlayCam_->SetOrthographicSize(7.5f);
        overlayObject_ = engine::GameObject::New("Overlay");
        root_ = engine::GameObject::New("OverlayRoot")->transform();
        for (int i = 0; i < 3; ++i) variants_.push_back(engine::GameObject::New("Variant" + std::to_string(i + 1)));
        // One variant starts off while the others are on, a mix that no page switch produces, so
        // untouched variants can be told from switched ones.
        variants_[1]->SetActive(false);

        overlay_ = engine::GameObject::New("ZoomOverlay")->AddComponent<ZoomScaledOverlay>();
        overlay_->OverlayCamera = overlayCam_;
        overlay_->OverlayObject = overlayObject_;
        overlay_->ScaledRoot = root_;
        tabs_ = engine::GameObject::New("BackgroundTabs")->AddComponent<TabGroup>();
        overlay_->Tabs = tabs_;
        for (auto* v : variants_) overlay_->TabVariants.push_back(v);
    }
    // Shown and Hidden are not opposites: if the object and its camera disagree, both are false.
    // Tests check both to catch such a half state.
    bool Shown() const { return overlayObject_->activeSelf() && overlayCam_->enabled(); }
    bool Hidden() const { return !overlayObject_->activeSelf() && !overlayCam_->enabled(); }

    engine::Camera* mainCam_ = nullptr;
    CameraController* control_ = nullptr;
    engine::Camera* overlayCam_ = nullptr;
    engine::GameObject* overlayObject_ = nullptr;
    engine::Transform* root_ = nullptr;
    std::vector<engine::GameObject*> variants_;
    ZoomScaledOverlay* overlay_ = nullptr;
    TabGroup* tabs_ = nullptr;
};

TEST_F(ZoomScaledOverlayTest, StartTakesTheMainCameraControllerAndScalesTheRootOnce) {
    Step();
    EXPECT_EQ(overlay_->CameraControl.get(), control_);
    EXPECT_TRUE(overlay_->IsDesktop);
    EXPECT_FLOAT_EQ(root_->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(root_->localScale().y, 1.5f);
    // An overlay size of 7.5 gave a scale of 1.5; a much larger size now would show if the scale
    // were worked out again.
    overlayCam_->SetOrthographicSize(20);
    Step();
    EXPECT_FLOAT_EQ(root_->localScale().x, 1.5f) << "only at start";
}

TEST_F(ZoomScaledOverlayTest, ShowsOnlyWhileZoomedInAndAwayFromTheRightLimit) {
    struct Case {
        float size, cameraX;
        bool shown;
    };
    Step();
    // Both limits have a margin. Size 22.495 is 0.005 below 22.5 and still counts as zoomed out,
    // while 22.48 counts as zoomed in. At x 19.5 the camera is half a unit from the limit of 20
    // and the overlay hides; at 19.4 it shows.
    for (const Case& c : {Case{10, 0, true}, Case{22.495f, 0, false}, Case{22.48f, 0, true}, Case{10, 19.5f, false},
                          Case{10, 19.4f, true}}) {
        mainCam_->SetOrthographicSize(c.size);
        mainCam_->transform()->SetPosition({c.cameraX, 0, -10});
        Step();
        EXPECT_EQ(Shown(), c.shown) << c.size << " at x " << c.cameraX;
        EXPECT_EQ(Hidden(), !c.shown) << c.size << " at x " << c.cameraX;
    }
}

TEST_F(ZoomScaledOverlayTest, NeverShowsOnMobilePlatforms) {
    Step();
    overlay_->IsDesktop = false;
    Step();
    EXPECT_TRUE(Hidden());
    // Refresh is called directly to check that a missing controller also leaves the overlay
    // hidden.
    overlay_->CameraControl = nullptr;
    overlay_->Refresh();
    EXPECT_TRUE(Hidden());
}

TEST_F(ZoomScaledOverlayTest, SwitchesVariantsOnlyOnceThePageDiffersFromTheShownOne) {
    Step();
    EXPECT_TRUE(variants_[0]->activeSelf());
    EXPECT_FALSE(variants_[1]->activeSelf()) << "page 0 leaves the variants as the scene set them";
    EXPECT_TRUE(variants_[2]->activeSelf());
    // Page 1 differs from the shown page, so exactly the variant at index 1 stays on.
    tabs_->CurrentIndex = 1;
    Step();
    EXPECT_EQ(overlay_->ShownTab, 1);
    EXPECT_FALSE(variants_[0]->activeSelf());
    EXPECT_TRUE(variants_[1]->activeSelf());
    EXPECT_FALSE(variants_[2]->activeSelf());
    // Going back to page 0 is a real change this time, so the variants are switched, unlike at the
    // start.
    tabs_->CurrentIndex = 0;
    Step();
    EXPECT_TRUE(variants_[0]->activeSelf());
    EXPECT_FALSE(variants_[1]->activeSelf());
}

} // namespace
} // namespace mireholt
