// The head-up display in the editor scene: popups, Escape and outside presses, statistics,
// rebinding, leaving the editor and the save at quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "editor_ui/EditorHud.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/GUIUtility.h"
#include "saves/EditorSceneFixture.h"
#include "saves/SavePaths.h"
#include "saves/SaveStorage.h"
#include "shell/AssetCache.h"
#include "shell/KeyBindings.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;
using engine::KeyCode;

// Drives the HUD through simulated keys and clicks in the real editor scene. Pieces are placed
// directly, without the brush, so pointer input in these tests is aimed at the HUD alone.
class EditorHudSceneTest : public EditorSceneFixture {
protected:
    void SetUp() override {
        EditorSceneFixture::SetUp();
        OpenEditor();
        ASSERT_TRUE(Controller()->isReady());
        hud_ = engine::FindAnyObjectByType<EditorHud>();
        ASSERT_TRUE(hud_);
    }
    // Spawns a piece with a new item definition per call, so two pieces called Stone share a name
    // but not a definition. The quit test relies on this also marking the layout as changed.
    void Place(const std::string& name, float x, float y) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName(name);
        d->SetCategory(ItemCategory::Front);
        d->SetSortingOrder(7);
        d->SetSprite(AssetCache::Load("Sprites/Tiles/Front/" + name));
        PlacementUtility::SpawnPlacedObject(Controller()->objectsRoot()->transform(), {x, y, 0}, d, Controller());
    }
    // Corner 0 is the bottom left and corner 2 the top right, so their average is the centre. The
    // corner positions are used directly as click positions.
    static engine::Vector2 CentreOf(engine::Component* c) {
        const auto corners = static_cast<engine::RectTransform*>(c->transform())->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    void ClickOn(engine::Component* c) {
        const engine::Vector2 at = CentreOf(c);
        Click(at.x, at.y);
    }
    // Inside a window, clear of its buttons.
    void ClickInside(engine::RectTransform* window) {
        // Six units in from the left edge and six down from the top: corner 0 gives the left side,
        // corner 1 the top.
        const auto corners = window->GetWorldCorners();
        Click(corners[0].x + 6, corners[1].y - 6);
    }
    // A press near the screen's corner: outside every window, on the popups' backdrops.
    void PressOutside() { Click(4, 300); }
    // Reads the object's own flag, so a hidden parent does not make it false. A missing object
    // counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static std::string SlotFile() { return SavePaths::SlotFilePath(SlotName); }
    // Not owned, and gone with the editor scene. After leaving, tests must look at global state
    // such as WorldSaveController::Instance() instead.
    EditorHud* hud_ = nullptr;
};

TEST_F(EditorHudSceneTest, EscapeClosesTheTopmostPopupOrFlipsThePauseMenu) {
    struct Case {
        const char* label;
        bool pause, desktop, secondary, statistics;  // open before Escape
        bool pauseAfter, desktopAfter, secondaryAfter, statisticsAfter;
    };
    // The first four flags are the state before Escape, the last four the state after it. In the
    // third row the menu and the desktop panel are open; Escape closes the panel and leaves the
    // menu, so a second press would be needed for the menu.
    const Case cases[] = {
        {"nothing open opens the pause menu", false, false, false, false, true, false, false, false},
        {"the pause menu closes", true, false, false, false, false, false, false, false},
        {"a sub-panel closes, the menu stays", true, true, false, false, true, false, false, false},
        {"the other sub-panel likewise", true, false, true, false, true, false, false, false},
        {"statistics close without opening the menu", false, false, false, true, false, false, false, false},
        {"both sub-panels open: nothing", true, true, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        // The rows share one scene, so each sets all four states afresh. The pause menu and
        // statistics go through HUD setters because the HUD also keeps a flag for each, and the
        // checks below compare flag and object to catch the two drifting apart.
        hud_->SetPauseMenuOpen(c.pause);
        hud_->DesktopPanel->SetActive(c.desktop);
        hud_->SecondaryPanel->SetActive(c.secondary);
        hud_->SetStatisticsOpen(c.statistics);
        Key(KeyCode::Escape);
        EXPECT_EQ(Shown(hud_->PauseMenu), c.pauseAfter) << c.label;
        EXPECT_EQ(hud_->PauseMenuOpen, c.pauseAfter) << c.label;
        EXPECT_EQ(Shown(hud_->DesktopPanel), c.desktopAfter) << c.label;
        EXPECT_EQ(Shown(hud_->SecondaryPanel), c.secondaryAfter) << c.label;
        EXPECT_EQ(Shown(hud_->StatisticsPanel), c.statisticsAfter) << c.label;
        EXPECT_EQ(hud_->StatisticsOpen, c.statisticsAfter) << c.label;
    }
}

TEST_F(EditorHudSceneTest, PressesOutsideAWindowCloseItsPopupOneLayerAtATime) {
    ClickOn(hud_->PauseButton.get());
    ASSERT_TRUE(Shown(hud_->PauseMenu));
    // This button sits in the pause menu, which therefore has to be open first.
    ClickOn(hud_->DesktopPanelButton.get());
    ASSERT_TRUE(Shown(hud_->DesktopPanel));
    ClickInside(hud_->DesktopPanelWindow.get());
    EXPECT_TRUE(Shown(hud_->DesktopPanel)) << "a press inside the window keeps it";
    // The sub-panel's backdrop lies on top and takes this press. The menu's own backdrop gets the
    // next one.
    PressOutside();
    EXPECT_FALSE(Shown(hud_->DesktopPanel));
    EXPECT_TRUE(Shown(hud_->PauseMenu)) << "the menu beneath stays for this press";
    ClickInside(hud_->PauseWindow.get());
    EXPECT_TRUE(Shown(hud_->PauseMenu));
    PressOutside();
    EXPECT_FALSE(Shown(hud_->PauseMenu));
    EXPECT_FALSE(hud_->PauseMenuOpen);

    Key(KeyCode::I);
    ASSERT_TRUE(hud_->StatisticsOpen);
    PressOutside();
    EXPECT_FALSE(hud_->StatisticsOpen);
    EXPECT_FALSE(Shown(hud_->StatisticsPanel));
    // A press that fell through a popup would have painted a piece.
    EXPECT_EQ(Controller()->objectsRoot()->transform()->childCount(), 0) << "no press reached the board";
}

TEST_F(EditorHudSceneTest, StatisticsListItemsInFirstSeenOrderAndCopyThem) {
    Key(KeyCode::I);
    EXPECT_EQ(hud_->StatisticsText->text(), EditorHud::EmptyStatisticsText);
    EXPECT_FALSE(hud_->StatisticsCopyButton->interactable());
    // Closed here so that the next press of the key opens the panel again and its text has to
    // reflect the pieces placed in between.
    Key(KeyCode::I);
    EXPECT_FALSE(hud_->StatisticsOpen);

    // Stone comes first on the board and Dirt second. Alphabetical order would put Dirt on top, so
    // the expected text tells the two orders apart. The three Stone pieces have separate
    // definitions and still share one line, so counting goes by name.
    Place("Stone", 1, 1);
    Place("Dirt", 2, 1);
    Place("Stone", 3, 1);
    Place("Stone", 4, 1);
    Frame();
    Key(KeyCode::I);
    EXPECT_EQ(hud_->StatisticsText->text(), "Stone: 3\nDirt: 1");
    EXPECT_TRUE(hud_->StatisticsCopyButton->interactable()) << "copying comes back with something to count";
    ClickOn(hud_->StatisticsCopyButton.get());
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "Stone: 3\nDirt: 1");
    EXPECT_TRUE(engine::GameObject::Find("StatisticsToast(Clone)")) << "the notice shows";
    // 70 frames are about 1.17 s, just past the notice's one second.
    Frame(70);
    EXPECT_FALSE(engine::GameObject::Find("StatisticsToast(Clone)")) << "and goes after a second";
}

TEST_F(EditorHudSceneTest, ARebindStoresTheKeyAtOnceAndLetsNothingElseActOnIt) {
    hud_->OpenPauseMenu();
    Frame();
    ClickOn(hud_->DesktopPanelButton.get());
    auto* button = engine::GameObject::Find("RebindStatisticsButton")->GetComponent<engine::Button>();
    ClickOn(button);
    EXPECT_TRUE(hud_->AwaitingKey);
    // Labels are found by index: 11 belongs to the statistics key and 0 to undo.
    engine::TMP_Text* label = hud_->BindingLabels[11].get();
    EXPECT_EQ(label->text(), EditorHud::RebindPromptText);
    // A second rebind button changes nothing while the first waits.
    ClickOn(engine::GameObject::Find("RebindUndoButton")->GetComponent<engine::Button>());
    // The undo label has not switched to the prompt, so the statistics key is still the one
    // waiting.
    EXPECT_EQ(hud_->BindingLabels[0]->text(), "None");

    // Escape is the telling choice here: it is a key like any other for the capture, but would
    // close the open sub-panel if the HUD also handled it in the same frame.
    Key(KeyCode::Escape);
    EXPECT_FALSE(hud_->AwaitingKey);
    EXPECT_TRUE(Shown(hud_->DesktopPanel)) << "the captured Escape closed nothing";
    EXPECT_EQ(label->text(), "Escape");
    EXPECT_EQ(KeyBindings::Instance()->Statistics, KeyCode::Escape);
    // No confirm button is pressed: the binding in memory and the stored preference, kept as the
    // key's name, both change with the key press.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Key_Statistics", ""), "Escape");
}

// Frame by frame: the overlay at 0, the save at 0.1, the slot's record at 0.15, then the menu's
// load to 1. The slot is written, the hand-off forgotten; calls while leaving are ignored.
TEST_F(EditorHudSceneTest, LeavingSavesThenLoadsTheMenuWithRisingProgress) {
    Place("Stone", 1, 1);
    hud_->OpenPauseMenu();
    Frame();
    ClickOn(hud_->LeaveButton.get());
    ASSERT_TRUE(hud_->IsLeaving());
    EXPECT_FALSE(Shown(hud_->PauseMenu));
    EXPECT_TRUE(Shown(hud_->LoadingOverlay));
    hud_->LeaveEditor();
    std::vector<float> shown;
    // Samples the bar once per frame, starting with the state right after the click. The loop has
    // to stop when the editor is gone, since the bar goes with it, and 40 frames bound it should
    // leaving get stuck.
    for (int i = 0; i < 40 && WorldSaveController::Instance(); ++i) {
        shown.push_back(hud_->ProgressBar->value());
        Frame();
    }
    EXPECT_FALSE(WorldSaveController::Instance()) << "the editor is gone";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
    ASSERT_GE(shown.size(), 3u);
    // Equal neighbours pass, so the bar may stand still but not fall back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Exact comparison works because the bar is set to these very values. Each has to last for a
    // frame to be sampled, so merging two steps into one frame would fail here.
    EXPECT_NE(std::find(shown.begin(), shown.end(), 0.1f), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 0.15f), shown.end());
    EXPECT_TRUE(fs::exists(SlotFile()));
    std::shared_ptr<SaveData> stored;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad(SlotName, stored, moved));
    EXPECT_EQ(stored->PlacedObjects->size(), 1u);
    EXPECT_FALSE(SceneHandoff::HasPendingSave());
}

TEST_F(EditorHudSceneTest, AFailedSaveKeepsTheUserInTheEditorWithTheErrorInRed) {
    Place("Stone", 1, 1);
    // Creates the level above the slot's folder, then puts a plain file under the folder's own
    // name, so the save can neither create the folder nor write into it.
    fs::create_directories(fs::path(SlotFile()).parent_path().parent_path());
    std::ofstream(fs::path(SlotFile()).parent_path()) << "a file where the folder should be";
    hud_->OpenPauseMenu();
    Frame();
    ClickOn(hud_->LeaveButton.get());
    Frame(10);
    ASSERT_TRUE(WorldSaveController::Instance()) << "still in the editor";
    // A failure has to undo what leaving began: the flag is cleared, the overlay hidden and the
    // menu shown again. Without that, the second click below could not start another attempt.
    EXPECT_FALSE(hud_->IsLeaving());
    EXPECT_FALSE(Shown(hud_->LoadingOverlay));
    EXPECT_TRUE(Shown(hud_->PauseMenu));
    EXPECT_TRUE(hud_->PauseMenuOpen);
    EXPECT_EQ(hud_->LeaveErrorText->text().rfind(EditorHud::LeaveFailedPrefix, 0), 0u) << hud_->LeaveErrorText->text();
    EXPECT_EQ(hud_->LeaveErrorText->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Controller()->objectsRoot()->transform()->childCount(), 1) << "nothing is lost";
    // The layout must stay marked as changed, because the save at quit skips an unchanged one.
    EXPECT_TRUE(Controller()->IsDirty());

    // Once the folder is back, leaving works.
    fs::remove(fs::path(SlotFile()).parent_path());
    // Only the blocking file was removed, so the save itself has to create the folder.
    ClickOn(hud_->LeaveButton.get());
    Frame(30);
    EXPECT_FALSE(WorldSaveController::Instance());
    EXPECT_TRUE(fs::exists(SlotFile()));
}

// Calls the quit handler directly, with the program still running, so both outcomes can be seen in
// one scene.
TEST_F(EditorHudSceneTest, QuittingSavesAChangedLayoutOnly) {
    hud_->OnApplicationQuit();
    EXPECT_FALSE(fs::exists(SlotFile())) << "nothing changed, nothing written";
    Place("Stone", 1, 1);
    // No frame passes before the file is looked for: the save must be complete when the handler
    // returns, as no later frame can be counted on at quit.
    hud_->OnApplicationQuit();
    EXPECT_TRUE(fs::exists(SlotFile()));
    EXPECT_FALSE(Controller()->IsDirty());
}

} // namespace
} // namespace mireholt
