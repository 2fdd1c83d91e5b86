// The editor killed at random moments while it autosaves: the slot must always open to the
// layout of the last autosave that finished or of the one under way, and every backup must open.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "editor/ItemDefinition.h"
#include "editor/PlacementUtility.h"
#include "saves/EditorSceneFixture.h"
#include "saves/SaveStorage.h"
#include "shell/AssetCache.h"

namespace mireholt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBasePieces = 40;

SaveData BaseLayout() {
    SaveData d;
    for (int i = 0; i < kBasePieces; ++i)
        d.PlacedObjects->push_back(std::make_shared<PlacedObjectData>(
            PlacedObjectData{"Stone", "Stone", 0, 7, static_cast<float>(-39 + i), -29, 0}));
    return d;
}

class AutosaveCrashSafety : public EditorSceneFixture {
protected:
    void SetUp() override {
        screenWidth_ = 320;
        screenHeight_ = 240;
        EditorSceneFixture::SetUp();
        SaveData base = BaseLayout();
        SaveStorage::Write(SlotName, base);
        SaveData other = BaseLayout();
        SaveStorage::Write("other", other);
        OpenEditor();
        ASSERT_TRUE(Controller()->isReady());
    }

    // Version k of the layout is the base and k more stones, placed as a user places them.
    void PlaceStone(int k) {
        auto* d = engine::ScriptableObject::CreateInstance<ItemDefinition>();
        d->SetName("Stone");
        d->SetCategory(ItemCategory::Front);
        d->SetSortingOrder(7);
        d->SetSprite(AssetCache::Load("Sprites/Tiles/Front/Stone"));
        const engine::Vector3 at{static_cast<float>(-39 + k % 80), static_cast<float>(-28 + k / 80), 0};
        PlacementUtility::SpawnPlacedObject(Controller()->objectsRoot()->transform(), at, d, Controller());
    }

    // In a child: autosaves versions 1, 2, ... of the layout, each with its deferred thumbnail,
    // and reports each one finished on the pipe (0 first: the saves begin). Never returns.
    [[noreturn]] void AutosaveForever(int out) {
        int k = 0;
        (void)!::write(out, &k, sizeof k);
        for (k = 1; k < 2000; ++k) {
            PlaceStone(k);
            Controller()->AutosaveTick();
            Frame(2);  // the thumbnail is taken at the end of the next frame
            while (Controller()->thumbnailPending()) Frame();  // and written on a writer thread
            (void)!::write(out, &k, sizeof k);
        }
        ::_exit(0);
    }

    struct Run {
        int lastFinished = -1;  // -1: the saves had not begun
        bool killed = false;
    };

    // Forks a child that autosaves and kills it `delay` after its saves began (or lets it reach
    // `finishing` saves when delay is negative).
    Run RunChild(std::chrono::microseconds delay, int finishing = 0) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            AutosaveForever(fds[1]);
        }
        ::close(fds[1]);
        Run run;
        int k = 0;
        if (::read(fds[0], &k, sizeof k) == sizeof k) run.lastFinished = k;
        if (finishing > 0) {
            while (run.lastFinished < finishing && ::read(fds[0], &k, sizeof k) == sizeof k) run.lastFinished = k;
        } else {
            std::this_thread::sleep_for(delay);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        while (::read(fds[0], &k, sizeof k) == sizeof k) run.lastFinished = k;
        ::close(fds[0]);
        return run;
    }

    // The version a stored layout is: its extra stones; -1 when it does not open.
    static int StoredVersion(const std::shared_ptr<SaveData>& d) {
        if (!d || !d->PlacedObjects) return -1;
        return static_cast<int>(d->PlacedObjects->size()) - kBasePieces;
    }
};

TEST_F(AutosaveCrashSafety, TheSlotOpensToTheLastOrTheNextAutosaveWhereverTheKillLands) {
    // How long three autosaves take here, measured in a child as the runs are.
    const auto start = Clock::now();
    Run measured = RunChild({}, 3);
    ASSERT_GE(measured.lastFinished, 3);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

    std::mt19937 rng(7);
    int onDisk = 0;
    {
        std::shared_ptr<SaveData> d;
        bool moved = false;
        ASSERT_TRUE(SaveStorage::TryLoad(SlotName, d, moved));
        onDisk = StoredVersion(d);
    }
    const int runs = 40;
    for (int i = 0; i < runs; ++i) {
        std::uniform_int_distribution<int64_t> when(0, span.count());
        Run run = RunChild(std::chrono::microseconds(when(rng)));
        ASSERT_TRUE(run.killed) << "run " << i << ": the child ended by itself";
        ASSERT_GE(run.lastFinished, 0) << "run " << i;

        std::shared_ptr<SaveData> d;
        bool moved = false;
        ASSERT_TRUE(SaveStorage::TryLoad(SlotName, d, moved)) << "run " << i << ": the slot does not open";
        const int version = StoredVersion(d);
        // Each child starts again from version 0 in memory, so before its first save finished
        // the slot may still hold what the last child left.
        const int before = run.lastFinished > 0 ? run.lastFinished : onDisk;
        ASSERT_TRUE(version == before || version == run.lastFinished + 1)
            << "run " << i << ": version " << version << " after " << run.lastFinished << " finished";
        if (version == run.lastFinished && version > 0) {
            EXPECT_TRUE(d->Thumbnail && !d->Thumbnail->empty()) << "run " << i << ": a finished autosave has its thumbnail";
        }
        for (const auto& backup : SaveStorage::GetBackups(SlotName)) {
            std::shared_ptr<SaveData> b;
            ASSERT_TRUE(SaveStorage::TryReadSaveFile(backup.Path, b)) << "run " << i << ": " << backup.Path;
            ASSERT_GE(StoredVersion(b), 0) << backup.Path;
        }
        std::shared_ptr<SaveData> other;
        ASSERT_TRUE(SaveStorage::TryLoad("other", other, moved));
        ASSERT_EQ(StoredVersion(other), 0) << "a slot nobody wrote";
        ASSERT_EQ(SaveStorage::GetSlotNames().size(), 2u) << "left-over temporaries are no slots";
        onDisk = version;
    }
}

} // namespace
} // namespace mireholt
