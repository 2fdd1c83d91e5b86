// The preview scene as the program builds it: every part the shipped catalogue names is on the
// figure, and the figure's camera draws into the figure panel.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/ItemSlotComposer.h"
#include "preview/LoadingScreen.h"
#include "PreviewFixture.h"
#include "scenes/Scenes.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

// Builds the preview scene from the program's own scene registration, lets it load before each
// test and then inspects it through lookups by type and name. SetUp steps at most 120 frames and
// stops as soon as the loading screen reports that it is done. If it never does, the ASSERT fails
// and the test body is not run.
class PreviewSceneTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        RegisterScenes();
        // This has to come before the load: a leftover IsLoaded would end the wait below without a
        // single frame.
        LoadingScreen::ResetFlags();
        SceneHandoff::SetPendingStartOption("Figure");
        engine::SceneManager::LoadScene(2);
        for (int i = 0; i < 120 && !LoadingScreen::IsLoaded; ++i) Step(1);
        ASSERT_TRUE(LoadingScreen::IsLoaded);
    }
    void TearDown() override {
        LoadingScreen::ResetFlags();
        PreviewFixture::TearDown();
    }
};

TEST_F(PreviewSceneTest, EveryCataloguePartIsOnTheFigureAndStartsHidden) {
    auto* holder = engine::FindAnyObjectByType<CatalogDatabaseHolder>(engine::FindObjectsInactive::Include);
    ASSERT_TRUE(holder && holder->HasItems());
    int parts = 0;
    for (const auto& list : holder->database->lists)
        for (const auto& item : list) {
            item->ResolveParts();
            ASSERT_TRUE(item->part[0]) << item->id;
            EXPECT_FALSE(item->part[0]->activeSelf()) << item->id;
            for (int k = 0; k < CatalogItem::PartCount; ++k) {
                // A part must exist exactly when its path is filled in, so a path that leads to no
                // object fails as well as a part that has no path.
                const bool named = !item->partPath[static_cast<size_t>(k)].empty();
                EXPECT_EQ(static_cast<bool>(item->part[static_cast<size_t>(k)]), named) << item->id << " part " << k;
                parts += named ? 1 : 0;
            }
        }
    EXPECT_GT(parts, 61);
}

// The choice is made through the button's own listeners, and frames are stepped before each look
// at the camera so that it can react. The view must be taller than wide and over 100 pixels wide,
// which an empty rect fails too.
TEST_F(PreviewSceneTest, TheFigureCameraDrawsOnlyOnceTheLayoutIsChosen) {
    engine::GameObject* lens = engine::GameObject::Find("FigureCamera");
    ASSERT_TRUE(lens);
    auto* camera = lens->GetComponent<engine::Camera>();
    Step(2);
    EXPECT_FALSE(camera->enabled()) << "the layout choice covers the panel";
    engine::GameObject::Find("LayoutTwoButton")->GetComponent<engine::Button>()->onClick().Invoke();
    Step(2);
    EXPECT_TRUE(camera->enabled());
    auto* composer = engine::FindAnyObjectByType<ItemSlotComposer>(engine::FindObjectsInactive::Include);
    EXPECT_TRUE(composer->useSecondLayout);
    EXPECT_TRUE(composer->Member(10)->activeSelf()) << "the belt line";
    EXPECT_FALSE(composer->firstLayoutFigure[0]->activeSelf());
    const engine::Rect view = camera->pixelRect();
    EXPECT_GT(view.width, 100);
    EXPECT_GT(view.height, view.width);
}

} // namespace
} // namespace mireholt
