/*
 * Tests how SaveStorage writes slots, makes and prunes backups, names slots and describes them,
 * with a last part on SteamCloudBatch, which wraps an action in a cloud batch. Most tests place
 * files by hand, set their ages and then compare what the storage lists with what is on disk. Two
 * kinds of time matter throughout: the stamp in a backup's name and the file's own write time. The
 * tests set these deliberately so that only the intended one can decide the result.
 */
#include "saves/SaveStorage.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Debug.h"
#include "engine/io/Invariant.h"
#include "saves/SaveFileError.h"
#include "saves/SaveFileNames.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveTestSupport.h"
#include "saves/SteamCloudBatch.h"

using mireholt::SaveData;
using mireholt::SaveFileError;
using mireholt::SaveStorage;
using savetest::Bytes;
using savetest::SaveFolderTest;
namespace fs = std::filesystem;

namespace {

// Starts without any slots. Even the root folder is not there until something writes to it, which
// InvalidNamesTouchNothing depends on.
class SaveStorageWrite : public SaveFolderTest {};

// Write takes the document by reference and changes it: a missing thumbnail is filled in, and a
// piece at X 80 is brought back to 40. Callers that need the original values must copy them first.
TEST_F(SaveStorageWrite, WritesTheSlotFileAndNormalisesTheDocumentInPlace) {
    SaveData d;
    d.PlacedObjects->push_back(savetest::Piece(80, 60));
    d.PlacedObjects->push_back(savetest::Piece(-78, -58));
    engine::LogCapture log;
    SaveStorage::Write("Map", d);
    ASSERT_TRUE(d.Thumbnail) << "the caller's document is completed";
    EXPECT_EQ((*d.PlacedObjects)[0]->X, 40.0f) << "and repaired";
    ASSERT_TRUE(fs::is_regular_file(SlotFile("Map")));
    // The backup folder is created by a plain write even though no backup goes into it.
    EXPECT_TRUE(fs::is_directory(Backups()));
    EXPECT_EQ(LoadedPieces("Map"), 2);
    EXPECT_TRUE(FilesIn(Backups()).empty()) << "a plain write makes no backup";
}

TEST_F(SaveStorageWrite, InvalidNamesTouchNothing) {
    SaveData d = savetest::Layout(1);
    // Covers an empty name, a leading space, a path separator, the parent folder, a reserved
    // Windows device name and a character that Windows forbids in file names.
    for (const char* name : {"", " Map", "a/b", "..", "CON", "x|y"}) {
        EXPECT_THROW(SaveStorage::Write(name, d), std::invalid_argument) << name;
        EXPECT_THROW(SaveStorage::WriteAndReturn(name, d), std::invalid_argument) << name;
    }
    // The name check has to come before any folder is created, otherwise the root would exist
    // here.
    EXPECT_FALSE(fs::exists(Root()));
}

TEST_F(SaveStorageWrite, ATooLargeDocumentLeavesTheOldSlotFile) {
    WriteSlot("Map", 3);
    Bytes before = savetest::ReadFile(SlotFile("Map"));
    SaveData huge;
    // The name of this one piece has 33,600,000 characters, which is already more than 32 MiB
    // (33,554,432 bytes).
    huge.PlacedObjects->push_back(savetest::Piece(0, 0, std::string(33'600'000, 'n')));
    // Written out as try and catch because the kind of the error matters, and EXPECT_THROW would
    // check only its type.
    try {
        SaveStorage::WriteAndReturn("Map", huge);
        FAIL() << "written";
    } catch (const SaveFileError& e) {
        EXPECT_EQ(e.kind(), SaveFileError::Kind::TooLarge);
    }
    EXPECT_EQ(savetest::ReadFile(SlotFile("Map")), before);
    EXPECT_TRUE(FilesIn(Backups()).empty());
    // Only Map's slot file is there. The old content survives because the size error comes before
    // the slot file is replaced.
    EXPECT_EQ(FilesIn(Slots()).size(), 1u) << "no temporary left behind";
}

TEST_F(SaveStorageWrite, WriteAndReturnBacksUpTheSameBytes) {
    SaveData d = savetest::Layout(4);
    std::string backup = SaveStorage::WriteAndReturn("Map", d);
    EXPECT_EQ(fs::path(backup).parent_path(), fs::path(Backups()));
    mireholt::SaveTime stamp;
    // IsBackupOf also hands back the time read from the name, which is compared with the clock
    // below.
    EXPECT_TRUE(SaveStorage::IsBackupOf(fs::path(backup).filename().string(), "Map", &stamp));
    EXPECT_EQ(savetest::ReadFile(backup), savetest::ReadFile(SlotFile("Map")));
    auto age = std::chrono::system_clock::now() - stamp;
    // The stamp holds whole seconds, so it can lie up to a second behind the clock even on a fast
    // machine; five seconds leave room for slow ones.
    EXPECT_LT(std::chrono::abs(age), std::chrono::seconds(5));
}

TEST_F(SaveStorageWrite, WriteWithCopyWritesTheSameBytesTwice) {
    SaveData d = savetest::Layout(2);
    std::string copy = Data() + "/copy.mhsave";
    SaveStorage::WriteWithCopy("Map", d, copy);
    EXPECT_EQ(savetest::ReadFile(copy), savetest::ReadFile(SlotFile("Map")));
    // An empty copy path means no copy, and the slot is still written.
    SaveStorage::WriteWithCopy("Other", d, "");
    EXPECT_TRUE(fs::exists(SlotFile("Other")));
}

TEST_F(SaveStorageWrite, TenBackupsRemainTheNewestByTime) {
    WriteSlot("Map", 1);
    fs::create_directories(Backups());
    Bytes bytes = savetest::ReadFile(SlotFile("Map"));
    // Ages run from 1000 seconds for day 01 down to 991 for day 10, so stamps and file times agree
    // on the order. The write below makes the eleventh backup, and day 01 has to go.
    for (int i = 0; i < 10; ++i) {
        std::string day = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
        std::string path = BackupFile("Map", "202001" + day + "-120000");
        savetest::WriteFile(path, bytes);
        savetest::SetAge(path, 1000 - i);  // the first is the oldest
    }
    savetest::WriteFile(BackupFile("Other", "20200101-120000"), bytes);
    // Older than all of Map's backups, so it would be the first to go if the limit were counted
    // over the whole folder instead of per slot.
    savetest::SetAge(BackupFile("Other", "20200101-120000"), 5000);
    SaveData d = savetest::Layout(2);
    std::string newest = SaveStorage::WriteAndReturn("Map", d);
    auto backups = SaveStorage::GetBackups("Map");
    ASSERT_EQ(backups.size(), 10u);
    EXPECT_FALSE(fs::exists(BackupFile("Map", "20200101-120000"))) << "the oldest went";
    EXPECT_TRUE(fs::exists(BackupFile("Map", "20200102-120000")));
    EXPECT_TRUE(fs::exists(newest));
    EXPECT_TRUE(fs::exists(BackupFile("Other", "20200101-120000"))) << "another slot's backups are not counted";
}

// Older backups that carry later times (a clock set back, files copied in with their times)
// go before the one just written, whatever its time says.
TEST_F(SaveStorageWrite, TheBackupJustWrittenIsNeverPruned) {
    WriteSlot("Map", 1);
    Bytes bytes = savetest::ReadFile(SlotFile("Map"));
    // Run once before each half of the test, since the first half changes the set. The folder is
    // emptied so that both halves start with exactly ten.
    auto tenLaterOnes = [&] {
        fs::remove_all(Backups());
        fs::create_directories(Backups());
        for (int i = 0; i < 10; ++i) {
            std::string path = BackupFile("Map", "202001" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "-120000");
            savetest::WriteFile(path, bytes);
            // A negative age puts the file time ahead of the clock: 100,000 seconds for the first
            // file, 100,090 for the last.
            savetest::SetAge(path, -100000 - i * 10);  // in the future, the first the least so
        }
    };
    tenLaterOnes();
    SaveData d = savetest::Layout(2);
    // The new backup carries the current time and is therefore the oldest of the eleven by file
    // time. Pruning by time alone would delete it at once, and the returned path would point to
    // nothing.
    std::string made = SaveStorage::WriteAndReturn("Map", d);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_EQ(SaveStorage::GetBackups("Map").size(), 10u);
    EXPECT_FALSE(fs::exists(BackupFile("Map", "20200101-120000"))) << "the oldest by time of the others went";

    // Restoring keeps the current content as a backup, which survives the pruning too.
    tenLaterOnes();
    std::string message;
    // The slot holds 2 pieces at this point, from the write above, while the ten prepared backups
    // hold 1.
    ASSERT_TRUE(SaveStorage::RestoreBackup("Map", BackupFile("Map", "20200106-120000"), message)) << message;
    auto backups = SaveStorage::GetBackups("Map");
    ASSERT_EQ(backups.size(), 10u);
    bool currentKept = false;
    // Only the backup made by the restore can have 2 pieces, so finding one proves that the
    // current content was kept and not pruned.
    for (const auto& b : backups) currentKept = currentKept || FilePieces(b.Path) == 2;
    EXPECT_TRUE(currentKept) << "the backup of the content restored over is kept";
}

// Stamps have a resolution of one second, so two backups within the same second get the same path
// and the later one replaces the earlier.
TEST_F(SaveStorageWrite, BackupsOfOneSecondShareAName) {
    Bytes bytes = savetest::Encode(savetest::Layout(1));
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(Backups());  // an attempt that straddled a second left two behind
        std::time_t before = std::time(nullptr);
        std::string a = SaveStorage::MakeBackup("Map", bytes);
        std::string b = SaveStorage::MakeBackup("Map", savetest::Encode(savetest::Layout(2)));
        // The clock is read before and after both calls. If it moved on, the two names may rightly
        // differ, and the attempt says nothing.
        if (std::time(nullptr) != before) continue;  // a second boundary fell between them
        EXPECT_EQ(a, b);
        EXPECT_EQ(SaveStorage::GetBackups("Map").size(), 1u);
        EXPECT_EQ(FilePieces(b), 2);
        return;
    }
    // Reached only when all five attempts crossed a second, which is a matter of timing and not a
    // failure.
    GTEST_SKIP() << "never two backups within one second";
}

class SaveStorageNames : public SaveFolderTest {};

TEST_F(SaveStorageNames, EverySlotOnceNewestFirstInTheCaseFirstFound) {
    WriteSlot("Alpha", 1);
    WriteSlot("Beta", 1);
    // The same slot in another place and another letter case. It must not appear twice, and the
    // spelling from the slots folder is the one that is reported.
    savetest::WriteFile(RootFile("alpha"), savetest::ReadFile(SlotFile("Alpha")));
    savetest::WriteFile(XmlFile("Gamma"), savetest::LegacyXml(savetest::LegacyObject("x", 1, 1)));
    savetest::WriteFile(Slots() + "/Delta.MHSAVE", savetest::ReadFile(SlotFile("Alpha")));
    // These three must be ignored: a foreign extension, a file with nothing before the extension,
    // and a folder that has a slot file's name.
    savetest::WriteFile(Slots() + "/notes.txt", "not a slot");
    savetest::WriteFile(Slots() + "/.mhsave", "no name");
    fs::create_directories(Slots() + "/Folder.mhsave");
    savetest::SetAge(SlotFile("Alpha"), 500);
    savetest::SetAge(RootFile("alpha"), 10);  // the newer time of the two counts
    savetest::SetAge(SlotFile("Beta"), 100);
    savetest::SetAge(XmlFile("Gamma"), 50);
    savetest::SetAge(Slots() + "/Delta.MHSAVE", 1000);
    // Sorted by age in seconds: Alpha 10 (its newer file, not the 500 of the other), Gamma 50,
    // Beta 100, Delta 1000.
    EXPECT_EQ(SaveStorage::GetSlotNames(), (std::vector<std::string>{"Alpha", "Gamma", "Beta", "Delta"}));
    EXPECT_TRUE(SaveStorage::SlotExists("ALPHA"));
    EXPECT_TRUE(SaveStorage::SlotExists("gamma"));
    EXPECT_FALSE(SaveStorage::SlotExists("Folder"));
}

TEST_F(SaveStorageNames, FilesWithInvalidSlotNamesAreLeftOutWithAWarning) {
    WriteSlot("Good", 1);
    savetest::WriteFile(Slots() + "/bad|name.mhsave", savetest::ReadFile(SlotFile("Good")));
    savetest::WriteFile(Slots() + "/ trailing.mhsave", savetest::ReadFile(SlotFile("Good")));
    engine::LogCapture log;
    EXPECT_EQ(SaveStorage::GetSlotNames(), std::vector<std::string>{"Good"});
    // One warning for each of the two files that are left out, so a file the player can see in the
    // folder does not go missing without a trace.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
}

TEST_F(SaveStorageNames, UniqueNames) {
    // With nothing usable left after cleaning, the name falls back to "Layout", which is then made
    // unique like any other, as the "Layout 2" further down shows.
    EXPECT_EQ(SaveStorage::MakeUniqueName(""), "Layout");
    EXPECT_EQ(SaveStorage::MakeUniqueName("**"), "Layout");
    EXPECT_EQ(SaveStorage::MakeUniqueName(" My-Map "), "MyMap");
    WriteSlot("Map", 1);
    EXPECT_EQ(SaveStorage::MakeUniqueName("Map"), "Map 2");
    // The comparison ignores case, but the result keeps the spelling that was asked for.
    EXPECT_EQ(SaveStorage::MakeUniqueName("mAP"), "mAP 2");
    WriteSlot("Map 2", 1);
    // A slot that exists only in the older XML form occupies its name too. With "Map", "Map 2" and
    // "Map 3" in use, the next free name is "Map 4".
    savetest::WriteFile(XmlFile("Map 3"), savetest::LegacyXml(""));
    EXPECT_EQ(SaveStorage::MakeUniqueName("Map"), "Map 4");
    WriteSlot("Layout", 1);
    EXPECT_EQ(SaveStorage::MakeUniqueName(""), "Layout 2");
    std::string longest(100, 'x');
    WriteSlot(longest, 1);
    std::string unique = SaveStorage::MakeUniqueName(longest);
    // Appending " 2" to 100 characters would give 102, so the base is cut to 98 and the result
    // stays at 100. Without the cut, the unique name could fail the validity check below.
    EXPECT_EQ(unique, std::string(98, 'x') + " 2");
    EXPECT_TRUE(mireholt::SaveFileNames::IsValid(unique));
    EXPECT_EQ(SaveStorage::SanitizeName("a-b"), "ab");
}

class SaveStorageInfo : public SaveFolderTest {};

TEST_F(SaveStorageInfo, SlotInfoCountsFilesBackupsAndBytes) {
    SaveData d = savetest::Layout(3, {1, 2, 3});
    SaveStorage::WriteAndReturn("Map", d);
    // A second backup with the same bytes as the slot file; the first was made by WriteAndReturn.
    savetest::WriteFile(BackupFile("Map", "20200101-000000"), savetest::ReadFile(SlotFile("Map")));
    auto info = SaveStorage::GetSlotInfo("Map", true);
    EXPECT_EQ(info.Name, "Map");
    EXPECT_EQ(info.FileCount, 1);
    EXPECT_EQ(info.BackupCount, 2);
    // One slot file and two backups of equal size, so the total is three times that size.
    // FileCount leaves the backups out, while TotalBytes includes them.
    EXPECT_EQ(info.TotalBytes, 3 * static_cast<int64_t>(fs::file_size(SlotFile("Map"))));
    EXPECT_EQ(info.LastWrite, mireholt::SaveFileSystem::LastWriteTime(SlotFile("Map")));
    ASSERT_TRUE(info.Thumbnail);
    EXPECT_EQ(*info.Thumbnail, Bytes({1, 2, 3}));
    // The thumbnail is read only on request, so a caller that passes false must not take its
    // absence to mean that the slot has none.
    EXPECT_FALSE(SaveStorage::GetSlotInfo("Map", false).Thumbnail);
}

// The file in the older form counts fully towards the number of files, the size and the time.
// Having no thumbnail is an ordinary result here and not an error.
TEST_F(SaveStorageInfo, OlderFormOnlySlotHasItsFileAndNoThumbnail) {
    savetest::WriteFile(XmlFile("Old"), savetest::LegacyXml(savetest::LegacyObject("x", 1, 1)));
    savetest::SetAge(XmlFile("Old"), 3600);
    auto info = SaveStorage::GetSlotInfo("Old", true);
    EXPECT_EQ(info.FileCount, 1);
    EXPECT_FALSE(info.Thumbnail);
    EXPECT_EQ(info.LastWrite, mireholt::SaveFileSystem::LastWriteTime(XmlFile("Old")));
    EXPECT_EQ(info.TotalBytes, static_cast<int64_t>(fs::file_size(XmlFile("Old"))));
    mireholt::SharedBytes thumbnail;
    EXPECT_FALSE(SaveStorage::TryReadThumbnail("Old", thumbnail));
}

TEST_F(SaveStorageInfo, SlotWithoutFilesAndInvalidNames) {
    auto none = SaveStorage::GetSlotInfo("Nothing", true);
    EXPECT_EQ(none.FileCount, 0);
    // Without any file the time is the earliest possible one and not the current time.
    EXPECT_EQ(none.LastWrite, mireholt::kEarliestSaveTime);
    EXPECT_FALSE(none.Thumbnail);
    auto invalid = SaveStorage::GetSlotInfo("a|b", true);
    // An invalid name comes back unchanged with empty figures instead of an exception, unlike
    // Write, which throws for such names.
    EXPECT_EQ(invalid.Name, "a|b");
    EXPECT_EQ(invalid.FileCount, 0);
}

TEST_F(SaveStorageInfo, ListSlotsNewestFirstThenByName) {
    WriteSlot("b", 1);
    WriteSlot("A", 1);
    WriteSlot("c", 1);
    savetest::SetAge(SlotFile("c"), 100);
    auto same = fs::last_write_time(SlotFile("A"));
    // Gives b exactly the time of A, as two writes in a row may differ slightly. With equal times
    // the name decides, so A comes first although b was written first.
    fs::last_write_time(SlotFile("b"), same);
    auto infos = SaveStorage::ListSlots(false);
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].Name, "A");
    EXPECT_EQ(infos[1].Name, "b");
    EXPECT_EQ(infos[2].Name, "c");
}

// The listing shares one reading of the backup folder among the slots; each slot still gets
// exactly what describing it alone gives.
TEST_F(SaveStorageInfo, ListSlotsDescribesEachSlotAsGetSlotInfoDoes) {
    WriteSlot("Map", 1);
    WriteSlot("Map_Copy", 2);
    WriteSlot("Map 2", 3);
    WriteSlot("Lone", 1);
    fs::create_directories(Backups());
    Bytes bytes = savetest::Encode(savetest::Layout(1));
    // Map has two of these, one in another letter case. "Map_Copy.mhsave" belongs to Map_Copy as a
    // backup without a stamp, and "Map_garbage.mhsave" belongs to no slot here.
    const char* files[] = {"Map_20240102-030405.mhsave", "MAP_20240102-030406.MHSAVE", "Map_Copy.mhsave",
                           "Map 2_20240102-030405.mhsave", "Map_garbage.mhsave"};
    for (const char* f : files) savetest::WriteFile(Backups() + "/" + f, bytes);
    auto infos = SaveStorage::ListSlots(false);
    ASSERT_EQ(infos.size(), 4u);
    for (const auto& listed : infos) {
        SCOPED_TRACE(listed.Name);
        auto alone = SaveStorage::GetSlotInfo(listed.Name, false);
        EXPECT_EQ(listed.BackupCount, alone.BackupCount);
        EXPECT_EQ(listed.TotalBytes, alone.TotalBytes);
        EXPECT_EQ(listed.FileCount, alone.FileCount);
        EXPECT_EQ(listed.LastWrite, alone.LastWrite);
    }
    auto count = [&](const std::string& name) {
        for (const auto& i : infos)
            if (i.Name == name) return i.BackupCount;
        // Returns -1 for a slot that is not listed, so a missing Lone cannot pass for one with 0
        // backups.
        return -1;
    };
    // Fixed numbers as well, because the comparison above would also pass if both ways of counting
    // were wrong in the same manner.
    EXPECT_EQ(count("Map"), 2);
    EXPECT_EQ(count("Map_Copy"), 1);
    EXPECT_EQ(count("Map 2"), 1);
    EXPECT_EQ(count("Lone"), 0);
}

// Reading a thumbnail has a side effect: it removes the slot's leftover temporary file, and the
// folder with it once that is empty.
TEST_F(SaveStorageInfo, ThumbnailAloneTidiesTheTemporaryFile) {
    WriteSlot("Map", 1, {9, 9});
    fs::create_directories(mireholt::SavePaths::TempFolder());
    savetest::WriteFile(mireholt::SavePaths::TempFolder() + "/Map.tmp", "left over");
    mireholt::SharedBytes thumbnail;
    ASSERT_TRUE(SaveStorage::TryReadThumbnail("Map", thumbnail));
    EXPECT_EQ(*thumbnail, Bytes({9, 9}));
    EXPECT_FALSE(fs::exists(mireholt::SavePaths::TempFolder()));
    WriteSlot("Bare", 1);
    EXPECT_FALSE(SaveStorage::TryReadThumbnail("Bare", thumbnail));
    EXPECT_FALSE(SaveStorage::TryReadThumbnail("a|b", thumbnail));
}

// Tidying removes only the named slot's own file. The folder stays while Other.tmp is in it,
// because that file may belong to another slot's write.
TEST_F(SaveStorageInfo, TidyTempKeepsAFolderThatStillHoldsFiles) {
    fs::create_directories(mireholt::SavePaths::TempFolder());
    savetest::WriteFile(mireholt::SavePaths::TempFolder() + "/Map.tmp", "x");
    savetest::WriteFile(mireholt::SavePaths::TempFolder() + "/Other.tmp", "y");
    SaveStorage::TidyTemp("Map");
    EXPECT_EQ(FilesIn(mireholt::SavePaths::TempFolder()), std::vector<std::string>{"Other.tmp"});
    // An invalid name is ignored without an exception.
    SaveStorage::TidyTemp("a|b");
    SaveStorage::TidyTemp("Other");
    EXPECT_FALSE(fs::exists(mireholt::SavePaths::TempFolder()));
}

class SaveStorageBackups : public SaveFolderTest {};

TEST_F(SaveStorageBackups, ListedNewestFirstByTheirStamps) {
    fs::create_directories(Backups());
    Bytes bytes = savetest::Encode(savetest::Layout(1));
    const char* stamps[] = {"20240102-030405", "20250101-000000", "20230630-235959"};
    for (const char* stamp : stamps) {
        savetest::WriteFile(BackupFile("Map", stamp), bytes);
        // Equal ages for all three files, so only the stamps can produce the expected order.
        savetest::SetAge(BackupFile("Map", stamp), 10);  // file times say nothing here
    }
    auto backups = SaveStorage::GetBackups("map");
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(fs::path(backups[0].Path).filename(), "Map_20250101-000000.mhsave");
    EXPECT_EQ(fs::path(backups[2].Path).filename(), "Map_20230630-235959.mhsave");
    // Slot carries the name as the caller spelled it, while the path keeps the spelling on disk.
    EXPECT_EQ(backups[0].Slot, "map");
    EXPECT_EQ(backups[0].Size, static_cast<int64_t>(bytes.size()));
    std::time_t local = 0;
    // The stamp is read as local time, so the expected value is worked out in the same way and the
    // test holds in any time zone.
    ASSERT_TRUE(engine::Invariant::ParseExactLocalTime("20250101-000000", "yyyyMMdd-HHmmss", local));
    EXPECT_EQ(backups[0].Time, std::chrono::system_clock::from_time_t(local));
}

TEST_F(SaveStorageBackups, OnlyTheSlotsOwnFilesBelongToIt) {
    fs::create_directories(Backups());
    Bytes bytes = savetest::Encode(savetest::Layout(1));
    // A stamp has to be a real date and time and has to follow the slot name directly. That is
    // what separates "Map_Copy_20240102-030405" from Map: what follows "Map_" there is no stamp.
    const char* files[] = {
        "Map_20240102-030405.mhsave",       // Map's
        "MAP_20240102-030406.MHSAVE",       // Map's, other letter case
        "Map.mhsave",                       // Map's, no stamp: its file time
        "Map_Copy_20240102-030405.mhsave",  // Map_Copy's
        "Map_Copy.mhsave",                  // Map_Copy's
        "Map_garbage.mhsave",               // nobody's: not a time stamp
        "Map_20241302-030405.mhsave",       // nobody's: month 13
        "Map_20240102-030405.xml",          // not a save file
        "Map 2_20240102-030405.mhsave",     // Map 2's
    };
    for (const char* f : files) savetest::WriteFile(Backups() + "/" + f, bytes);
    // About twenty years back, earlier than the 2024 stamps. The file has no stamp, so its file
    // time takes the place of one in the sorting.
    savetest::SetAge(Backups() + "/Map.mhsave", 20 * 365 * 86400);
    auto names = [](const std::vector<mireholt::SaveBackupInfo>& list) {
        std::set<std::string> out;
        for (auto& b : list) out.insert(fs::path(b.Path).filename().string());
        return out;
    };
    EXPECT_EQ(names(SaveStorage::GetBackups("Map")),
              (std::set<std::string>{"Map_20240102-030405.mhsave", "MAP_20240102-030406.MHSAVE", "Map.mhsave"}));
    EXPECT_EQ(names(SaveStorage::GetBackups("Map_Copy")),
              (std::set<std::string>{"Map_Copy_20240102-030405.mhsave", "Map_Copy.mhsave"}));
    EXPECT_EQ(names(SaveStorage::GetBackups("Map 2")), std::set<std::string>{"Map 2_20240102-030405.mhsave"});
    auto map = SaveStorage::GetBackups("Map");
    EXPECT_EQ(fs::path(map.back().Path).filename(), "Map.mhsave") << "its file time is the oldest";
    EXPECT_EQ(map.back().Time, mireholt::SaveFileSystem::LastWriteTime(Backups() + "/Map.mhsave"));
    EXPECT_TRUE(SaveStorage::GetBackups("a|b").empty());
}

// With no backend set the action runs directly. A null action is accepted and does nothing, which
// leaves the count at 1.
TEST(SteamCloudBatch, RunsTheActionAloneWithoutSteam) {
    int calls = 0;
    mireholt::SteamCloudBatch::Run([&] { ++calls; });
    mireholt::SteamCloudBatch::Run(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(SteamCloudBatch, EndsABatchThatBeganOnEveryWayOut) {
    std::vector<std::string> calls;
    bool cloud = true;
    // Each callback records its name, so the vector shows the order of the calls and also which
    // ones were skipped. cloud is captured by reference, and the test can switch it later without
    // setting a new backend.
    mireholt::SteamCloudBatch::SetBackend({[&] { calls.push_back("init"); return true; },
                                           [&] { calls.push_back("app"); return cloud; },
                                           [&] { calls.push_back("account"); return true; },
                                           [&] { calls.push_back("begin"); return true; },
                                           [&] { calls.push_back("end"); }});
    // The exception must reach the caller, and the batch must still be closed on the way out.
    // "end" after "action" in the expected list proves the second part.
    EXPECT_THROW(mireholt::SteamCloudBatch::Run([&] {
                     calls.push_back("action");
                     throw std::runtime_error("disk full");
                 }),
                 std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "app", "account", "begin", "action", "end"}));
    calls.clear();
    cloud = false;
    mireholt::SteamCloudBatch::Run([&] { calls.push_back("action"); });
    // Once the app check says no, neither the account check nor the begin call follows. No batch
    // was begun, so none is ended, but the action still runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "app", "action"}));
    // The backend is shared by the whole process, and its callbacks refer to local variables of
    // this test. It has to be cleared before they go out of scope.
    mireholt::SteamCloudBatch::SetBackend({});
}

} // namespace
