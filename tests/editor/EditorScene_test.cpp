// The editor scene as the program builds it, run by a headless player with its interface.
#include <gtest/gtest.h>

#include <string>

#include "editor/CameraController.h"
#include "editor/CameraRig.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/ParallaxLayer.h"
#include "editor/PlacementController.h"
#include "editor/UndoManager.h"
#include "editor/ZoomScaledOverlay.h"
#include "engine/assets/Resources.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "../editor_ui/PaletteFixture.h"
#include "saves/WorldSaveController.h"
#include "scenes/EditorSceneLayout.h"
#include "scenes/Scenes.h"
#include "shell/SceneHandoff.h"
#include "shell/TabGroup.h"

namespace mireholt {
namespace {

using Layout = EditorSceneLayout;

// The tests start with the layout already open and with pointers to the scene's place tool and
// camera control, so they can send input at once. The scene is loaded anew for each test.
class EditorSceneTest : public EditorUiFixture {
protected:
    void SetUp() override {
        EditorUiFixture::SetUp();
        RegisterScenes();
        // The pending save is set before the scene load is asked for, and TearDown clears it so
        // that it does not outlive the test.
        SceneHandoff::SetPendingSave("editor test");
        engine::SceneManager::LoadScene(1);
        // Until the layout is open (its load completes the palette a few frames on), and one more.
        Frame(3);
        // The wait is capped at 300 frames, so a layout that does not become ready ends in failed
        // expectations and not in a hang. Instance() is tested first because the controller may
        // not exist yet in the early frames.
        for (int i = 0; i < 300 && !(WorldSaveController::Instance() && WorldSaveController::Instance()->isReady()); ++i)
            Frame();
        Frame();
        tool_ = engine::GameObject::Find(EditorNames::PlacementControllerObjectName)->GetComponent<PlacementController>();
        camera_ = engine::Camera::main()->GetComponent<CameraController>();
    }
    void TearDown() override {
        SceneHandoff::ClearPendingSave();
        EditorUiFixture::TearDown();
    }
    // Window pixel (bottom left) of a cell's centre in the first view: 30 pixels a cell.
    static engine::Vector2 CellOnScreen(int x, int y) {
        // The first view is centred on (0.5, 0.5), which falls on the middle (640, 360) of a 1280
        // by 720 window, hence the half cell taken off. Cell (2, 3) gives 640 + 1.5 * 30 = 685 and
        // 360 + 2.5 * 30 = 435. After a pan or a zoom the result no longer holds.
        return {640.0f + (static_cast<float>(x) - 0.5f) * 30.0f, 360.0f + (static_cast<float>(y) - 0.5f) * 30.0f};
    }
    engine::Vector3 CameraPosition() const { return camera_->transform()->position(); }

    PlacementController* tool_ = nullptr;
    CameraController* camera_ = nullptr;
};

TEST_F(EditorSceneTest, EverythingTheToolsLookUpIsThereAndWired) {
    ASSERT_NE(tool_, nullptr);
    ASSERT_NE(camera_, nullptr);
    auto* undo = engine::FindAnyObjectByType<UndoManager>();
    ASSERT_NE(undo, nullptr);
    // The undo manager and the place tool refer to each other, so the link is checked in both
    // directions.
    EXPECT_EQ(undo->Placement.get(), tool_);
    EXPECT_EQ(tool_->Undo.get(), undo);
    EXPECT_EQ(tool_->Owner.get(), WorldSaveController::Instance());
    EXPECT_EQ(WorldSaveController::Instance()->objectsRoot(), tool_->gameObject());
    EXPECT_EQ(tool_->CameraControl.get(), camera_);
    EXPECT_EQ(tool_->CurrentItem->name(), "Dirt");
    EXPECT_EQ(tool_->ItemLabel->gameObject()->name(), "ItemLabelText");
    EXPECT_EQ(tool_->GetBlockMask(ItemCategory::Front), Layout::FrontMask);
    EXPECT_NE(engine::FindAnyObjectByType<CameraRig>(), nullptr);
    EXPECT_FALSE(engine::GameObject::Find("EraseButton")) << "touch devices only";

    // The background's 80 × 60 units centred on the board, and the first view on its centre.
    EXPECT_NEAR(camera_->BackgroundBounds.center.x, 0.5f, 1e-4f);
    EXPECT_NEAR(camera_->BackgroundHalfSize.x, 40.0f, 1e-4f);
    EXPECT_NEAR(camera_->BackgroundHalfSize.y, 30.0f, 1e-4f);
    EXPECT_NEAR(CameraPosition().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), Layout::StartSize);
    // The half height at which the view is as wide as the background: 720 * 40 / 1280 = 22.5, and
    // 22.5 * 1280 / 720 gives back the half width of 40.
    EXPECT_NEAR(camera_->CenterSize, 720.0f * 40.0f / 1280.0f, 1e-3f);
}

TEST_F(EditorSceneTest, TheGroundStripFillsTheBottomThreeRowsAndTakesNoPieces) {
    int ground = 0;
    engine::World::Get().ForEachGameObject([&](engine::GameObject* g) {
        // Templates are left out so that the count covers pieces standing in the scene: 80 columns
        // in 3 rows make 240.
        if (!g->isTemplate() && g->layer() == Layout::GroundLayer) ++ground;
    });
    EXPECT_EQ(ground, 240);
    for (ItemCategory c : {ItemCategory::Front, ItemCategory::Back, ItemCategory::Middle, ItemCategory::Detail,
                           ItemCategory::Overlay})
        for (float y : {-29.0f, -28.0f, -27.0f})
            EXPECT_TRUE(tool_->IsCellBlocked({-39.0f, y}, c)) << static_cast<int>(c) << " at row " << y;
    // Row -26 is the first one above the strip.
    EXPECT_FALSE(tool_->IsCellBlocked({0.0f, -26.0f}, ItemCategory::Front));
}

TEST_F(EditorSceneTest, TheWheelOverTheBottomBarNeitherPansNorZooms) {
    const engine::Vector3 before = CameraPosition();
    MoveTo(640, 10);
    Scroll(1);
    EXPECT_NEAR(CameraPosition().y, before.y, 1e-4f);
    // With Control held the wheel zooms where it would otherwise pan, so the bar has to hold back
    // both uses.
    Queue(engine::InputEvent::KeyDown(engine::KeyCode::LeftControl));
    Scroll(1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), Layout::StartSize);
    // Over the board it pans.
    MoveTo(640, 400);
    // Control has to be released first, or this notch would zoom. One notch then moves the view up
    // by 1.25 units.
    Queue(engine::InputEvent::KeyUp(engine::KeyCode::LeftControl));
    Scroll(1);
    EXPECT_NEAR(CameraPosition().y, before.y + 1.25f, 1e-3f);
}

TEST_F(EditorSceneTest, ClickingOnTheBottomBarPlacesNothing) {
    // An empty board would also result from a tool that ignores clicks altogether, so the second
    // click, on a free board cell, shows that the tool does place.
    Click(300, 16);
    Frame();
    EXPECT_TRUE(GridPiece::Board().Empty());
    const engine::Vector2 cell = CellOnScreen(2, 3);
    Click(cell.x, cell.y);
    Frame();
    GridPiece* piece = nullptr;
    EXPECT_TRUE(GridPiece::TryGetAt({2, 3, 0}, 1 << Layout::FrontLayer, piece));
}

TEST_F(EditorSceneTest, TheScrollHintFollowsTheBackgroundPageAndHidesWhenZoomedOut) {
    auto* overlay = engine::FindAnyObjectByType<ZoomScaledOverlay>();
    ASSERT_NE(overlay, nullptr);
    engine::GameObject* hint = engine::GameObject::Find("OverlayObject");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(overlay->OverlayCamera->enabled());
    auto* tabs = engine::FindAnyObjectByType<TabGroup>();
    ASSERT_NE(tabs, nullptr);
    // Looked up before the tab changes, because Find passes over inactive objects and the change
    // switches the first page's hills off. The pointer stays good for the width comparison below,
    // as the object is hidden and not destroyed.
    engine::GameObject* hills1 = engine::GameObject::Find("ParallaxLayer1");
    ASSERT_NE(hills1, nullptr);
    tabs->SelectTab(1);
    Frame();
    EXPECT_FALSE(overlay->TabVariants[0]->activeSelf());
    EXPECT_TRUE(overlay->TabVariants[1]->activeSelf());
    engine::GameObject* hills2 = engine::GameObject::Find("ParallaxLayer2");
    ASSERT_NE(hills2, nullptr);
    EXPECT_FALSE(engine::GameObject::Find("ParallaxLayer1"));
    // The second page's hills are drawn when it is first shown, in time for the layer's start.
    EXPECT_GT(hills2->GetComponent<ParallaxLayer>()->Width, 0.0f);
    EXPECT_EQ(hills2->GetComponent<ParallaxLayer>()->Width, hills1->GetComponent<ParallaxLayer>()->Width);

    // At CenterSize the view spans the whole width of the background. Only the target is set here;
    // the camera takes it up in the frames that follow.
    camera_->TargetSize = camera_->CenterSize;
    Frame(2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(overlay->OverlayCamera->enabled());
}

} // namespace
} // namespace mireholt
