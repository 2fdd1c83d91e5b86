// Writers killed at random moments: every slot must still open to its old or its new content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/io/AtomicFile.h"
#include "saves/SavePaths.h"
#include "saves/SaveStorage.h"
#include "saves/SaveTestSupport.h"

using mireholt::SaveData;
using mireholt::SavePaths;
using mireholt::SaveStorage;
using savetest::SaveFolderTest;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Version k of the layout: k + 20 pieces, the k-th shifted, so that versions differ in count
// and content alike.
SaveData Version(int k) {
    // Piece k is there for every k from 0 up, since k is smaller than k + 20: Version(7) has 27
    // pieces and piece 7 lies at Z 7.
    SaveData d = savetest::Layout(k + 20);
    (*d.PlacedObjects)[static_cast<size_t>(k) % d.PlacedObjects->size()]->Z = static_cast<float>(k);
    return d;
}

// The version a document is, or -1 when it is none of them exactly.
int VersionOf(const std::shared_ptr<SaveData>& d) {
    if (!d || !d->PlacedObjects || d->PlacedObjects->size() < 20) return -1;
    int k = static_cast<int>(d->PlacedObjects->size()) - 20;
    // The count alone picks the version; comparing each piece with a rebuilt one then catches a
    // file with the count of one version and the content of another.
    SaveData expected = Version(k);
    for (size_t i = 0; i < expected.PlacedObjects->size(); ++i)
        if (!(*(*expected.PlacedObjects)[i] == *(*d->PlacedObjects)[i])) return -1;
    return k;
}

// Runs work in a child process and kills it after `delay`; true when it was killed before it ended.
bool RunAndKill(const std::function<void()>& work, std::chrono::microseconds delay) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child has to leave through _exit on both paths: returning or throwing would carry it
        // on into the rest of the test run, and a plain exit would run the parent's exit handlers
        // in the child too.
        try {
            work();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    EXPECT_GT(pid, 0);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    // When the work ended before the kill, the child waits as a zombie, the signal changes nothing
    // and the status still tells of a normal exit, so the result is false.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "the writer failed by itself";
    return WIFSIGNALED(status);
}

// How long work takes when nobody kills it, run in a child like the real runs.
std::chrono::microseconds Measure(const std::function<void()>& work) {
    auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

class SaveCrashSafety : public SaveFolderTest {};

TEST_F(SaveCrashSafety, KilledSlotWritesAndBackupsLeaveOldOrNewContent) {
    SaveData first = Version(0);
    SaveStorage::WriteAndReturn("Map", first);
    SaveData other = Version(50);
    SaveStorage::WriteAndReturn("Other", other);
    int next = 1;
    // Each child writes the next version and its backup; the kill lands anywhere in that.
    auto writer = [&] {
        // next is captured by reference, and each fork copies its value at that moment, so the
        // child writes the version that the loop last set.
        SaveData d = Version(next);
        SaveStorage::WriteAndReturn("Map", d);
    };
    auto span = Measure(writer);
    // The measured run left version 1 in the slot; the loop needs version 0 there to start from a
    // known old version with next at 1.
    SaveStorage::DeleteSlot("Map");
    SaveStorage::WriteAndReturn("Map", first);

    std::mt19937 rng(1);
    int killed = 0;
    const int runs = 300;
    for (int run = 0; run < runs; ++run) {
        std::uniform_int_distribution<int64_t> when(0, span.count());
        bool wasKilled = RunAndKill(writer, std::chrono::microseconds(when(rng)));
        killed += wasKilled;
        // A writer that finished says the window is too wide for this machine's speed now.
        if (!wasKilled) span = span * 9 / 10;

        std::shared_ptr<SaveData> d;
        bool moved = false;
        ASSERT_TRUE(SaveStorage::TryLoad("Map", d, moved)) << "run " << run;
        int version = VersionOf(d);
        ASSERT_GE(version, 0) << "run " << run << ": a mixture of versions";
        // A kill before the new content is in place leaves the old version, a later one the new;
        // with next at 5 only 4 and 5 pass.
        ASSERT_TRUE(version == next - 1 || version == next) << "run " << run << ": version " << version;
        for (const auto& backup : SaveStorage::GetBackups("Map")) {
            std::shared_ptr<SaveData> b;
            ASSERT_TRUE(SaveStorage::TryReadSaveFile(backup.Path, b)) << "run " << run << ": " << backup.Path;
            ASSERT_GE(VersionOf(b), 0) << backup.Path;
        }
        ASSERT_EQ(LoadedPieces("Other"), 70) << "a slot nobody wrote";
        ASSERT_EQ(SaveStorage::GetSlotNames().size(), 2u) << "left-over temporaries are no slots";
        // An unfinished write is tried again with the same number, a landed one moves on: next 5
        // stays 5 after finding 4 and becomes 6 after finding 5.
        next = version + 1;
    }
    EXPECT_GT(killed, runs / 3) << "most writers were killed before they finished";
}

TEST_F(SaveCrashSafety, TheFirstListingClearsTemporariesOfKilledWriters) {
    SaveData d = Version(1);
    SaveStorage::WriteAndReturn("Map", d);
    // Reaping the child leaves a process number that belongs to no running process, as a killed
    // writer's would; a child not waited for would still exist as a zombie.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = engine::AtomicFile::TemporaryFileName(gone, 9);
    const std::string live = engine::AtomicFile::TemporaryFileName(::getpid(), 9);
    for (const std::string& folder : {SavePaths::SlotsFolder(), SavePaths::BackupFolder()}) {
        std::ofstream(folder + "/" + stale) << "half";
        std::ofstream(folder + "/" + live) << "busy";
    }
    // This listing is what has to clear the folders, so it runs before the files are checked.
    EXPECT_EQ(SaveStorage::GetSlotNames(), std::vector<std::string>{"Map"});
    for (const std::string& folder : {SavePaths::SlotsFolder(), SavePaths::BackupFolder()}) {
        EXPECT_FALSE(fs::exists(folder + "/" + stale)) << folder;
        EXPECT_TRUE(fs::exists(folder + "/" + live)) << folder << ": a running writer's";
    }
}

TEST_F(SaveCrashSafety, KilledRenamesKeepTheLayoutAndEveryBackup) {
    SaveData content = Version(7);
    auto setUp = [&] {
        // A run may have ended under either name, so both go before A is rebuilt; leftovers would
        // spoil the count of three backups.
        SaveStorage::DeleteSlot("A");
        SaveStorage::DeleteSlot("B");
        SaveStorage::Write("A", content);
        savetest::Bytes sealed = savetest::Encode(content);
        for (const char* stamp : {"20240101-000000", "20240102-000000", "20240103-000000"})
            savetest::WriteFile(BackupFile("A", stamp), sealed);
    };
    auto rename = [] {
        std::string finalName, message;
        SaveStorage::RenameSlot("A", "B", finalName, message);
    };
    setUp();
    auto span = Measure(rename);

    std::mt19937 rng(1);
    for (int run = 0; run < 200; ++run) {
        setUp();
        // Delays reach a quarter past the measured time, 0 to 5000 for a span of 4000, so a rename
        // that runs slower or finishes is covered as well.
        std::uniform_int_distribution<int64_t> when(0, span.count() * 5 / 4);
        RunAndKill(rename, std::chrono::microseconds(when(rng)));
        std::shared_ptr<SaveData> a, b;
        bool moved = false;
        bool hasA = SaveStorage::TryLoad("A", a, moved);
        bool hasB = SaveStorage::TryLoad("B", b, moved);
        ASSERT_TRUE(hasA || hasB) << "run " << run << ": the layout is gone";
        if (hasA) {
            ASSERT_EQ(VersionOf(a), 7);
        }
        if (hasB) {
            ASSERT_EQ(VersionOf(b), 7);
        }
        // Counting over both names lets a backup sit under either one: a lost one would give 2,
        // one present twice 4.
        ASSERT_EQ(SaveStorage::GetBackups("A").size() + SaveStorage::GetBackups("B").size(), 3u) << "run " << run;
    }
}

} // namespace
