/*
 * Exercises restore, rename, duplicate, delete, import and export of SaveStorage against real
 * files in a test folder. The fixture lays down two slots whose names share a prefix, and many
 * tests act on Map and end by confirming that Map_Copy is unchanged. Files are told apart by their
 * piece count, so a loaded count shows which file the storage read. Refusals are matched by
 * message as well as by return value, because the message shows which check stopped the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "engine/core/Debug.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveMessages.h"
#include "saves/SaveStorage.h"
#include "saves/SaveTestSupport.h"
#include "shell/AppSettings.h"

using mireholt::SaveData;
using mireholt::SavePaths;
using mireholt::SaveStorage;
using savetest::Bytes;
using savetest::SaveFolderTest;
namespace fs = std::filesystem;
namespace msg = mireholt::save_messages;

namespace {

// Map and Map_Copy side by side, each with backups of its own, in every test.
class SaveOperations : public SaveFolderTest {
protected:
    // The live Map has 3 pieces and its backups 1 and 2, while Map_Copy has 5 and its backup 4. No
    // count repeats, so a count alone identifies the source of a load. Keep them distinct when
    // changing the fixture, or a restore from the wrong file could pass.
    void SetUp() override {
        SaveFolderTest::SetUp();
        WriteSlot("Map", 3);
        WriteSlot("Map_Copy", 5);
        AddBackup("Map", "20240101-100000", 1);
        AddBackup("Map", "20240102-100000", 2);
        AddBackup("Map_Copy", "20240101-100000", 4);
    }

    // Writes the file directly instead of calling MakeBackup, so the test chooses the stamp and no
    // pruning happens while the fixture is being built.
    void AddBackup(const std::string& slot, const std::string& stamp, int pieces) {
        std::string path = BackupFile(slot, stamp);
        savetest::WriteFile(path, savetest::Encode(savetest::Layout(pieces)));
    }

    // Goes through GetBackups, so the result depends on its rule for which file belongs to which
    // slot. The set drops the order; tests that depend on order index the vector from GetBackups
    // directly.
    std::set<std::string> BackupNames(const std::string& slot) {
        std::set<std::string> names;
        for (const auto& b : SaveStorage::GetBackups(slot)) names.insert(fs::path(b.Path).filename().string());
        return names;
    }

    // Map_Copy is exactly as the fixture made it.
    void ExpectMapCopyUntouched() {
        // The live file is checked by content and the backup by name. A rule that took everything
        // starting with "Map_" as Map's would also catch Map_Copy's backup, and this is where that
        // would show.
        EXPECT_EQ(LoadedPieces("Map_Copy"), 5);
        EXPECT_EQ(BackupNames("Map_Copy"), std::set<std::string>{"Map_Copy_20240101-100000.mhsave"});
    }
};

// ----- Restore

TEST_F(SaveOperations, RestoreReplacesTheContentAndKeepsTheOldContentAsABackup) {
    // Taken before the restore, because afterwards these bytes should exist only as a backup.
    Bytes before = savetest::ReadFile(SlotFile("Map"));
    std::string message;
    ASSERT_TRUE(SaveStorage::RestoreBackup("Map", BackupFile("Map", "20240101-100000"), message)) << message;
    EXPECT_EQ(LoadedPieces("Map"), 1);
    auto backups = SaveStorage::GetBackups("Map");
    // Two backups from the fixture plus one made of the replaced content. The new one is stamped
    // with the current time, later than the 2024 stamps, so it comes first in the newest-first
    // list and index 0 below is the right one.
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(savetest::ReadFile(backups[0].Path), before) << "the newest backup holds what was replaced";
    ExpectMapCopyUntouched();
}

// Only the file name of the given path counts: it must be the name of one of this slot's backups,
// and the file is then taken from the backup folder.
TEST_F(SaveOperations, RestoreReadsOnlyFromTheBackupFolder) {
    std::string message;
    // Another slot's backup, named by the right folder.
    EXPECT_FALSE(SaveStorage::RestoreBackup("Map", BackupFile("Map_Copy", "20240101-100000"), message));
    // The file named above exists and is readable, so the refusal comes from its name belonging to
    // Map_Copy and not to Map.
    EXPECT_EQ(message, msg::kBackupNotFound);
    // A file elsewhere that carries a backup's name: the backup folder's file of that name is read.
    std::string elsewhere = Data() + "/elsewhere/Map_20240102-100000.mhsave";
    // Nine pieces here against two in the backup folder's file of the same name: the count of 2
    // below proves which one was read.
    savetest::WriteFile(elsewhere, savetest::Encode(savetest::Layout(9)));
    ASSERT_TRUE(SaveStorage::RestoreBackup("Map", elsewhere, message));
    EXPECT_EQ(LoadedPieces("Map"), 2);
    // A name no backup has.
    EXPECT_FALSE(SaveStorage::RestoreBackup("Map", Data() + "/Map_20200101-000000.mhsave", message));
    EXPECT_EQ(message, msg::kBackupNotFound);
    EXPECT_FALSE(SaveStorage::RestoreBackup("Map", "", message));
    EXPECT_EQ(message, msg::kBackupNotFound);
    // Lies in the right folder with the right prefix, but "garbage" is no time stamp, so it does
    // not count as a backup.
    EXPECT_FALSE(SaveStorage::RestoreBackup("Map", BackupFile("Map", "garbage"), message));
    EXPECT_EQ(message, msg::kBackupNotFound);
    // The backup path is a good one, so only the slot name can cause this refusal, and it gets a
    // message of its own.
    EXPECT_FALSE(SaveStorage::RestoreBackup("a|b", BackupFile("Map", "20240101-100000"), message));
    EXPECT_EQ(message, msg::kInvalidName);
    ExpectMapCopyUntouched();
}

TEST_F(SaveOperations, RestoreOfAnUnreadableBackupChangesNothing) {
    // The name is a proper backup name, so the file passes the lookup and fails only when its
    // content is read.
    savetest::WriteFile(BackupFile("Map", "20240103-100000"), "damaged");
    Bytes before = savetest::ReadFile(SlotFile("Map"));
    std::string message;
    EXPECT_FALSE(SaveStorage::RestoreBackup("Map", BackupFile("Map", "20240103-100000"), message));
    EXPECT_EQ(message, msg::kBackupUnreadable);
    EXPECT_EQ(savetest::ReadFile(SlotFile("Map")), before);
    // The two from the fixture plus the damaged one. A fourth would mean the current content had
    // been backed up before the chosen backup was known to be readable.
    EXPECT_EQ(SaveStorage::GetBackups("Map").size(), 3u);
}

// Restoring also backs up the current content, which makes eleven and forces one out. The file
// being restored is the oldest and so the first candidate, which means its content has to be in
// hand before the pruning.
TEST_F(SaveOperations, RestoringTheOldestOfTenBackupsNeverLosesIt) {
    // Days 10 to 17 give eight more backups, ten with the fixture's two. They hold 2 pieces, so a
    // loaded count of 1 can only come from the oldest.
    for (int day = 10; day < 18; ++day) AddBackup("Map", "202401" + std::to_string(day) + "-100000", 2);
    std::string oldest = BackupFile("Map", "20240101-100000");
    // Moves the file time back as well, so this backup is the oldest by stamp and by file time
    // alike.
    savetest::SetAge(oldest, 100000);
    ASSERT_EQ(SaveStorage::GetBackups("Map").size(), 10u);
    std::string message;
    ASSERT_TRUE(SaveStorage::RestoreBackup("Map", oldest, message));
    EXPECT_EQ(LoadedPieces("Map"), 1);
    EXPECT_EQ(SaveStorage::GetBackups("Map").size(), 10u);
}

// The file has a normal backup name but holds the older XML, so the format is recognised from the
// content and not from the extension. Two objects in it become two pieces.
TEST_F(SaveOperations, RestoreAcceptsAnOlderFormBackup) {
    std::string xml = BackupFile("Map", "20230101-000000");
    savetest::WriteFile(xml, savetest::LegacyXml(savetest::LegacyObject("a", 1, 1) + savetest::LegacyObject("b", 2, 2)));
    std::string message;
    ASSERT_TRUE(SaveStorage::RestoreBackup("Map", xml, message));
    EXPECT_EQ(LoadedPieces("Map"), 2);
}

// ----- Rename

TEST_F(SaveOperations, RenameTakesTheBackupsAlongAndLeavesNothingBehind) {
    std::string finalName, message;
    // The new name is cleaned before use: the outer spaces, the hyphen and the exclamation mark
    // go, which leaves "NewMap". Callers have to continue with finalName and not with what they
    // passed in.
    ASSERT_TRUE(SaveStorage::RenameSlot("Map", " New-Map! ", finalName, message)) << message;
    EXPECT_EQ(finalName, "NewMap");
    EXPECT_EQ(LoadedPieces("NewMap"), 3);
    // Only the slot part of each backup name changes. The stamps stay as they were, so the order
    // of the backups survives the rename.
    EXPECT_EQ(BackupNames("NewMap"), (std::set<std::string>{"NewMap_20240101-100000.mhsave",
                                                            "NewMap_20240102-100000.mhsave"}));
    EXPECT_TRUE(BackupNames("Map").empty());
    EXPECT_FALSE(fs::exists(SlotFile("Map")));
    EXPECT_FALSE(SaveStorage::SlotExists("Map"));
    ExpectMapCopyUntouched();
}

TEST_F(SaveOperations, RenameRefusals) {
    std::string finalName, message;
    // A blank or invalid source name is reported as a slot that was not found, unlike restore and
    // export, which answer "a|b" with kInvalidName.
    EXPECT_FALSE(SaveStorage::RenameSlot("  ", "X", finalName, message));
    EXPECT_EQ(message, msg::kSlotNotFound);
    EXPECT_FALSE(SaveStorage::RenameSlot("Missing", "X", finalName, message));
    EXPECT_EQ(message, msg::kSlotNotFound);
    EXPECT_FALSE(SaveStorage::RenameSlot("a|b", "X", finalName, message));
    EXPECT_EQ(message, msg::kSlotNotFound);
    // Each character of this name is dropped by the cleaning, so nothing is left to rename to.
    EXPECT_FALSE(SaveStorage::RenameSlot("Map", "*!?", finalName, message));
    EXPECT_EQ(message, msg::kEmptyName);
    WriteSlot("Taken", 1);
    // "taken" differs from the existing "Taken" in letter case alone, and slot names are compared
    // without regard to case.
    EXPECT_FALSE(SaveStorage::RenameSlot("Map", "taken", finalName, message));
    EXPECT_EQ(message, msg::kNameTaken);
    // finalName is shared by all the calls above, so this also shows that none of the refusals
    // left a name in it.
    EXPECT_TRUE(finalName.empty());
    EXPECT_EQ(LoadedPieces("Map"), 3);
    EXPECT_EQ(BackupNames("Map").size(), 2u);
    ExpectMapCopyUntouched();
}

// "MAP" matches the existing slot when case is ignored, so the name-taken check has to let a slot
// through when the match is itself. The files must then really change their names, backups
// included.
TEST_F(SaveOperations, RenameOfLetterCaseAloneRenamesTheFilesInPlace) {
    std::string finalName, message;
    ASSERT_TRUE(SaveStorage::RenameSlot("Map", "MAP", finalName, message)) << message;
    EXPECT_EQ(finalName, "MAP");
    EXPECT_TRUE(fs::exists(Slots() + "/MAP.mhsave"));
    EXPECT_FALSE(fs::exists(Slots() + "/Map.mhsave"));
    EXPECT_EQ(BackupNames("MAP"), (std::set<std::string>{"MAP_20240101-100000.mhsave", "MAP_20240102-100000.mhsave"}));
    std::vector<std::string> names = SaveStorage::GetSlotNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "MAP"), names.end());
    EXPECT_EQ(LoadedPieces("MAP"), 3);
    ExpectMapCopyUntouched();
}

TEST_F(SaveOperations, RenameOfLetterCaseNeverReplacesAFileOfThatExactName) {
    // On a file system that tells case apart, "map.mhsave" can be a different file.
    savetest::WriteFile(Slots() + "/map.mhsave", savetest::Encode(savetest::Layout(8)));
    engine::LogCapture log;
    std::string finalName, message;
    // The call still reports success although the slot file keeps its old name: leaving the other
    // file alone takes priority over the new spelling.
    ASSERT_TRUE(SaveStorage::RenameSlot("Map", "map", finalName, message));
    EXPECT_EQ(FilePieces(Slots() + "/map.mhsave"), 8);
    EXPECT_EQ(FilePieces(Slots() + "/Map.mhsave"), 3) << "kept under its old case";
}

TEST_F(SaveOperations, RenameWhoseBackupMoveFailsKeepsTheRemainingBackups) {
    // A folder in the way of the first backup's target makes its move fail.
    fs::create_directories(Backups() + "/Other_20240101-100000.mhsave/x");
    engine::LogCapture log;
    std::string finalName, message;
    // A backup that cannot be moved does not fail the rename. The slot file has moved by then, and
    // the leftover stays listed under the old name with a warning.
    ASSERT_TRUE(SaveStorage::RenameSlot("Map", "Other", finalName, message)) << message;
    EXPECT_EQ(LoadedPieces("Other"), 3);
    EXPECT_FALSE(fs::exists(SlotFile("Map")));
    std::set<std::string> left = BackupNames("Map");
    std::set<std::string> moved = BackupNames("Other");
    // The blocking folder itself carries a backup name of Other's, so a total of 2 also requires
    // that folders are left out of the listing.
    EXPECT_EQ(left.size() + moved.size(), 2u) << "every backup is in one place or the other";
    EXPECT_FALSE(left.empty());
    EXPECT_GE(log.Count(engine::LogType::Warning), 1);
    ExpectMapCopyUntouched();
}

// ----- Duplicate

TEST_F(SaveOperations, DuplicateTwiceGivesCopySuffixedUniqueNamesWithBackups) {
    std::string first, second, message;
    ASSERT_TRUE(SaveStorage::DuplicateSlot("Map", first, message)) << message;
    ASSERT_TRUE(SaveStorage::DuplicateSlot("Map", second, message)) << message;
    // The suffix is a space and "Copy", so the result does not collide with the fixture's
    // "Map_Copy". The second call finds "Map Copy" in use and counts on from 2.
    EXPECT_EQ(first, "Map Copy");
    EXPECT_EQ(second, "Map Copy 2");
    for (const std::string& copy : {first, second}) {
        EXPECT_EQ(LoadedPieces(copy), 3);
        EXPECT_EQ(BackupNames(copy).size(), 2u) << copy;
    }
    auto original = SaveStorage::GetBackups("Map");
    auto copied = SaveStorage::GetBackups(first);
    // Must be an ASSERT, since the loop indexes both lists together. The pairs match up because
    // the copies keep their stamps and both lists are sorted the same way.
    ASSERT_EQ(original.size(), copied.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(mireholt::SaveFileSystem::LastWriteTime(copied[i].Path),
                  mireholt::SaveFileSystem::LastWriteTime(original[i].Path))
            << "copies keep their times";
        EXPECT_EQ(savetest::ReadFile(copied[i].Path), savetest::ReadFile(original[i].Path));
    }
    EXPECT_EQ(BackupNames("Map").size(), 2u);
    ExpectMapCopyUntouched();
}

TEST_F(SaveOperations, DuplicateRefusals) {
    std::string name, message;
    for (const char* slot : {"", " ", "a|b", "Missing"}) {
        EXPECT_FALSE(SaveStorage::DuplicateSlot(slot, name, message)) << slot;
        EXPECT_EQ(message, msg::kSlotNotFound);
    }
}

// ----- Delete

TEST_F(SaveOperations, DeleteRemovesEveryPlaceAndTheBackupsOfThatSlotOnly) {
    // Sets up a second root, so that the slot can be deleted from the older places there as well
    // as from the main folder.
    std::string alt = Data() + "/alt/Saves";
    SavePaths::SetAlternativeRootsForTesting(std::vector<std::string>{alt});
    Bytes bytes = savetest::ReadFile(SlotFile("Map"));
    savetest::WriteFile(RootFile("Map"), bytes);
    savetest::WriteFile(XmlFile("map"), savetest::LegacyXml(""));
    savetest::WriteFile(alt + "/Slots/Map.mhsave", bytes);
    savetest::WriteFile(alt + "/MAP.mhsave", bytes);
    savetest::WriteFile(alt + "/Map.xml", savetest::LegacyXml(""));
    // Case variants beside each other are listed as this one slot, so they go with it.
    savetest::WriteFile(Slots() + "/MAP.mhsave", bytes);
    savetest::WriteFile(Slots() + "/map.MHSAVE", bytes);
    savetest::WriteFile(XmlFile("MAP"), savetest::LegacyXml(""));
    savetest::WriteFile(alt + "/map.mhsave", bytes);
    fs::create_directories(mireholt::SavePaths::TempFolder());
    savetest::WriteFile(mireholt::SavePaths::TempFolder() + "/Map.tmp", "t");
    EXPECT_TRUE(SaveStorage::DeleteSlot("Map"));
    EXPECT_FALSE(SaveStorage::SlotExists("Map"));
    // Asks the storage for the paths it knows for this slot; the folder listings below catch other
    // spellings that may not be among them.
    for (const std::string& path : SaveStorage::AllSlotFiles("Map")) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_TRUE(FilesIn(alt + "/Slots").empty());
    EXPECT_EQ(FilesIn(Slots()), std::vector<std::string>{"Map_Copy.mhsave"});
    // FilesIn lists folders too, which is why "Slots" appears as the one remaining entry.
    EXPECT_TRUE(FilesIn(alt).size() == 1 && FilesIn(alt)[0] == "Slots") << "only the emptied folder stays";
    for (const std::string& file : FilesIn(Root())) EXPECT_FALSE(file == "Map.mhsave" || file == "MAP.xml") << file;
    EXPECT_TRUE(BackupNames("Map").empty());
    // Map.tmp was the only file in there, and the temporary folder goes once it is empty.
    EXPECT_FALSE(fs::exists(mireholt::SavePaths::TempFolder()));
    ExpectMapCopyUntouched();
    // The result tells whether anything was removed, so a repeated delete returns false. An
    // invalid name gives false as well and does not throw.
    EXPECT_FALSE(SaveStorage::DeleteSlot("Map")) << "nothing left to delete";
    EXPECT_FALSE(SaveStorage::DeleteSlot("a|b"));
}

// ----- Import

TEST_F(SaveOperations, ImportMakesANewSlotAndLeavesTheFile) {
    // The extension is accepted in any letter case. The slot name comes from the file name, and as
    // "Map" is taken it becomes "Map 2" instead of replacing the existing slot.
    std::string file = Data() + "/downloads/Map.MHSAVE";
    savetest::WriteFile(file, savetest::Encode(savetest::Layout(6)));
    Bytes before = savetest::ReadFile(file);
    std::string name, message;
    ASSERT_TRUE(SaveStorage::ImportSlot(file, name, message)) << message;
    EXPECT_EQ(name, "Map 2");
    EXPECT_EQ(LoadedPieces(name), 6);
    EXPECT_EQ(savetest::ReadFile(file), before);
    EXPECT_EQ(LoadedPieces("Map"), 3);
    // Older XML content under the current extension is imported too, and the hyphen is dropped
    // from the name just as in a rename.
    std::string xml = Data() + "/downloads/Old-Layout.mhsave";
    savetest::WriteFile(xml, savetest::LegacyXml(savetest::LegacyObject("x", 1, 1)));
    ASSERT_TRUE(SaveStorage::ImportSlot(xml, name, message));
    EXPECT_EQ(name, "OldLayout");
    EXPECT_EQ(LoadedPieces(name), 1);
    ExpectMapCopyUntouched();
}

TEST_F(SaveOperations, ImportRefusals) {
    std::string name, message;
    EXPECT_FALSE(SaveStorage::ImportSlot("", name, message));
    EXPECT_EQ(message, msg::kImportNotFound);
    EXPECT_FALSE(SaveStorage::ImportSlot(Data() + "/none.mhsave", name, message));
    EXPECT_EQ(message, msg::kImportNotFound);
    fs::create_directories(Data() + "/dir.mhsave");
    EXPECT_FALSE(SaveStorage::ImportSlot(Data() + "/dir.mhsave", name, message));
    EXPECT_EQ(message, msg::kImportNotFound);
    std::string fifo = Data() + "/pipe.mhsave";
    // Opening a pipe for reading blocks until something opens it for writing, so the file type has
    // to be checked before the open. Otherwise this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(SaveStorage::ImportSlot(fifo, name, message));
    EXPECT_EQ(message, msg::kImportNotFound);

    std::string wrongType = Data() + "/valid.sav";
    // The content is valid, so only the extension can be the reason for the refusal.
    savetest::WriteFile(wrongType, savetest::Encode(savetest::Layout(1)));
    EXPECT_FALSE(SaveStorage::ImportSlot(wrongType, name, message));
    EXPECT_EQ(message, msg::kImportWrongType);

    std::string big = Data() + "/big.mhsave";
    {
        // Seeking to 33,554,432 (32 MiB) and writing one byte gives a file of 33,554,433 bytes
        // without writing the rest. The inner block closes the stream, so the full size is on disk
        // before the import looks at it.
        std::ofstream out(big, std::ios::binary);
        out.seekp(33'554'432);
        out.put('x');
    }
    EXPECT_FALSE(SaveStorage::ImportSlot(big, name, message));
    // The content is no save either, so getting this message and not kImportUnreadable shows that
    // the size is checked before decoding.
    EXPECT_EQ(message, msg::kImportTooLarge);

    std::string junk = Data() + "/junk.mhsave";
    savetest::WriteFile(junk, "junk");
    EXPECT_FALSE(SaveStorage::ImportSlot(junk, name, message));
    EXPECT_EQ(message, msg::kImportUnreadable);
    EXPECT_TRUE(name.empty());
    // Just Map and Map_Copy: no refused import left a slot behind.
    EXPECT_EQ(SaveStorage::GetSlotNames().size(), 2u);
}

// ----- Export

TEST_F(SaveOperations, ExportCopiesTheStoredBytesWithTheirTime) {
    // Neither folder exists yet, so the export has to create the whole path. The slot is asked for
    // as "map" to show that the lookup ignores case.
    std::string destination = Data() + "/exports/new folder/Map.mhsave";
    std::string message;
    ASSERT_TRUE(SaveStorage::ExportSlot("map", destination, message)) << message;
    EXPECT_EQ(savetest::ReadFile(destination), savetest::ReadFile(SlotFile("Map")));
    EXPECT_EQ(mireholt::SaveFileSystem::LastWriteTime(destination),
              mireholt::SaveFileSystem::LastWriteTime(SlotFile("Map")));
    savetest::WriteFile(destination, "old content");
    ASSERT_TRUE(SaveStorage::ExportSlot("Map", destination, message)) << "an existing file is replaced";
    EXPECT_EQ(FilePieces(destination), 3);
    // Still the fixture's two: exporting makes no backup.
    EXPECT_EQ(BackupNames("Map").size(), 2u);
    ExpectMapCopyUntouched();
}

// The slot exists only as a file in the root folder. Exporting first brings it into the slots
// folder, so even this reading operation writes to the save folders.
TEST_F(SaveOperations, ExportOfASlotInAnOlderPlaceWritesTheSlotFileFirst) {
    fs::create_directories(Root());
    savetest::WriteFile(RootFile("Old"), savetest::Encode(savetest::Layout(2)));
    std::string destination = Data() + "/Old.mhsave";
    std::string message;
    ASSERT_TRUE(SaveStorage::ExportSlot("Old", destination, message)) << message;
    EXPECT_TRUE(fs::exists(SlotFile("Old")));
    EXPECT_EQ(savetest::ReadFile(destination), savetest::ReadFile(SlotFile("Old")));
}

TEST_F(SaveOperations, ExportRefusals) {
    std::string message;
    EXPECT_FALSE(SaveStorage::ExportSlot("a|b", Data() + "/x.mhsave", message));
    EXPECT_EQ(message, msg::kInvalidName);
    EXPECT_FALSE(SaveStorage::ExportSlot("Map", "", message));
    EXPECT_EQ(message, msg::kNoDestination);
    EXPECT_FALSE(SaveStorage::ExportSlot("Missing", Data() + "/x.mhsave", message));
    EXPECT_EQ(message, msg::kSlotNotFound);
    Bytes before = savetest::ReadFile(SlotFile("Map"));
    // The second path reaches the slot file through ".." and in another letter case, so the
    // comparison must resolve the path and ignore case. Backups are protected in the same way as
    // the slot file.
    for (const std::string& own : {SlotFile("Map"), Slots() + "/../Slots/MAP.mhsave", BackupFile("Map", "20240101-100000")}) {
        EXPECT_FALSE(SaveStorage::ExportSlot("Map", own, message)) << own;
        EXPECT_EQ(message, msg::kExportOntoSlot);
    }
    EXPECT_EQ(savetest::ReadFile(SlotFile("Map")), before);
    // A folder at the destination cannot be replaced by a file. The exact text depends on the
    // privacy setting, so only its presence is checked here; the next test covers the wording.
    fs::create_directories(Data() + "/blocked.mhsave");
    EXPECT_FALSE(SaveStorage::ExportSlot("Map", Data() + "/blocked.mhsave", message));
    EXPECT_FALSE(message.empty());
}

// With privacy mode off the message contains the file name; with it on, the fixed text is used, so
// no path reaches the user's screen or a shared log. Both states are set explicitly, so the result
// does not depend on an earlier setting.
TEST_F(SaveOperations, ExportFailureTextsFollowPrivacyMode) {
    fs::create_directories(Data() + "/blocked.mhsave");
    std::string message;
    mireholt::AppSettings::SetPrivacyMode(false);
    EXPECT_FALSE(SaveStorage::ExportSlot("Map", Data() + "/blocked.mhsave", message));
    EXPECT_NE(message.find("blocked.mhsave"), std::string::npos) << message;
    mireholt::AppSettings::SetPrivacyMode(true);
    EXPECT_FALSE(SaveStorage::ExportSlot("Map", Data() + "/blocked.mhsave", message));
    EXPECT_EQ(message, msg::kExportFailed);
}

} // namespace
