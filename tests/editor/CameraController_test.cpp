// The editor camera against views whose limits are worked out by hand: 1280 × 720 pixels, a
// background of 80 × 60 units centred on (0.5, 0.5), markers on the view's left, right and bottom
// edges and a reference panel over the whole view, unless a test insets it.
#include "editor/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "editor/CameraRig.h"
#include "editor/CameraViewFrame.h"
#include "ToolsFixture.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/KeyBindings.h"

namespace mireholt {
namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// A view of size s reaches s × 1.7778 units to each side of the camera: 17.78 at size 10, 40 at
// size 22.5.
constexpr float kAspect = 1280.0f / 720.0f;
constexpr float kTol = 1e-3f;

// Equal anchors give a rect of no size pinned to one point of the parent, as the edge markers
// need; anchors of 0 and 1 stretch it over the whole parent. The parent may be null, as for the
// safe area panel.
engine::RectTransform* NewRect(const char* name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax) {
    engine::GameObject* go = engine::GameObject::NewWith<engine::RectTransform>(name);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetParent(parent, false);
    rt->SetLayout(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rt;
}

// Builds the scene by hand and wires the controller last, with no frame run in between. Tests
// therefore begin with Step(), which runs the controller's Start and its first update; values such
// as MaxX and CenterSize mean nothing before that.
class CameraControllerTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        keysObject_ = engine::GameObject::New("KeyBindings");
        keys_ = keysObject_->AddComponent<KeyBindings>();

        auto* bg = engine::GameObject::New("Background");
        // At one pixel per unit the 80 × 60 texture spans x from -39.5 to 40.5 and y from -29.5 to
        // 30.5. The limits expected below are measured from these edges.
        bg->transform()->SetPosition({0.5f, 0.5f, 0});
        auto tex = engine::Texture2D::Create(80, 60);
        background_ = bg->AddComponent<engine::SpriteRenderer>();
        background_->SetSprite(engine::Sprite::Create(tex, engine::Rect(0, 0, 80, 60), {0.5f, 0.5f}, 1.0f));

        hud_ = engine::GameObject::New("Hud")->AddComponent<EditorHud>();
        auto* buttonObject = engine::GameObject::NewWith<engine::RectTransform>("MoveModeButton");
        buttonImage_ = buttonObject->AddComponent<engine::Image>();
        button_ = buttonObject->AddComponent<engine::Button>();
        safeArea_ = NewRect("SafeAreaPanel", nullptr, {0, 0}, {1, 1});

        camObject_ = engine::GameObject::New("MainCamera");
        camObject_->SetTag(engine::Camera::kMainCameraTag);
        // Off the board's centre on purpose, so the test of Start can tell that the camera was
        // moved there.
        camObject_->transform()->SetPosition({0, 0, -10});
        cam_ = camObject_->AddComponent<engine::Camera>();
        cam_->SetOrthographicSize(10);
        camObject_->AddComponent<CameraRig>();

        // The frame is a child of the camera, and the panel and markers are children of the frame.
        // Once the frame is fitted to the view, their positions are the view's edges in world
        // units.
        auto* frameObject = engine::GameObject::NewWith<engine::RectTransform>("ViewFrame");
        frameObject->transform()->SetParent(camObject_->transform(), false);
        frame_ = frameObject->AddComponent<CameraViewFrame>();
        frame_->ViewCamera = cam_;
        panel_ = NewRect("ReferencePanel", frameObject->transform(), {0, 0}, {1, 1});
        left_ = NewRect("LeftMarker", frameObject->transform(), {0, 0.5f}, {0, 0.5f});
        right_ = NewRect("RightMarker", frameObject->transform(), {1, 0.5f}, {1, 0.5f});
        bottom_ = NewRect("BottomMarker", frameObject->transform(), {0.5f, 0}, {0.5f, 0});
        overlay_ = engine::GameObject::New("ScaledOverlay")->transform();

        ctl_ = camObject_->AddComponent<CameraController>();
        ctl_->Background = background_;
        ctl_->SafeAreaPanel = safeArea_;
        ctl_->LeftMarker = left_;
        ctl_->RightMarker = right_;
        ctl_->BottomMarker = bottom_;
        ctl_->ScaledOverlay = overlay_;
        ctl_->MoveModeButton = button_;
        ctl_->ReferencePanel = panel_;
        ctl_->Hud = hud_;
    }

    Vector3 CamPos() const { return camObject_->transform()->position(); }
    float Size() const { return cam_->orthographicSize(); }
    // Puts the camera somewhere without waiting for the controller.
    void PlaceCamera(float x, float y) { camObject_->transform()->SetPosition({x, y, -10}); }
    // Writes both the camera's size and the controller's target, so the two agree when the next
    // frame runs. It does not refresh the limits; they stay those of the old size until a Step or
    // UpdateLimits.
    void SetSize(float s) {
        cam_->SetOrthographicSize(s);
        ctl_->TargetSize = s;
    }
    // The screen point (pixels, bottom left) of a world point in the current view.
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = cam_->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    engine::GameObject* keysObject_ = nullptr;
    KeyBindings* keys_ = nullptr;
    engine::SpriteRenderer* background_ = nullptr;
    EditorHud* hud_ = nullptr;
    engine::Image* buttonImage_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::RectTransform* safeArea_ = nullptr;
    engine::GameObject* camObject_ = nullptr;
    engine::Camera* cam_ = nullptr;
    CameraViewFrame* frame_ = nullptr;
    engine::RectTransform* panel_ = nullptr;
    engine::RectTransform* left_ = nullptr;
    engine::RectTransform* right_ = nullptr;
    engine::RectTransform* bottom_ = nullptr;
    engine::Transform* overlay_ = nullptr;
    CameraController* ctl_ = nullptr;
};

TEST_F(CameraControllerTest, StartPutsTheCameraOnTheBoardCentreAndTakesTheBackgroundAndSize) {
    Step();
    EXPECT_NEAR(CamPos().x, 0.5f, kTol);
    EXPECT_NEAR(CamPos().y, 0.5f, kTol);
    EXPECT_FLOAT_EQ(CamPos().z, -10.0f);
    EXPECT_FLOAT_EQ(ctl_->TargetSize, 10.0f);
    // Half of the 80 × 60 units of the background, measured from its centre and not from the
    // world's origin.
    EXPECT_NEAR(ctl_->BackgroundHalfSize.x, 40.0f, kTol);
    EXPECT_NEAR(ctl_->BackgroundHalfSize.y, 30.0f, kTol);
    EXPECT_FLOAT_EQ(ctl_->BackgroundHalfSize.z, 0.0f);
}

// One view to check the limits in. Insets and bar are in pixels, so their world size grows with
// the camera's size: 36 pixels are 1 unit at size 10 and 1.2 units at size 12.
struct LimitsCase {
    const char* label;
    float size;
    float insetLeft, insetTop;  // reference panel insets, pixels
    float bottomBar;            // the bottom marker's height above the view's bottom, pixels
};

// GoogleTest calls this to print the parameter of a failing case; without it the struct would be
// shown as raw bytes.
void PrintTo(const LimitsCase& c, std::ostream* os) { *os << c.label; }

class CameraLimitsTest : public CameraControllerTest, public testing::WithParamInterface<LimitsCase> {};

// The view edges sit at ±size × aspect and ±size around the centre; an inset of n pixels is
// n × 2 size / 720 world units.
TEST_P(CameraLimitsTest, MatchTheHandWorkedFormulas) {
    const LimitsCase c = GetParam();
    // An offset is measured from its anchor with y upward, so a positive left offset and a
    // negative top offset both move the panel's edges inward.
    panel_->SetOffsetMin({c.insetLeft, 0});
    panel_->SetOffsetMax({0, -c.insetTop});
    bottom_->SetAnchoredPosition({0, c.bottomBar});
    Step();
    SetSize(c.size);
    // Off the centre, because the limits must depend on the view's extent and not on where the
    // camera happens to stand.
    PlaceCamera(3.0f, -2.0f);
    // No frame runs after the new size and position are set, so the frame is fitted by hand;
    // otherwise the markers would still lie on the edges of the previous view.
    frame_->Fit();
    ASSERT_TRUE(ctl_->UpdateLimits());

    const float u = 2.0f * c.size / 720.0f;
    const float dx = c.insetLeft * u, dy = c.insetTop * u;
    const float halfW = c.size * kAspect;
    // With a left inset the panel's middle lies half an inset right of the camera, so the home
    // column is that much left of the board's centre. For 128 pixels at size 10, dx is 3.56 and
    // home x is 0.5 - 1.78 = -1.28.
    EXPECT_NEAR(ctl_->HomePosition.x, 0.5f - dx * 0.5f, kTol) << c.label;
    EXPECT_NEAR(ctl_->HomePosition.y, 0.5f - dy * 0.5f, kTol) << c.label;
    // The panel's left edge, not the view's, must stay on the board, so a left inset lowers MinX
    // alone: -39.5 + 17.78 - 3.56 = -25.28 at size 10. MaxX is 40.5 - 17.78 = 22.72 with or
    // without it.
    EXPECT_NEAR(ctl_->MinX, 0.5f - 40.0f + halfW - dx, kTol) << c.label;
    EXPECT_NEAR(ctl_->MaxX, 0.5f + 40.0f - halfW, kTol) << c.label;
    // The camera may go lower by the bar's height, so that the board's bottom row can be brought
    // up above the bar: 36 pixels at size 12 are 1.2 units, and MinY is -29.5 + 12 - 1.2 = -18.7.
    EXPECT_NEAR(ctl_->MinY, 0.5f - 30.0f + c.size - c.bottomBar * u, kTol) << c.label;
    EXPECT_NEAR(ctl_->MaxY, 0.5f + 30.0f - c.size + dy, kTol) << c.label;
    const float panelH = 720.0f - c.insetTop, panelW = 1280.0f - c.insetLeft;
    // A whole view of 720 pixels gives 5.625, at which one unit covers 64 pixels; the 72 pixel top
    // inset gives 648 / 128 = 5.0625.
    EXPECT_NEAR(ctl_->MinSize, panelH / 128.0f, kTol) << c.label;
    // Half of the board's height plus the bands covered at the top and bottom, taken at the
    // current size: (1.2 + 60) / 2 = 30.6 for the bottom bar, and plain 30 with nothing covered.
    EXPECT_NEAR(ctl_->MaxSize, (c.bottomBar * u + dy + 60.0f) * 0.5f, kTol) << c.label;
    // The size at which the board's 80 units just fill the panel's width: 720 × 40 / 1280 = 22.5.
    // The left and top insets each take a tenth, so 648 × 40 / 1152 is 22.5 as well.
    EXPECT_NEAR(ctl_->CenterSize, panelH * 40.0f / panelW, kTol) << c.label;
}

// The labels become part of the test names, so they may hold only letters, digits and underscores
// and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Views, CameraLimitsTest,
                         testing::Values(LimitsCase{"WholeViewAtSize10", 10, 0, 0, 0},
                                         LimitsCase{"WholeViewAtSize20", 20, 0, 0, 0},
                                         LimitsCase{"LeftAndTopPanels", 10, 128, 72, 0},
                                         LimitsCase{"BottomBar", 12, 0, 0, 36}),
                         [](const testing::TestParamInfo<LimitsCase>& info) { return std::string(info.param.label); });

TEST_F(CameraControllerTest, ADegenerateViewKeepsTheLastGoodLimitsAndDoesNotClamp) {
    Step();
    // Copied before the view is spoiled, to compare with what the controller holds afterwards.
    const float maxX = ctl_->MaxX, minY = ctl_->MinY, centre = ctl_->CenterSize;
    ASSERT_GT(centre, 0.0f);

    // A reference panel of no width would divide by zero.
    panel_->SetOffsetMin({640, 0});
    panel_->SetOffsetMax({-640, 0});
    // Far outside the limits of the first step, so a clamp to the old values would show at once.
    PlaceCamera(200.0f, -300.0f);
    Step();
    EXPECT_FLOAT_EQ(ctl_->MaxX, maxX);
    EXPECT_FLOAT_EQ(ctl_->MinY, minY);
    EXPECT_FLOAT_EQ(ctl_->CenterSize, centre);
    EXPECT_NEAR(CamPos().x, 200.0f, kTol) << "no clamp while the view is degenerate";
    EXPECT_NEAR(CamPos().y, -300.0f, kTol);

    // A marker gone to infinity makes the limits non-finite.
    panel_->SetOffsetMin({0, 0});
    panel_->SetOffsetMax({0, 0});
    Step();
    const float goodMinX = ctl_->MinX;
    right_->SetAnchoredPosition({std::numeric_limits<float>::infinity(), 0});
    // Called directly to read its result. The right marker feeds MaxX, so a finite MaxX afterwards
    // shows that the refused values were not stored.
    EXPECT_FALSE(ctl_->UpdateLimits());
    EXPECT_FLOAT_EQ(ctl_->MinX, goodMinX);
    EXPECT_TRUE(std::isfinite(ctl_->MaxX));

    // Once the view is sound again, the camera is clamped back onto the board.
    right_->SetAnchoredPosition({0, 0});
    Step();
    EXPECT_LE(CamPos().x, ctl_->MaxX + kTol);
    EXPECT_GE(CamPos().y, ctl_->MinY - kTol);
}

TEST_F(CameraControllerTest, HoldingZoomInShrinksByTwoAFrameTowardThePointerUntilMinSize) {
    Step();
    // In the view at size 10 one unit is 36 pixels, so this point is at pixel (982, 486).
    const Vector2 mouse = ScreenOf({10.0f, 4.0f, 0});
    Frame({MoveTo(mouse.x, mouse.y)});
    PlaceCamera(0.5f, 0.5f);
    // A depth other than -10, so that the pull of z back toward -10 can be measured: from -6 it
    // goes to -7 in one frame.
    camObject_->transform()->SetPosition({0.5f, 0.5f, -6.0f});
    Frame({KeyDown(keys_->ZoomIn)});
    EXPECT_FLOAT_EQ(Size(), 8.0f);
    // A quarter of the way toward the world point under the mouse (seen at the old view), z a
    // quarter of the way to -10.
    const Vector3 w = {10.0f, 4.0f, -6.0f};
    // The pointer is 9.5 units right of the camera and 3.5 above it, so a quarter of the way ends
    // at (2.875, 1.375).
    EXPECT_NEAR(CamPos().x, 0.5f + (w.x - 0.5f) * 0.25f, 0.05f);
    EXPECT_NEAR(CamPos().y, 0.5f + (w.y - 0.5f) * 0.25f, 0.05f);
    EXPECT_NEAR(CamPos().z, -6.0f + (-10.0f + 6.0f) * 0.25f, kTol);
    // The key was never released, so a plain frame zooms again.
    Step(1);
    EXPECT_FLOAT_EQ(Size(), 6.0f);
    // The next step of two would give 4, below MinSize, so the size is held at 5.625 and the
    // remaining frames must leave it there.
    Step(5);
    EXPECT_NEAR(Size(), 720.0f / 128.0f, kTol) << "stops at MinSize";
}

TEST_F(CameraControllerTest, ZoomingOutAtTheBottomLimitKeepsTheBottomEdge) {
    Step();
    // Clamped to MinY = -29.5 + 10 = -19.5, which puts the view's lower edge exactly on the
    // board's.
    PlaceCamera(0.5f, -100.0f);
    Step();  // clamped to the bottom limit
    const float bottomEdge = cam_->ViewportToWorldPoint({0.5f, 0, 0}).y;
    EXPECT_NEAR(bottomEdge, -29.5f, kTol);
    // At size 12 the lower limit rises to -17.5. The camera has to go up by 2 units in the same
    // frame as the zoom, or the view would show space below the board.
    Frame({KeyDown(keys_->ZoomOut)});
    EXPECT_FLOAT_EQ(Size(), 12.0f);
    EXPECT_NEAR(cam_->ViewportToWorldPoint({0.5f, 0, 0}).y, bottomEdge, kTol);
    Frame({KeyUp(keys_->ZoomOut)});
    EXPECT_FLOAT_EQ(Size(), 12.0f);
}

TEST_F(CameraControllerTest, AtCenterSizeTheCameraHoldsTheHomeColumnAndBelowItStaysWithinTheLimits) {
    Step();
    // At 22.5 the view is as wide as the board, so MinX and MaxX meet at the home column, 0.5, and
    // any other x is pulled there.
    SetSize(ctl_->CenterSize);
    PlaceCamera(15.0f, 0.5f);
    Step();
    EXPECT_NEAR(CamPos().x, ctl_->HomePosition.x, kTol);

    // At size 10 the camera is free between -21.72 and 22.72, and each end is tried from far
    // outside.
    SetSize(10.0f);
    PlaceCamera(1000.0f, 0.5f);
    Step();
    EXPECT_NEAR(CamPos().x, ctl_->MaxX, kTol);
    PlaceCamera(-1000.0f, 0.5f);
    Step();
    EXPECT_NEAR(CamPos().x, ctl_->MinX, kTol);
}

TEST_F(CameraControllerTest, AViewWiderThanTheBoardSettlesOnTheLowerLimit) {
    Step();
    // A board narrower than the view: MinX > MaxX (and MinY > MaxY) at size 20.
    background_->transform()->SetLocalScale({0.25f, 0.25f, 1});
    // Start is run again so that the controller takes the scaled background's size: 20 × 15 units
    // instead of 80 × 60.
    ctl_->Start();
    SetSize(20.0f);
    // Here MinX is 26.06 and MaxX is -25.06. Whichever side the camera comes from, the lower limit
    // wins, so the result does not depend on the starting point.
    for (float x : {-50.0f, 0.5f, 50.0f}) {
        PlaceCamera(x, 7.0f);
        Step();
        ASSERT_GT(ctl_->MinX, ctl_->MaxX);
        ASSERT_GT(ctl_->MinY, ctl_->MaxY);
        EXPECT_NEAR(CamPos().x, ctl_->MinX, kTol) << x;
        EXPECT_NEAR(CamPos().y, ctl_->MinY, kTol) << x;
        // A second frame shows that the camera does not jump back and forth between the crossed
        // limits.
        Step();
        EXPECT_NEAR(CamPos().x, ctl_->MinX, kTol) << "stays put: " << x;
    }
}

TEST_F(CameraControllerTest, AMiddleDragPansOnlyPastSixPixelsAndThenByTheWholeDistance) {
    Step();
    // A smaller view leaves about 25 units of free travel to each side, so no pan in this test is
    // cut short by a limit.
    SetSize(8.0f);
    Step();
    const Vector3 start = CamPos();
    const Vector2 p{640, 360};
    Frame({MoveTo(p.x, p.y), Press(2)});
    EXPECT_FALSE(ctl_->MiddleDragged);
    // Exactly six pixels still counts as a click; the drag starts only beyond that.
    Frame({MoveTo(p.x + 6, p.y)});
    EXPECT_FALSE(ctl_->MiddleDragged);
    EXPECT_NEAR(CamPos().x, start.x, kTol) << "6 pixels do not pan";
    Frame({MoveTo(p.x + 7, p.y)});
    EXPECT_TRUE(ctl_->MiddleDragged);
    const float unitsPerPixel = 2.0f * 8.0f / 720.0f;
    // Once past the threshold the first six pixels count too: 7 × 16 / 720 = 0.156 units, to the
    // left because the board follows the pointer to the right.
    EXPECT_NEAR(CamPos().x, start.x - 7 * unitsPerPixel, kTol) << "the grabbed point follows the pointer";
    Frame({MoveTo(p.x, p.y)});
    EXPECT_TRUE(ctl_->MiddleDragged) << "coming back does not clear it";
    EXPECT_NEAR(CamPos().x, start.x - 7 * unitsPerPixel, kTol) << "no pan within 6 pixels of the press";
    Frame({Release(2)});
    EXPECT_TRUE(ctl_->MiddleDragged) << "until the next press";
    Frame({Press(2)});
    EXPECT_FALSE(ctl_->MiddleDragged);
}

// Left comes before right, right before down, and down before up. A held key of lower rank adds
// nothing, so there is no diagonal movement.
TEST_F(CameraControllerTest, PanKeysMoveOneDirectionAFrameInPriorityOrder) {
    Step();
    SetSize(6.0f);
    PlaceCamera(0.5f, 0.5f);
    struct Case {
        std::vector<KeyCode> held;
        Vector2 move;
    };
    const std::vector<Case> cases = {
        {{keys_->PanLeft, keys_->PanRight, keys_->PanUp, keys_->PanDown}, {-1.25f, 0}},
        {{keys_->PanRight, keys_->PanUp, keys_->PanDown}, {1.25f, 0}},
        {{keys_->PanUp, keys_->PanDown}, {0, -1.25f}},
        {{keys_->PanUp}, {0, 1.25f}},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) engine::InputSystem::QueueEvent(KeyDown(k));
        // This frame takes the key presses; the move is measured over the next one, where the keys
        // are merely held.
        Step();
        const Vector3 before = CamPos();
        Step();
        EXPECT_NEAR(CamPos().x - before.x, c.move.x, kTol);
        EXPECT_NEAR(CamPos().y - before.y, c.move.y, kTol);
        // Released before the next case, or a key of higher rank would still decide the direction
        // there.
        for (KeyCode k : c.held) engine::InputSystem::QueueEvent(KeyUp(k));
        Step();
    }
}

TEST_F(CameraControllerTest, WhileTypingKeysDoNothingButTheWheelPansAndCtrlWheelZooms) {
    Step();
    SetSize(10.0f);
    PlaceCamera(0.5f, 0.5f);
    hud_->IsTyping = true;  // as the head-up display would set it; nothing else clears it here
    // Disabled so that its own update cannot overwrite the typing flag between frames.
    hud_->SetEnabled(false);
    // This frame has the presses and the next one has the keys held; neither may zoom or pan.
    Frame({KeyDown(keys_->ZoomIn), KeyDown(keys_->PanLeft)});
    Step();
    EXPECT_FLOAT_EQ(Size(), 10.0f);
    EXPECT_NEAR(CamPos().x, 0.5f, kTol);
    Frame({KeyUp(keys_->ZoomIn), KeyUp(keys_->PanLeft)});

    Frame({engine::InputEvent::MouseWheel(1.0f)});
    EXPECT_NEAR(CamPos().y, 0.5f + 1.25f, kTol) << "the wheel pans up";
    // Shift stays down after this frame and is released in the next one, together with the Ctrl
    // press, so that only Ctrl acts on that notch.
    Frame({KeyDown(KeyCode::LeftShift), engine::InputEvent::MouseWheel(1.0f)});
    EXPECT_NEAR(CamPos().x, 0.5f - 1.25f, kTol) << "Shift-wheel pans sideways";
    Frame({KeyUp(KeyCode::LeftShift), KeyDown(KeyCode::LeftControl), engine::InputEvent::MouseWheel(1.0f)});
    EXPECT_FLOAT_EQ(Size(), 8.0f) << "Ctrl-wheel zooms in";
    Frame({engine::InputEvent::MouseWheel(-1.0f)});
    EXPECT_FLOAT_EQ(Size(), 10.0f) << "and out";
}

TEST_F(CameraControllerTest, MoveModeGrabsTheBoardWithThePrimaryButtonAndTintsTheButton) {
    Step();
    SetSize(8.0f);
    Step();
    EXPECT_EQ(buttonImage_->color(), engine::Color(1, 1, 1, 1));
    hud_->MoveMode = true;
    const Vector3 start = CamPos();
    // The tint must already show in the frame of the press, before the pointer has moved.
    Frame({MoveTo(600, 300), Press(0)});
    EXPECT_EQ(buttonImage_->color(), button_->colors().pressedColor);
    Frame({MoveTo(630, 320)});
    const float u = 2.0f * 8.0f / 720.0f;
    // At size 8 a pixel is 0.0222 units, so the drag of 30 right and 20 up moves the camera by
    // -0.667 and -0.444.
    EXPECT_NEAR(CamPos().x, start.x - 30 * u, kTol);
    EXPECT_NEAR(CamPos().y, start.y - 20 * u, kTol);
    Frame({Release(0)});
    Frame({MoveTo(700, 300)});
    EXPECT_NEAR(CamPos().x, start.x - 30 * u, kTol) << "no pan once released";
}

TEST_F(CameraControllerTest, SpaceWithThePointerGrabsTheBoard) {
    Step();
    SetSize(8.0f);
    Step();
    const Vector3 start = CamPos();
    // No mouse button is pressed; holding Space is enough to grab at the pointer's position.
    Frame({MoveTo(500, 400), KeyDown(KeyCode::Space)});
    Frame({MoveTo(480, 400)});
    EXPECT_NEAR(CamPos().x, start.x + 20 * (16.0f / 720.0f), kTol);
}

TEST_F(CameraControllerTest, APinchZoomsAroundTheFingersAndDraggingThemPans) {
    engine::InputSystem::SetDevicesPresent(true, true, true);
    Step();
    SetSize(10.0f);
    Step();
    const Vector3 start = CamPos();
    // Both touches begin in a frame of their own, so that the moves that follow have earlier
    // positions to be compared with.
    Frame({engine::InputEvent::TouchBegan(1, {450, 360}), engine::InputEvent::TouchBegan(2, {550, 360})});
    // Apart by 50 pixels each around x 500: distance 100 → 200, the size would halve to 5 and is
    // held at MinSize.
    engine::InputSystem::QueueEvent(engine::InputEvent::TouchMoved(1, {400, 360}));
    engine::InputSystem::QueueEvent(engine::InputEvent::TouchMoved(2, {600, 360}));
    // Only the input is advanced, not a whole frame, so the controller's own update does not use
    // up this movement before PinchZoom is called by hand.
    engine::InputSystem::Update();
    const Vector3 midWorld = cam_->ScreenToWorldPoint({500, 360, cam_->nearClipPlane()});
    Vector3 pos = CamPos();
    // The size is changed on the camera itself, but the new position comes back only through the
    // argument, so the test has to apply it.
    ctl_->PinchZoom(pos);
    EXPECT_NEAR(Size(), 720.0f / 128.0f, kTol) << "clamped to MinSize";
    camObject_->transform()->SetPosition(pos);
    EXPECT_NEAR(cam_->ScreenToWorldPoint({500, 360, cam_->nearClipPlane()}).x, midWorld.x, kTol)
        << "the point between the fingers stays under them";
    // The midpoint is 140 pixels left of the view's centre: 3.89 units at size 10 and 2.19 at
    // 5.625. The camera moves left by the difference, 1.70.
    EXPECT_NEAR(pos.x - start.x, (500.0f - 640.0f) * (20.0f - 2.0f * Size()) / 720.0f, kTol);

    // Both fingers move right by 50 pixels at the same distance: a pure pan.
    PlaceCamera(start.x, start.y);
    engine::InputSystem::QueueEvent(engine::InputEvent::TouchMoved(1, {450, 360}));
    engine::InputSystem::QueueEvent(engine::InputEvent::TouchMoved(2, {650, 360}));
    engine::InputSystem::Update();
    const float sizeBefore = Size();
    pos = CamPos();
    ctl_->PinchZoom(pos);
    EXPECT_FLOAT_EQ(Size(), sizeBefore);
    // At size 5.625 a pixel is 0.015625 units, so the 50 pixels to the right move the camera 0.78
    // to the left.
    EXPECT_NEAR(pos.x, start.x - 50.0f * 2.0f * sizeBefore / 720.0f, kTol);
}

TEST_F(CameraControllerTest, TheOverlayScalesWithTheZoomAndTheSafeAreaPanelFollowsTheScreen) {
    // A notch the desktop ignores: its safe area is the whole screen.
    engine::Screen::SetSafeArea(engine::Rect(64, 0, 1152, 700));
    // Anchors other than the expected ones, so the test can see that the controller wrote them.
    safeArea_->SetAnchorMin({0.2f, 0.3f});
    safeArea_->SetAnchorMax({0.4f, 0.5f});
    Step();
    SetSize(15.0f);
    Step();
    // Size 15 over the starting size of 10.
    EXPECT_NEAR(overlay_->localScale().x, 1.5f, kTol);
    EXPECT_NEAR(overlay_->localScale().y, 1.5f, kTol);
    EXPECT_FLOAT_EQ(overlay_->localScale().z, 1.0f);
    EXPECT_EQ(safeArea_->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(safeArea_->anchorMax(), Vector2(1, 1));
}

TEST_F(CameraControllerTest, QueriesForTheOverlay) {
    Step();
    // No frame runs from here on, so the queries read the camera as just placed against the limits
    // that the first step left.
    SetSize(ctl_->CenterSize - 0.005f);
    EXPECT_TRUE(ctl_->IsZoomedOutWithin(0.01f));
    SetSize(ctl_->CenterSize - 0.02f);
    EXPECT_FALSE(ctl_->IsZoomedOutWithin(0.01f));
    PlaceCamera(ctl_->MaxX - 0.4f, 0);
    EXPECT_TRUE(ctl_->IsNearRightLimit(0.5f));
    PlaceCamera(ctl_->MaxX - 0.6f, 0);
    EXPECT_FALSE(ctl_->IsNearRightLimit(0.5f));
}

// Has no controller, so nothing moves the camera between a probe and the check after it.
class CameraRigTest : public ToolsFixture {};

TEST_F(CameraRigTest, ProbesMoveTheCameraAndReadItsEdges) {
    auto* go = engine::GameObject::New("Cam");
    auto* cam = go->AddComponent<engine::Camera>();
    auto* rig = go->AddComponent<CameraRig>();
    EXPECT_EQ(CameraRig::Instance().get(), rig);
    EXPECT_EQ(rig->Camera.get(), cam);
    // A probe really moves and resizes the camera, then reads the edge: 3 - 6 = -3. Code that only
    // wants to measure has to put the camera back itself.
    EXPECT_NEAR(rig->BottomEdgeAt(6.0f, {2, 3, -4}), -3.0f, kTol);
    EXPECT_FLOAT_EQ(go->transform()->position().z, -10.0f) << "z is forced to -10";
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 6.0f) << "the camera is left at the probe";
    EXPECT_NEAR(rig->TopEdgeAt(6.0f, {2, 3, -10}), 9.0f, kTol);
    // 9 × 16 / 9 is 16 units to each side.
    EXPECT_NEAR(rig->RightEdgeAt(9.0f, {2, 3, -10}), 2.0f + 16.0f, kTol);
    EXPECT_NEAR(rig->LeftEdgeAt(9.0f, {2, 3, -10}), 2.0f - 16.0f, kTol);
    engine::Object::DestroyImmediate(go);
    // Destroying the object empties the shared instance, so code that keeps using it after a scene
    // is torn down must test it first.
    EXPECT_FALSE(CameraRig::Instance());
}

} // namespace
} // namespace mireholt
