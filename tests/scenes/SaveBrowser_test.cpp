// The save browser on the menu's saves tab, against a temporary data folder: the list and its
// budget, details and backups, the slot actions and their status lines, the way back from the
// editor, and a slot that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/ObjectQueries.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/CommonFileDialogs.h"
#include "engine/platform/ScriptedFileDialogBackend.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TMP_InputField.h"
#include "saves/NameUtil.h"
#include "saves/SaveBrowserItem.h"
#include "saves/SaveBrowserMenu.h"
#include "saves/SaveBrowserTexts.h"
#include "saves/SaveTestSupport.h"
#include "engine/render/ImageConversion.h"
#include "shell/AppSettings.h"
#include "shell/MainMenuTabs.h"
#include "scenes/MainMenuFixture.h"
#include "shell/SceneHandoff.h"

namespace mireholt {
namespace {

namespace t = browser_texts;
namespace fs = std::filesystem;

TEST(SaveBrowserTexts, SizesCountsAndDates) {
    EXPECT_EQ(t::FormatBytes(1023), "1023 B");
    EXPECT_EQ(t::FormatBytes(1024), "1.0 KB");
    EXPECT_EQ(t::FormatBytes(1048575), "1024.0 KB");
    EXPECT_EQ(t::FormatBytes(1048576), "1.0 MB");
    EXPECT_EQ(t::BackupCountText(0), "0 backups");
    EXPECT_EQ(t::BackupCountText(1), "1 backup");
    EXPECT_EQ(t::BackupCountText(2), "2 backups");
    EXPECT_EQ(t::FileCountText(1), "1 file");
    EXPECT_EQ(t::FormatDate(kEarliestSaveTime), t::kNoDate);
}

// Taken names compare ignoring case; names that could not be files are skipped, and a long name
// gives up its end so that the counter fits.
TEST(SaveBrowserNames, TheFirstFreeNameSkipsTakenAndInvalidOnes) {
    EXPECT_EQ(NameUtil::FirstFree("MY LAYOUT", {}), "MY LAYOUT");
    EXPECT_EQ(NameUtil::FirstFree("MY LAYOUT", {"my layout", "MY LAYOUT1"}), "MY LAYOUT2");
    EXPECT_EQ(NameUtil::FirstFree("COM", {"com"}), "COM10");
    const std::string longest(100, 'A');
    EXPECT_EQ(NameUtil::FirstFree(longest, {longest}), std::string(99, 'A') + "1");
    EXPECT_EQ(NameUtil::MakeUnique({"picture"}), "PICTURE1");
}

class SaveBrowserTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        dir_ = std::make_unique<savetest::TempDir>();
        engine::Application::ConfigurePaths(dir_->path());
        engine::PlayerPrefs::Unload();
        SaveBrowserMenu::ClearCache();
        SceneHandoff::ClearPendingSave();
        engine::CommonFileDialogs::SetBackend(dialog_);
    }
    void TearDown() override {
        engine::CommonFileDialogs::SetBackend(nullptr);
        SaveBrowserMenu::BudgetClock() = clock_;
        SaveBrowserMenu::ClearCache();
        SceneHandoff::ClearPendingSave();
        MainMenuFixture::TearDown();
        engine::PlayerPrefs::Unload();
        dir_.reset();
    }

    // A slot with a thumbnail and `backups` backups, stamped a day apart in January 2024.
    static void WriteSlot(const std::string& name, int pieces, int backups = 0) {
        SaveData d = savetest::Layout(pieces, ThumbnailBytes());
        SaveStorage::Write(name, d);
        for (int i = 0; i < backups; ++i) {
            const std::string made = SaveStorage::WriteAndReturn(name, d);
            fs::rename(made, SavePaths::BackupFolder() + "/" + name + "_2024010" + std::to_string(i + 1) + "-120000" +
                                 std::string(AppSettings::SaveFileExtension));
        }
    }
    // A small picture, as a thumbnail.
    static std::vector<uint8_t> ThumbnailBytes() {
        auto texture = engine::Texture2D::Create(8, 6);
        return engine::ImageConversion::EncodeToPNG(*texture);
    }
    SaveBrowserMenu* Menu() { return engine::FindAnyObjectByType<SaveBrowserMenu>(); }
    // The menu at 1280 × 720 with its saves tab open and the list built.
    void OpenSaves(int w = 1280, int h = 720) {
        Open(w, h);
        ClickObject("SavesTabButton");
        for (int i = 0; i < 600 && !(Menu()->listBuilt() && !Menu()->thumbnailsLoading()); ++i) Frame();
        ASSERT_TRUE(Menu()->listBuilt());
    }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const auto& row : Menu()->rows())
            if (row) names.push_back(row->SlotName());
        return names;
    }
    std::string Text(const std::string& name) {
        engine::GameObject* go = MainMenuTabs::FindSceneObject(name);
        auto* text = go ? go->GetComponentInChildren<engine::TMP_Text>(true) : nullptr;
        return text ? text->text() : "<none>";
    }
    engine::Color StatusColour() { return Menu()->statusLabel->color(); }
    void Select(const std::string& slot) {
        ClickObject(slot);
        Frame(3);
    }

    std::shared_ptr<engine::ScriptedFileDialogBackend> dialog_ = std::make_shared<engine::ScriptedFileDialogBackend>();
    std::function<double()> clock_ = SaveBrowserMenu::BudgetClock();
    std::unique_ptr<savetest::TempDir> dir_;
};

// Each frame's batch of rows, laid out within it, stops once the frame's share is spent after
// the rest of the last frame, and at least one row is made a frame. With a clock that takes
// 1/1024 s a reading (one a row, one around the layout, one for the rest of the frame), the tab
// in view makes one row in the first frame, then two a frame.
TEST_F(SaveBrowserTest, TwoHundredSlotsFillWithinTheFrameBudget) {
    for (int i = 0; i < 200; ++i) WriteSlot("SLOT " + std::to_string(i), 1);
    // Ticks of 1/1024 s add up exactly.
    constexpr double tick = 1.0 / 1024;
    double now = 0;
    SaveBrowserMenu::BudgetClock() = [&now] { return now += tick; };
    OpenSaves();
    EXPECT_EQ(Menu()->rows().size(), 200u);
    EXPECT_LE(Menu()->longestRowBatch(), SaveBrowserMenu::FastRowBudget);
    EXPECT_EQ(Menu()->rowFillFrames(), 1 + (200 - 1 + 1) / 2) << "one row, then two a frame";
    for (const auto& row : Menu()->rows()) EXPECT_TRUE(row->thumbnailRequested());
}

TEST_F(SaveBrowserTest, AnEmptyListSaysHowToMakeTheFirstSlot) {
    OpenSaves();
    EXPECT_TRUE(Active("EmptyListHint"));
    EXPECT_FALSE(Active("NoSelectionHint"));
}

TEST_F(SaveBrowserTest, SelectingShowsTheDetailsAndTheBackupsNewestFirst) {
    WriteSlot("ALPHA", 3, 2);
    WriteSlot("BETA", 1);
    OpenSaves();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"BETA", "ALPHA"}));
    EXPECT_TRUE(Menu()->rows()[0]->hasOwnThumbnail());
    Select("ALPHA");
    EXPECT_EQ(Menu()->selectedSlot(), "ALPHA");
    EXPECT_EQ(Text("DetailsName"), "ALPHA");
    EXPECT_EQ(Menu()->renameField->text(), "ALPHA");
    EXPECT_NE(Text("DetailsInfo").find("2 backups"), std::string::npos) << Text("DetailsInfo");
    engine::Transform* backups = Menu()->backupListContainer->transform();
    ASSERT_EQ(backups->childCount(), 2);
    EXPECT_NE(backups->GetChild(0)->gameObject()->name().find("20240102"), std::string::npos);
    EXPECT_EQ(Text(backups->GetChild(0)->gameObject()->name()), "Restore");
    EXPECT_TRUE(Menu()->openButton->interactable());
}

TEST_F(SaveBrowserTest, NewSlotsAreUpperCaseFreeNamesAndOpenTheEditor) {
    WriteSlot("My Layout", 1);
    OpenSaves();
    ClickObject("NewSlotButton");
    Type("   ");
    ClickObject("NewSaveCreateButton");
    EXPECT_EQ(Text("PanelStatus"), t::kNameRequired);
    EXPECT_EQ(Menu()->panelStatusLabel->color(), SaveBrowserMenu::Red);
    EXPECT_FALSE(SceneHandoff::HasPendingSave());
    ClickObject("NewSaveNameField");
    Type("my layout");
    ClickObject("NewSaveCreateButton");
    EXPECT_EQ(Menu()->pendingNewSlot(), "MY LAYOUT1");
    EXPECT_TRUE(SaveStorage::SlotExists("MY LAYOUT1"));
    EXPECT_EQ(SceneHandoff::PendingSave.value_or(""), "MY LAYOUT1");
    EXPECT_TRUE(Active("LoadingRoot")) << "the editor is on its way";
}

// Each action reports in white on success and in red on failure; the line clears 2 s later.
TEST_F(SaveBrowserTest, RenameDuplicateImportAndExportReportOnTheStatusLine) {
    WriteSlot("ALPHA", 2);
    WriteSlot("BETA", 1);
    OpenSaves();
    Select("ALPHA");
    Menu()->renameField->SetText("beta");
    ClickObject("RenameButton");
    EXPECT_EQ(StatusColour(), SaveBrowserMenu::Red) << Text("SaveStatus");
    Menu()->renameField->SetText("GAMMA");
    ClickObject("RenameButton");
    EXPECT_EQ(Text("SaveStatus"), "Renamed to GAMMA.");
    EXPECT_EQ(StatusColour(), SaveBrowserMenu::White);
    EXPECT_EQ(Menu()->selectedSlot(), "GAMMA");
    Wait(2.1);
    EXPECT_FALSE(Active("SaveStatus"));

    for (int i = 0; i < 120 && !Menu()->listBuilt(); ++i) Frame();
    Select("GAMMA");
    ClickObject("DuplicateSlotButton");
    EXPECT_EQ(StatusColour(), SaveBrowserMenu::White);
    EXPECT_TRUE(SaveStorage::SlotExists(Menu()->selectedSlot()));
    EXPECT_NE(Menu()->selectedSlot(), "GAMMA");

    const std::string exported = dir_->path() + "/out.mhsave";
    dialog_->Choose(exported);
    ClickObject("ExportSlotButton");
    EXPECT_TRUE(fs::exists(exported));
    EXPECT_EQ(Text("SaveStatus"), "Exported to out.mhsave");
    dialog_->Fail("no dialog here");
    ClickObject("ExportSlotButton");
    EXPECT_EQ(Text("SaveStatus"), "no dialog here");
    EXPECT_EQ(StatusColour(), SaveBrowserMenu::Red);

    fs::copy_file(exported, dir_->path() + "/Imported Town.mhsave");
    dialog_->Choose(dir_->path() + "/Imported Town.mhsave");
    ClickObject("ImportSlotButton");
    EXPECT_EQ(Text("SaveStatus"), "Imported Imported Town.");
    EXPECT_EQ(Menu()->selectedSlot(), "Imported Town");
    dialog_->Cancel();
    ClickObject("ImportSlotButton");
    EXPECT_EQ(Text("SaveStatus"), "Imported Imported Town.") << "a cancelled dialog changes nothing";
}

TEST_F(SaveBrowserTest, DeletingAsksFirstAndReloadsTheList) {
    WriteSlot("ALPHA", 2, 1);
    WriteSlot("BETA", 1);
    OpenSaves();
    Select("ALPHA");
    ClickObject("DeleteSlotButton");
    ASSERT_TRUE(Active("ConfirmDialog"));
    EXPECT_NE(Text("ConfirmMessage").find("ALPHA"), std::string::npos);
    ClickObject("ConfirmNoButton");
    EXPECT_FALSE(Active("ConfirmDialog"));
    EXPECT_TRUE(SaveStorage::SlotExists("ALPHA"));
    ClickObject("DeleteSlotButton");
    ClickObject("ConfirmYesButton");
    EXPECT_FALSE(SaveStorage::SlotExists("ALPHA"));
    EXPECT_TRUE(SaveStorage::GetBackups("ALPHA").empty());
    EXPECT_EQ(Text("SaveStatus"), "Deleted ALPHA.");
    EXPECT_EQ(Menu()->selectedSlot(), "");
    for (int i = 0; i < 120 && !Menu()->listBuilt(); ++i) Frame();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"BETA"}));
}

TEST_F(SaveBrowserTest, ABackupRowRestoresTheSlotAndOpensIt) {
    WriteSlot("ALPHA", 2, 1);
    SaveData bigger = savetest::Layout(9);
    SaveStorage::Write("ALPHA", bigger);
    OpenSaves();
    Select("ALPHA");
    engine::Transform* backups = Menu()->backupListContainer->transform();
    ASSERT_EQ(backups->childCount(), 1);
    // Backup rows are named by their paths, which the name search would read as paths.
    const engine::Vector2 c = engine::ScreenRects::Of(*backups->GetChild(0)->gameObject())->center();
    Click(std::floor(c.x), std::floor(c.y));
    std::shared_ptr<SaveData> loaded;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad("ALPHA", loaded, moved));
    EXPECT_EQ(savetest::PieceCount(loaded), 2u);
    EXPECT_EQ(SceneHandoff::PendingSave.value_or(""), "ALPHA");
    EXPECT_TRUE(Active("LoadingRoot"));
}

// Coming back from the editor the list shows at once from the cache; the one pending slot is
// re-read a moment later and its row rebound in place, not made again.
TEST_F(SaveBrowserTest, ReturningFromTheEditorUpdatesTheOneStaleRow) {
    WriteSlot("ALPHA", 2);
    WriteSlot("BETA", 1);
    OpenSaves();
    EXPECT_EQ(Menu()->rows()[0]->SlotName(), "BETA");
    // The editor saved ALPHA and left.
    SaveData more = savetest::Layout(40, ThumbnailBytes());
    for (int i = 0; i < 3; ++i) SaveStorage::WriteAndReturn("ALPHA", more);
    SaveBrowserMenu::MarkPending("ALPHA");

    Open(1280, 720);
    ClickObject("SavesTabButton");
    for (int i = 0; i < 120 && !Menu()->listBuilt(); ++i) Frame();
    ASSERT_TRUE(Menu()->cacheRefreshing());
    std::vector<engine::GameObject*> made;
    for (const auto& row : Menu()->rows()) made.push_back(row->gameObject());
    for (int i = 0; i < 120 && Menu()->cacheRefreshing(); ++i) Frame();
    EXPECT_EQ(SaveBrowserMenu::pendingCount(), 0u);
    EXPECT_FALSE(SaveBrowserMenu::hasPendingSlots());
    const SaveSlotInfo* alpha = Menu()->InfoOf("ALPHA");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(SaveStorage::GetBackups("ALPHA").size(), 1u);
    EXPECT_EQ(alpha->BackupCount, 1) << "a backup of the same second replaces the last";
    ASSERT_EQ(Menu()->rows().size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(Menu()->rows()[i]->gameObject(), made[i]) << "rebound, not made again";
        if (Menu()->rows()[i]->SlotName() == "ALPHA") {
            EXPECT_EQ(Menu()->rows()[i]->info()->BackupCount, 1);
        }
    }
}

// The store is listed off the frame; a menu left while that runs is never reached by the
// list coming back, and the next menu lists the store again, newest first.
TEST_F(SaveBrowserTest, LeavingTheMenuWhileTheListIsReadTouchesNothing) {
    for (int i = 0; i < 50; ++i) WriteSlot("SLOT " + std::to_string(i), 1);
    Open(1280, 720);
    Menu()->OnSavesTabShown();
    // The fill's first frame waits; the second starts the listing, whose list comes back later.
    Frame(2);
    ASSERT_TRUE(Menu()->listFilling());
    EXPECT_TRUE(Menu()->rows().empty());

    OpenSaves();
    Frame(3);
    ASSERT_EQ(Menu()->rows().size(), 50u);
    std::vector<std::string> expected;
    for (const SaveSlotInfo& info : SaveStorage::ListSlots(false)) expected.push_back(info.Name);
    EXPECT_EQ(RowNames(), expected);
}

TEST_F(SaveBrowserTest, AnUnreadableSlotShowsWhyAndOpensNothing) {
    WriteSlot("GOOD", 1);
    savetest::WriteFile(SavePaths::SlotsFolder() + "/BROKEN" + std::string(AppSettings::SaveFileExtension),
                        std::string(200, 'x'));
    OpenSaves();
    Select("BROKEN");
    EXPECT_NE(Text("DetailsProblem").find(t::kUnreadablePrefix), std::string::npos) << Text("DetailsProblem");
    EXPECT_FALSE(Menu()->openButton->interactable());
    ClickObject("OpenSlotButton");
    EXPECT_FALSE(SceneHandoff::HasPendingSave());
    Select("GOOD");
    EXPECT_EQ(Text("DetailsProblem"), "");
    EXPECT_TRUE(Menu()->openButton->interactable());
}

// The switches act and persist through the preferences: privacy hides the feed and the paths
// of the browser's texts, full screen asks the window for it; the next run starts so.
TEST_F(SaveBrowserTest, ThePrivacyAndFullScreenSwitchesActAndPersist) {
    Open(1280, 720);
    std::vector<engine::FullScreenMode> modes;
    engine::Screen::SetModeHandler([&modes](int, int, engine::FullScreenMode m) { modes.push_back(m); });
    ClickObject("PrivacyToggle");
    EXPECT_TRUE(AppSettings::PrivacyMode());
    EXPECT_FALSE(Active("CommunityFeedPanel"));
    ClickObject("FullscreenToggle");
    EXPECT_TRUE(AppSettings::Fullscreen());
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), engine::FullScreenMode::FullScreenWindow);
    std::string prefs;
    {
        std::ifstream in(dir_->path() + "/prefs.json");
        prefs.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(prefs.find("Pref_PrivacyMode"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Pref_Fullscreen"), std::string::npos) << prefs;

    // A backup whose name holds no time shows its path, only the file's name in privacy mode.
    auto* row = engine::GameObject::New("Row")->AddComponent<SaveBackupRow>();
    row->timeLabel = engine::GameObject::NewWith<engine::RectTransform>("Time")->AddComponent<engine::TMP_Text>();
    SaveBackupInfo backup;
    backup.Path = "/home/someone/Saves/Backups/ALPHA_old.mhsave";
    backup.Time = kEarliestSaveTime;
    row->Bind(Menu(), backup);
    EXPECT_EQ(row->timeLabel->text(), "File: ALPHA_old.mhsave");

    engine::PlayerPrefs::Unload();
    Open(1280, 720);
    EXPECT_TRUE(Object("PrivacyToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(Object("FullscreenToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(Active("CommunityFeedPanel"));
    ClickObject("PrivacyToggle");
    EXPECT_FALSE(AppSettings::PrivacyMode());
    EXPECT_TRUE(Active("CommunityFeedPanel"));
    row = engine::GameObject::New("Row")->AddComponent<SaveBackupRow>();
    row->timeLabel = engine::GameObject::NewWith<engine::RectTransform>("Time")->AddComponent<engine::TMP_Text>();
    row->Bind(Menu(), backup);
    EXPECT_EQ(row->timeLabel->text(), "Path: " + backup.Path);
}

} // namespace
} // namespace mireholt
