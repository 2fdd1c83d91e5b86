// The palette as the editor scene builds it: opening a layout completes every tab, and the drawer
// chooses the item that is painted.
#include <gtest/gtest.h>

#include <string>

#include "PaletteFixture.h"
#include "editor/EditorNames.h"
#include "editor/GridPiece.h"
#include "editor/PlacementController.h"
#include "editor_ui/ItemPaletteButton.h"
#include "editor_ui/ItemPalettePanel.h"
#include "editor_ui/SideDrawer.h"
#include "engine/assets/Resources.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/ScreenRects.h"
#include "engine/core/SceneManager.h"
#include "saves/WorldSaveController.h"
#include "scenes/Scenes.h"
#include "shell/AssetCache.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

// Loads the editor scene with a pending save, waits until the save controller is ready, then looks
// up the palette, drawer and placement controller that the scene built. The test follows one path
// through them: a drawer tab opens, an item button is clicked, and the placement controller holds
// that item.
class EditorPaletteSceneTest : public EditorUiFixture {
protected:
    void SetUp() override {
        EditorUiFixture::SetUp();
        RegisterScenes();
        SceneHandoff::SetPendingSave("palette test");
        engine::SceneManager::LoadScene(1);
        // Instance can be null until the scene has set it up, so it is tested before isReady. The
        // wait ends after 300 frames at the latest, and the test itself asserts readiness.
        for (int i = 0; i < 300 && !(WorldSaveController::Instance() && WorldSaveController::Instance()->isReady()); ++i)
            Frame();
        // The search includes inactive objects, so the palette is found even while it is hidden.
        palette_ = engine::FindAnyObjectByType<ItemPalettePanel>(engine::FindObjectsInactive::Include);
        drawer_ = engine::FindAnyObjectByType<SideDrawer>();
        tool_ = engine::GameObject::Find(EditorNames::PlacementControllerObjectName)->GetComponent<PlacementController>();
    }
    void TearDown() override {
        // The pending save is set through a static call, not on the fixture, so it is cleared here
        // to keep it from the next test.
        SceneHandoff::ClearPendingSave();
        EditorUiFixture::TearDown();
    }

    ItemPalettePanel* palette_ = nullptr;
    SideDrawer* drawer_ = nullptr;
    PlacementController* tool_ = nullptr;
};

TEST_F(EditorPaletteSceneTest, OpeningALayoutCompletesEveryTabAndTheDrawerChoosesTheItemToPaint) {
    ASSERT_TRUE(WorldSaveController::Instance()->isReady());
    ASSERT_TRUE(palette_ && drawer_);
    EXPECT_FALSE(palette_->Reloading);
    EXPECT_EQ(palette_->RemainingButtons(), 0);
    EXPECT_EQ(palette_->Placement.get(), tool_);
    EXPECT_FALSE(drawer_->IsOpen);

    ClickObject("DrawerTab2");
    EXPECT_TRUE(drawer_->IsOpen);
    EXPECT_EQ(drawer_->Title->text(), "Back");
    // The content panel arrives about half a second after opening, so the item is clicked only
    // after 40 frames.
    Frame(40);
    ClickObject("Stone Wall");
    ASSERT_TRUE(tool_->CurrentItem);
    EXPECT_EQ(tool_->CurrentItem->name(), "Stone Wall");
    EXPECT_EQ(tool_->CurrentItem->category(), ItemCategory::Back);
    ClickObject("DrawerTab2");
    EXPECT_FALSE(drawer_->IsOpen);
}

} // namespace
} // namespace mireholt
