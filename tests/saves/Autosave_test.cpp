// Saving in the editor: the autosave's timing, its backup and deferred thumbnail, the pause the
// map export holds, the status line and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "editor/EditorNames.h"
#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "engine/render/ImageConversion.h"
#include "saves/EditorSceneFixture.h"
#include "saves/SavePaths.h"
#include "saves/SaveStorage.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

namespace fs = std::filesystem;

class AutosaveTest : public EditorSceneFixture {
protected:
    void SetUp() override {
        screenWidth_ = 320;
        screenHeight_ = 240;
        EditorSceneFixture::SetUp();
        OpenEditor();
        ASSERT_TRUE(Controller()->isReady());
        // Quarter-second frames: the game clock runs fast, the frames stay few.
        player().runtime().SetDeltaSource([] { return 0.25; });
    }
    void Seconds(float s) { Frame(static_cast<int>(s / 0.25f + 0.5f)); }
    void PlaceStone(float x, float y) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName("Stone");
        d->SetCategory(ItemCategory::Front);
        d->SetSortingOrder(7);
        d->SetSprite(AssetCache::Load("Sprites/Tiles/Front/Stone"));
        PlacementUtility::SpawnPlacedObject(Controller()->objectsRoot()->transform(), {x, y, 0}, d, Controller());
    }
    static std::string SlotFile() { return SavePaths::SlotFilePath(SlotName); }
    static size_t Backups() { return SaveStorage::GetBackups(SlotName).size(); }
    static std::shared_ptr<SaveData> Stored() {
        std::shared_ptr<SaveData> d;
        bool moved = false;
        EXPECT_TRUE(SaveStorage::TryLoad(SlotName, d, moved));
        return d;
    }
    static std::string StatusLine() { return Controller()->StatusText->text(); }
};

// An edit marks dirty; 15 s after the load the slot and a backup are written, the thumbnail
// drawn a frame later and written into them on a writer thread; then every 60 s, only when
// something changed.
TEST_F(AutosaveTest, FifteenSecondsThenEveryMinuteOnlyWhenChanged) {
    EXPECT_FALSE(Controller()->IsDirty());
    PlaceStone(3, 4);
    EXPECT_TRUE(Controller()->IsDirty());
    Seconds(14);
    EXPECT_FALSE(fs::exists(SlotFile()));
    Seconds(1.5f);
    ASSERT_TRUE(fs::exists(SlotFile()));
    EXPECT_EQ(Backups(), 1u);
    EXPECT_FALSE(Controller()->IsDirty());
    EXPECT_EQ(StatusLine(), WorldSaveController::SavedStatusText);
    Seconds(1.25f);
    EXPECT_EQ(StatusLine(), "");

    // The deferred thumbnail has been rewritten into the slot once the writer has reported: a
    // PNG of the thumbnail size.
    FinishWrites();
    EXPECT_FALSE(Controller()->thumbnailPending());
    const auto stored = Stored();
    ASSERT_EQ(stored->PlacedObjects->size(), 1u);
    ASSERT_TRUE(stored->Thumbnail && !stored->Thumbnail->empty());
    {
        std::shared_ptr<SaveData> backup;
        ASSERT_TRUE(SaveStorage::TryReadSaveFile(SaveStorage::GetBackups(SlotName).at(0).Path, backup));
        EXPECT_TRUE(backup->Thumbnail && *backup->Thumbnail == *stored->Thumbnail) << "the backup has it too";
    }
    engine::ImageInfo info;
    std::string error;
    ASSERT_TRUE(engine::ImageConversion::ReadImageInfo(*stored->Thumbnail, info, error)) << error;
    EXPECT_EQ(info.type, engine::ImageFileType::Png);
    EXPECT_EQ(info.width, 1440);
    EXPECT_EQ(info.height, 1080);
    EXPECT_EQ(Controller()->thumbnailHash(), Controller()->contentHash());

    // Nothing changed: the next tick writes nothing.
    const int writes = Controller()->saveCounter();
    Seconds(60);
    EXPECT_EQ(Controller()->saveCounter(), writes);
    EXPECT_EQ(Backups(), 1u);
    // A change: the tick after it writes again.
    PlaceStone(5, 4);
    Seconds(60);
    EXPECT_EQ(Controller()->saveCounter(), writes + 1);
    EXPECT_EQ(Stored()->PlacedObjects->size(), 2u);
}

// Pauses nest; the outermost cancels the autosave, the matching resume re-arms it after 60 s.
// A save while paused does not run and leaves the layout dirty.
TEST_F(AutosaveTest, PauseAndResume) {
    PlaceStone(3, 4);
    WorldSaveController* c = Controller();
    c->PauseAutosave();
    c->PauseAutosave();
    EXPECT_TRUE(c->IsAutosavePaused());
    EXPECT_FALSE(c->IsAutosaveArmed());
    EXPECT_FALSE(c->SaveIfNeeded());
    EXPECT_TRUE(c->IsDirty());
    c->ResumeAutosave();
    EXPECT_FALSE(c->IsAutosaveArmed()) << "still paused once";
    c->ResumeAutosave();
    EXPECT_TRUE(c->IsAutosaveArmed());
    Seconds(59);
    EXPECT_FALSE(fs::exists(SlotFile()));
    Seconds(1.5f);
    EXPECT_TRUE(fs::exists(SlotFile()));
    // A resume without a pause re-arms nothing that was not pending.
    c->ResumeAutosave();
    EXPECT_TRUE(c->IsAutosaveArmed());
}

// Leaving saves even when nothing changed, without a backup, and renders no new thumbnail while
// the content is the one the thumbnail shows.
TEST_F(AutosaveTest, SaveIfNeededWritesWithoutBackupAndKeepsAStillTrueThumbnail) {
    PlaceStone(3, 4);
    ASSERT_TRUE(Controller()->SaveIfNeeded());
    EXPECT_EQ(Backups(), 0u);
    const auto first = Stored()->Thumbnail;
    ASSERT_TRUE(first && !first->empty()) << "an immediate thumbnail";
    int captures = 0;
    Exporter()->EncoderOverride = [&](const engine::Texture2D& t, MapImageFormat f) {
        ++captures;
        return MapImageExporter::Encode(t, f);
    };
    ASSERT_TRUE(Controller()->SaveIfNeeded());
    EXPECT_EQ(captures, 0);
    EXPECT_EQ(*Stored()->Thumbnail, *first);
    ASSERT_TRUE(Controller()->SaveIfAutosave());
    EXPECT_EQ(captures, 1) << "always a new one";
}

// A failing write: the status line says so in red until something else sets it, the layout
// stays dirty, and the next tick tries again.
TEST_F(AutosaveTest, AFailedAutosaveSaysSoAndTriesAgain) {
    PlaceStone(3, 4);
    fs::create_directories(fs::path(SlotFile()).parent_path().parent_path());
    std::ofstream(fs::path(SlotFile()).parent_path()) << "a file where the folder should be";
    Seconds(15.5f);
    EXPECT_EQ(StatusLine().rfind(WorldSaveController::SaveFailedPrefix, 0), 0u) << StatusLine();
    EXPECT_GT(Controller()->StatusText->color().r, 0.9f);
    EXPECT_LT(Controller()->StatusText->color().g, 0.6f);
    EXPECT_TRUE(Controller()->IsDirty());
    Seconds(5);
    EXPECT_EQ(StatusLine().rfind(WorldSaveController::SaveFailedPrefix, 0), 0u) << "not cleared by a timer";
    fs::remove(fs::path(SlotFile()).parent_path());
    Seconds(60);
    EXPECT_TRUE(fs::exists(SlotFile()));
    EXPECT_FALSE(Controller()->IsDirty());
}

// A second write before the end of the next frame drops the autosave's deferred thumbnail, so
// the picture never belongs to another version of the slot.
TEST_F(AutosaveTest, ADeferredThumbnailIsDroppedWhenAnotherWriteCameFirst) {
    PlaceStone(3, 4);
    Seconds(14.75f);
    Frame();  // the autosave
    ASSERT_TRUE(Controller()->thumbnailPending());
    ASSERT_TRUE(Controller()->SaveIfAutosave());
    Frame(2);
    EXPECT_FALSE(Controller()->thumbnailPending());
    EXPECT_EQ(Controller()->saveCounter(), 2);
}

// The thumbnail's rewrite on the writer thread never lands over a later write of the slot: held
// in its encode while the layout changes and is saved, it writes nothing, and the slot keeps the
// later version with that save's own thumbnail.
TEST_F(AutosaveTest, AThumbnailRewriteNeverLandsOverALaterWrite) {
    std::mutex mutex;
    std::condition_variable changed;
    bool encoding = false, release = false;
    const auto mainThread = std::this_thread::get_id();
    Exporter()->EncoderOverride = [&](const engine::Texture2D& t, MapImageFormat f) {
        if (std::this_thread::get_id() != mainThread) {
            std::unique_lock lock(mutex);
            encoding = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        }
        return MapImageExporter::Encode(t, f);
    };
    PlaceStone(3, 4);
    Seconds(14.75f);
    Frame(3);  // the autosave, then its thumbnail drawn and handed over
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return encoding; }));
    }
    EXPECT_TRUE(Controller()->thumbnailPending());
    PlaceStone(5, 4);
    ASSERT_TRUE(Controller()->SaveIfNeeded());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    FinishWrites();
    EXPECT_FALSE(Controller()->thumbnailPending());
    const auto stored = Stored();
    EXPECT_EQ(stored->PlacedObjects->size(), 2u);
    ASSERT_TRUE(stored->Thumbnail && !stored->Thumbnail->empty());
    EXPECT_EQ(Controller()->thumbnailHash(), Controller()->contentHash());
    EXPECT_EQ(*stored->Thumbnail, *Controller()->data()->Thumbnail) << "the later save's own picture";
}

} // namespace
} // namespace mireholt
