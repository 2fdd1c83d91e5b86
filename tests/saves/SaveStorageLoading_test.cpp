/*
 * Exercises SaveStorage from reading a single file up to loading a slot by name. A load gathers
 * candidate paths from the slots folder, the save root and any alternative roots, scores the
 * readable documents, and falls back on older XML documents when the current form offers no
 * pieces. When the winner lies outside the slots folder it is written there, and a slot file it
 * replaces is first kept as a backup. The tests therefore check the returned document, the moved
 * flag, the files left on disk and the warnings logged. The XML tests follow the same path in
 * smaller steps, from parsed bytes to LegacySaveFile to SaveData.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <functional>

#include "engine/core/Debug.h"
#include "saves/SaveDataUpgrader.h"
#include "saves/SaveFileSystem.h"
#include "saves/SaveStorage.h"
#include "saves/SaveTestSupport.h"

using mireholt::LegacySaveFile;
using mireholt::SaveData;
using mireholt::SavePaths;
using mireholt::SaveStorage;
using savetest::Bytes;
using savetest::SaveFolderTest;
namespace fs = std::filesystem;

namespace {

class SaveStorageReading : public SaveFolderTest {};

TEST_F(SaveStorageReading, BoundedReadTakesOneToThirtyTwoMebibytesOfARegularFile) {
    struct Case {
        size_t length;
        bool read;
    };
    // 33'554'432 is 32 * 1024 * 1024, the largest length accepted; one byte more is refused, and
    // so is an empty file.
    for (Case c : {Case{0, false}, Case{1, true}, Case{33'554'432, true}, Case{33'554'433, false}}) {
        std::string path = Data() + "/f" + std::to_string(c.length);
        {
            // The inner scope closes the stream, so the bytes are flushed and the length is final
            // before the file is read.
            std::ofstream out(path, std::ios::binary);
            if (c.length) {
                // Writing one byte at the last position gives the file its full length without
                // writing 32 MiB. The length test above matters: for 0 the subtraction would wrap
                // around.
                out.seekp(static_cast<std::streamoff>(c.length - 1));
                out.put('x');
            }
        }
        Bytes bytes;
        EXPECT_EQ(SaveStorage::ReadFileLimited(path, bytes), c.read) << c.length;
        EXPECT_EQ(bytes.size(), c.read ? c.length : 0) << c.length;
    }
    Bytes bytes;
    EXPECT_FALSE(SaveStorage::ReadFileLimited(Data() + "/missing", bytes));
    EXPECT_FALSE(SaveStorage::ReadFileLimited(Data(), bytes)) << "a folder";
    std::string fifo = Data() + "/pipe.mhsave";
    // Opening a pipe for reading normally blocks until something opens it for writing, so a read
    // that did not guard against this would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(SaveStorage::ReadFileLimited(fifo, bytes)) << "a pipe is refused without waiting for a writer";
    std::shared_ptr<SaveData> d;
    EXPECT_FALSE(SaveStorage::TryReadAnyFile(fifo, d));
}

TEST_F(SaveStorageReading, ContentScoreTable) {
    // A missing document scores below everything, so even an empty one, at 0, ranks above it.
    EXPECT_EQ(SaveStorage::ContentScore(nullptr), INT32_MIN);
    SaveData empty;
    EXPECT_EQ(SaveStorage::ContentScore(&empty), 0);
    SaveData absent;
    absent.PlacedObjects.reset();
    EXPECT_EQ(SaveStorage::ContentScore(&absent), 0);
    // A piece is worth 10, so seven give 70. The steps below add up on one document: 5 for a
    // thumbnail, 3 for a custom image, 2 for reserved data and 1 for a background tab.
    SaveData pieces = savetest::Layout(7);
    EXPECT_EQ(SaveStorage::ContentScore(&pieces), 70);
    SaveData extras;
    extras.Thumbnail = mireholt::MakeBytes({1});
    EXPECT_EQ(SaveStorage::ContentScore(&extras), 5);
    // The entry is null and still counts, so the score goes by the length of the list.
    extras.CustomImages->push_back(nullptr);
    EXPECT_EQ(SaveStorage::ContentScore(&extras), 8);
    extras.ReservedData = mireholt::MakeBytes({1});
    EXPECT_EQ(SaveStorage::ContentScore(&extras), 10);
    // A negative tab earns the point as well; the test is not for values above 0.
    extras.BackgroundTab = -1;
    EXPECT_EQ(SaveStorage::ContentScore(&extras), 11);
    // Pieces count up to 100'000: the score is 100'000 * 10 + 11 = 1'000'011, where an uncapped
    // count would give 1'000'021.
    extras.PlacedObjects->resize(100'001);
    EXPECT_EQ(SaveStorage::ContentScore(&extras), 1'000'011);
}

TEST_F(SaveStorageReading, BestCandidateByScoreThenTimeThenOrder) {
    // Writes an encoded layout and sets its age; a larger age means an older file.
    auto put = [&](const std::string& name, const SaveData& d, int age) {
        std::string path = Data() + "/" + name;
        savetest::WriteFile(path, savetest::Encode(d));
        savetest::SetAge(path, age);
        return path;
    };
    // The files score 50, 70, 50, 5 and 0 in the order they are written. "seven" and "thumb" are
    // deliberately older than the files they must beat, so a choice by time alone would fail.
    std::string five = put("five", savetest::Layout(5), 0);
    std::string seven = put("seven", savetest::Layout(7), 1000);
    std::string fiveOlder = put("fiveOlder", savetest::Layout(5), 500);
    std::string thumb = put("thumb", savetest::Layout(0, {1}), 2000);
    std::string bare = put("bare", savetest::Layout(0), 0);
    std::string junk = Data() + "/junk";
    savetest::WriteFile(junk, "not a save file");
    std::string missing = Data() + "/missing";

    // Returns the winner's file name, or "none" when PickBestCandidate finds nothing readable. The
    // reader is passed in as a function, here TryReadSaveFile.
    auto pick = [](std::vector<std::string> list) {
        std::shared_ptr<SaveData> d;
        std::string path;
        if (!SaveStorage::PickBestCandidate(list, SaveStorage::TryReadSaveFile, d, path)) return std::string("none");
        EXPECT_TRUE(d);
        return fs::path(path).filename().string();
    };
    EXPECT_EQ(pick({five, seven}), "seven") << "more pieces win whatever the times";
    EXPECT_EQ(pick({fiveOlder, five}), "five") << "the later file wins at equal score";
    std::string sameTime = put("fiveSame", savetest::Layout(5), 0);
    // Copies the exact time from "five", since two files written one after the other need not get
    // equal times and the tie would then be decided by time.
    fs::last_write_time(sameTime, fs::last_write_time(five));
    EXPECT_EQ(pick({sameTime, five}), "fiveSame") << "at equal score and time the earlier in the list";
    EXPECT_EQ(pick({bare, thumb}), "thumb");
    // Unreadable and missing files are passed over, and a document with score 0 is still a
    // candidate.
    EXPECT_EQ(pick({junk, missing, bare}), "bare");
    EXPECT_EQ(pick({junk, missing}), "none");
    EXPECT_EQ(pick({}), "none");
}

TEST_F(SaveStorageReading, CandidatesInOrderWithoutRepeats) {
    EXPECT_EQ(SaveStorage::CurrentFormCandidates("Map"),
              (std::vector<std::string>{SlotFile("Map"), RootFile("Map")}));
    EXPECT_EQ(SaveStorage::OlderFormCandidates("Map"), std::vector<std::string>{XmlFile("Map")});
    std::string alt = Data() + "/alt/Saves";
    // The list contains the root itself, which must not appear a second time in the candidates.
    // Within an alternative root the Slots folder comes before the root level, as it does at home;
    // the older form is looked for at root level alone.
    SavePaths::SetAlternativeRootsForTesting(std::vector<std::string>{alt, Root()});
    EXPECT_EQ(SaveStorage::CurrentFormCandidates("Map"),
              (std::vector<std::string>{SlotFile("Map"), RootFile("Map"), alt + "/Slots/Map.mhsave", alt + "/Map.mhsave"}));
    EXPECT_EQ(SaveStorage::OlderFormCandidates("Map"), (std::vector<std::string>{XmlFile("Map"), alt + "/Map.xml"}));
    EXPECT_THROW(SaveStorage::CurrentFormCandidates("a|b"), std::invalid_argument);
}

TEST_F(SaveStorageReading, PathsFindTheFileThatMatchesIgnoringCase) {
    // The test needs a file system that tells case apart; on one that does not, the second write
    // would go into this same file.
    savetest::WriteFile(Slots() + "/MAP.MhSave", "x");
    EXPECT_EQ(SavePaths::SlotFilePath("map"), Slots() + "/MAP.MhSave");
    savetest::WriteFile(Slots() + "/map.mhsave", "y");
    EXPECT_EQ(SavePaths::SlotFilePath("map"), Slots() + "/map.mhsave") << "the exact name first";
    // With no match the path is built from the name as given, so it can serve as the place for a
    // new file.
    EXPECT_EQ(SavePaths::SlotFilePath("Other"), Slots() + "/Other.mhsave");
    EXPECT_THROW(SavePaths::SlotFilePath(".."), std::invalid_argument);
    EXPECT_THROW(SavePaths::OlderFormFilePath("a/b"), std::invalid_argument);
}

TEST(SavePathsAlternativeRoots, AndroidCandidatesWithoutTheRootOrRepeats) {
    const std::string data = "/storage/emulated/0/Android/data/org.example/files";
    // The data folder's own Saves is the root here and drops out. The shared storage is not passed
    // in; it is derived from the part of the path before "/Android".
    auto roots = SavePaths::ComputeAlternativeRoots(data + "/Saves", "/storage/emulated/0/Android/data/org.example/ext",
                                                    data);
    EXPECT_EQ(roots, (std::vector<std::string>{"/storage/emulated/0/Android/data/org.example/ext/Saves",
                                               "/storage/emulated/0/Saves"}));
    // Both the external folder and the shared storage lead to the root in another case, so just
    // the data folder's Saves is left.
    auto upper = SavePaths::ComputeAlternativeRoots("/STORAGE/EMULATED/0/SAVES", "/storage/emulated/0", data);
    EXPECT_EQ(upper, std::vector<std::string>{data + "/Saves"}) << "the root, in any case, is never listed";
    EXPECT_TRUE(SavePaths::ComputeAlternativeRoots("/r/Saves", "", "/r").empty());
    EXPECT_TRUE(SavePaths::AlternativeRoots().empty()) << "none on the desktop";
}

class SaveStorageLoad : public SaveFolderTest {};

TEST_F(SaveStorageLoad, AnOlderPlaceIsMovedIntoTheSlotsFolder) {
    fs::create_directories(Root());
    savetest::WriteFile(RootFile("Old"), savetest::Encode(savetest::Layout(4)));
    std::shared_ptr<SaveData> d;
    bool moved = false;
    // The file is "Old.mhsave" and the name asked for is "old", so the search in the root ignores
    // case too.
    ASSERT_TRUE(SaveStorage::TryLoad("old", d, moved));
    EXPECT_TRUE(moved);
    EXPECT_EQ(savetest::PieceCount(d), 4u);
    EXPECT_FALSE(fs::exists(RootFile("Old")));
    // SlotFilePath also ignores case, so this check holds whichever spelling the moved file was
    // given.
    EXPECT_EQ(FilePieces(SavePaths::SlotFilePath("Old")), 4);
    ASSERT_TRUE(SaveStorage::TryLoad("Old", d, moved));
    EXPECT_FALSE(moved) << "the second load reads the slot file";
}

TEST_F(SaveStorageLoad, AStrayFileOverAReadableSlotFileBacksTheSlotFileUp) {
    WriteSlot("Map", 2);
    // The bytes are taken before the load, because afterwards the slot file holds the other
    // layout. Nine pieces score 90 against 20, so the stray file wins and replaces it.
    Bytes slotBytes = savetest::ReadFile(SlotFile("Map"));
    savetest::WriteFile(RootFile("Map"), savetest::Encode(savetest::Layout(9)));
    std::shared_ptr<SaveData> d;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad("Map", d, moved));
    EXPECT_TRUE(moved);
    EXPECT_EQ(savetest::PieceCount(d), 9u);
    auto backups = SaveStorage::GetBackups("Map");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(savetest::ReadFile(backups[0].Path), slotBytes) << "the replaced slot file is kept";
    EXPECT_FALSE(fs::exists(RootFile("Map")));
}

TEST_F(SaveStorageLoad, ADamagedSlotFileIsKeptAsABackupBeforeAnOlderDocumentTakesItsPlace) {
    fs::create_directories(Slots());
    Bytes damaged = savetest::Encode(savetest::Layout(7));
    // One changed byte makes the file unreadable yet leaves its length alone, so the backup has to
    // be compared byte by byte to show that nothing was lost.
    damaged[damaged.size() / 2] ^= 0x5A;
    savetest::WriteFile(SlotFile("Map"), damaged);
    savetest::WriteFile(XmlFile("Map"), savetest::LegacyXml(savetest::LegacyObject("tree", 3, 4)));
    engine::LogCapture log;
    std::shared_ptr<SaveData> d;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad("Map", d, moved));
    EXPECT_TRUE(moved);
    EXPECT_EQ(savetest::PieceCount(d), 1u);
    EXPECT_EQ(FilePieces(SlotFile("Map")), 1);
    auto backups = SaveStorage::GetBackups("Map");
    // The damaged file cannot be read, but it must be copied before the converted document is
    // written over it; otherwise its bytes would be gone for good.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(savetest::ReadFile(backups[0].Path), damaged) << "the damaged file is kept byte for byte";
    EXPECT_EQ(log.Count(engine::LogType::Warning, "kept as the backup"), 1);
}

TEST_F(SaveStorageLoad, AnEmptyCurrentFileLosesToAnOlderDocumentWithPieces) {
    // An empty layout scores 0, which is what opens the way for the older document; one piece here
    // would be enough to keep it out.
    WriteSlot("Map", 0);
    savetest::WriteFile(XmlFile("Map"), savetest::LegacyXml(savetest::LegacyObject("tree", 3, 4, 2) +
                                                             savetest::LegacyObject("rock", 5, 6, 0)));
    std::shared_ptr<SaveData> d;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad("Map", d, moved));
    EXPECT_TRUE(moved);
    ASSERT_EQ(savetest::PieceCount(d), 2u);
    EXPECT_EQ((*d->PlacedObjects)[0]->Name, "tree");
    EXPECT_EQ(d->BackgroundTab, 2);
    // This differs from an alternative root, where the source is removed after the move. The
    // document stays readable here, but the slot file now has pieces and wins the next load.
    EXPECT_TRUE(fs::exists(XmlFile("Map"))) << "the older document in the root stays";
    EXPECT_EQ(FilePieces(SlotFile("Map")), 2);
}

TEST_F(SaveStorageLoad, AHalvedLayoutIsLoggedWithItsSlotsName) {
    savetest::WriteFile(XmlFile("Big Map"), savetest::LegacyXml(savetest::LegacyObject("tree", 70, 50, 0) +
                                                                 savetest::LegacyObject("rock", 2, 2, 0)));
    engine::LogCapture log;
    std::shared_ptr<SaveData> d;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad("Big Map", d, moved));
    // The tree's 70 is halved to 35, and the single warning must carry the slot's name so that a
    // user can tell which layout was changed.
    EXPECT_EQ((*d->PlacedObjects)[0]->X, 35.0f);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "slot 'Big Map'"), 1);
    // SlotScope holds the slot's name during the load; a name left behind would still be current
    // for work that has nothing to do with this slot.
    EXPECT_TRUE(mireholt::SaveDataUpgrader::SlotScope::Current().empty()) << "the scope ends with the load";
}

TEST_F(SaveStorageLoad, ACurrentFileWithPiecesBeatsAnyOlderDocument) {
    WriteSlot("Map", 1);
    std::string many;
    // Five older pieces would score 50 against 10, so the two forms are not simply compared by
    // score: one piece in the current form settles it.
    for (int i = 0; i < 5; ++i) many += savetest::LegacyObject("p", i, i);
    savetest::WriteFile(XmlFile("Map"), savetest::LegacyXml(many));
    std::shared_ptr<SaveData> d;
    // Starts as true so that the check below proves TryLoad sets the flag to false, not just
    // leaves it alone.
    bool moved = true;
    ASSERT_TRUE(SaveStorage::TryLoad("Map", d, moved));
    EXPECT_FALSE(moved);
    EXPECT_EQ(savetest::PieceCount(d), 1u);
}

TEST_F(SaveStorageLoad, AnEmptyCurrentFileStandsWhenNothingBetterExists) {
    WriteSlot("Map", 0);
    // This document is readable but holds no pieces, so it offers nothing over the empty slot file
    // and no move takes place.
    savetest::WriteFile(XmlFile("Map"), savetest::LegacyXml(""));
    std::shared_ptr<SaveData> d;
    bool moved = true;
    ASSERT_TRUE(SaveStorage::TryLoad("Map", d, moved));
    EXPECT_FALSE(moved);
    EXPECT_EQ(savetest::PieceCount(d), 0u);
}

TEST_F(SaveStorageLoad, OlderDocumentsElsewhereAreMovedAndTheirSourceRemoved) {
    std::string alt = Data() + "/alt/Saves";
    SavePaths::SetAlternativeRootsForTesting(std::vector<std::string>{alt});
    savetest::WriteFile(alt + "/Map.xml", savetest::LegacyXml(savetest::LegacyObject("x", 1, 1)));
    savetest::WriteFile(alt + "/Slots/Other.mhsave", savetest::Encode(savetest::Layout(3)));
    // Slots found just in an alternative root, in either form, are listed before anything has been
    // loaded or moved.
    EXPECT_EQ(SaveStorage::GetSlotNames().size(), 2u);
    EXPECT_EQ(LoadedPieces("Map"), 1);
    EXPECT_FALSE(fs::exists(alt + "/Map.xml"));
    EXPECT_EQ(LoadedPieces("Other"), 3);
    EXPECT_FALSE(fs::exists(alt + "/Slots/Other.mhsave"));
    // Both end up in the slots folder in the current form: the XML document was converted on its
    // way, not copied.
    EXPECT_EQ(FilesIn(Slots()), (std::vector<std::string>{"Map.mhsave", "Other.mhsave"}));
}

TEST_F(SaveStorageLoad, NothingReadableOrAnInvalidNameLoadsNothing) {
    fs::create_directories(Slots());
    savetest::WriteFile(SlotFile("Broken"), "damaged");
    savetest::WriteFile(XmlFile("Broken"), "<not closed");
    std::shared_ptr<SaveData> d;
    // Set to true beforehand, so a failed load has to clear it.
    bool moved = true;
    EXPECT_FALSE(SaveStorage::TryLoad("Broken", d, moved));
    EXPECT_FALSE(d);
    EXPECT_FALSE(moved);
    EXPECT_EQ(savetest::ReadFile(SlotFile("Broken")), savetest::ToBytes("damaged")) << "left as it was";
    EXPECT_FALSE(SaveStorage::TryLoad("Missing", d, moved));
    // The folder listing is compared before and after to show that a refused name neither creates
    // nor moves a file, even when it points outside the slots folder.
    auto before = FilesIn(Root());
    EXPECT_FALSE(SaveStorage::TryLoad("../Broken", d, moved));
    EXPECT_FALSE(SaveStorage::TryLoad("", d, moved));
    EXPECT_EQ(FilesIn(Root()), before);
}

// A slot that does not open says why, naming the file; every refused file is logged once.
TEST_F(SaveStorageLoad, ARefusedLoadSaysWhyAndLogsEachFileOnce) {
    using Kind = mireholt::SaveFileError::Kind;
    fs::create_directories(Slots());
    Bytes tampered = savetest::Encode(savetest::Layout(3));
    // Index 20 lies just past the 16 bytes of IV, so the change is in the first ciphertext block.
    tampered[20] ^= 0x40;
    std::string notJson = "not a layout";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        Kind kind;
        bool slotFile;  // else the older-form file
    };
    // The cases follow a file through its stages: an empty one fails at reading, a short one at
    // the length check, a tampered one at the MAC, and sealed plain text opens but is not a
    // document. A missing slot reports the path its slot file would have.
    const Case cases[] = {
        {"Short", [&](const std::string& n) { savetest::WriteFile(SlotFile(n), "damaged"); }, Kind::TooShort, true},
        {"Tampered", [&](const std::string& n) { savetest::WriteFile(SlotFile(n), tampered); }, Kind::IntegrityFailed, true},
        {"Text",
         [&](const std::string& n) { savetest::WriteFile(SlotFile(n), SaveStorage::Encrypt(savetest::ToBytes(notJson))); },
         Kind::NotADocument, true},
        {"Empty", [&](const std::string& n) { savetest::WriteFile(SlotFile(n), ""); }, Kind::Unreadable, true},
        {"Xml", [&](const std::string& n) { savetest::WriteFile(XmlFile(n), "<not closed"); }, Kind::NotADocument, false},
        {"Missing", [](const std::string&) {}, Kind::NoFile, true},
    };
    for (const Case& c : cases) {
        c.make(c.name);
        std::string file = c.slotFile ? SlotFile(c.name) : XmlFile(c.name);
        // Made after the files are written and anew for each case, so the counts cover just the
        // three accesses below.
        engine::LogCapture log;
        std::shared_ptr<SaveData> d;
        bool moved = false;
        mireholt::SaveFileProblem why;
        EXPECT_FALSE(SaveStorage::TryLoad(c.name, d, moved, &why)) << c.name;
        EXPECT_EQ(why.kind, c.kind) << c.name;
        EXPECT_EQ(why.path, file) << c.name;
        // The second load and GetSlotInfo meet the same unchanged file, and the count must still
        // be one. They would otherwise repeat the warning whenever a menu lists the slots.
        EXPECT_FALSE(SaveStorage::TryLoad(c.name, d, moved)) << c.name;
        SaveStorage::GetSlotInfo(c.name, true);
        int expected = c.kind == Kind::NoFile ? 0 : 1;
        // Counting all warnings as well as the exact text shows that no other warning was logged
        // beside the expected one.
        EXPECT_EQ(log.Count(engine::LogType::Warning), expected) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Warning, "slot '" + std::string(c.name) + "': the file " + file +
                                                          " was not opened: " + std::string(why.Reason())),
                  expected)
            << c.name;
    }
    mireholt::SaveFileProblem why;
    std::shared_ptr<SaveData> d;
    bool moved = false;
    // The name is refused before a path is built from it, so the problem has a kind but no path to
    // report.
    EXPECT_FALSE(SaveStorage::TryLoad("../Short", d, moved, &why));
    EXPECT_EQ(why.kind, Kind::InvalidName);
    EXPECT_EQ(why.path, "");
}

// A file changed since it was refused is read again, and logged again when it is still refused.
TEST_F(SaveStorageLoad, AFileRefusedAgainAfterAChangeIsLoggedAgain) {
    fs::create_directories(Slots());
    savetest::WriteFile(SlotFile("Again"), "damaged");
    engine::LogCapture log;
    // -1 stands for a load that failed, as opposed to 0 for a layout without pieces.
    EXPECT_EQ(LoadedPieces("Again"), -1);
    savetest::WriteFile(SlotFile("Again"), "damaged too");
    // The length goes from 7 to 11 bytes and the time is changed as well, so the file differs from
    // the refused one in both respects.
    savetest::SetAge(SlotFile("Again"), 100);
    EXPECT_EQ(LoadedPieces("Again"), -1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "slot 'Again'"), 2);
    WriteSlot("Again", 2);
    EXPECT_EQ(LoadedPieces("Again"), 2);
    // The count stays at 2: the repaired file is read again in spite of the earlier refusals, and
    // a load that succeeds adds no warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "slot 'Again'"), 2);
}

class SaveStorageLegacy : public SaveFolderTest {
protected:
    static bool Parse(const std::string& xml, LegacySaveFile& legacy) {
        return SaveStorage::ParseLegacyXml(savetest::ToBytes(xml), legacy);
    }
};

TEST_F(SaveStorageLegacy, FieldsByNameInAnyOrderUnderAnyRootAndItemName) {
    // Covers fields out of order, unknown fields, an item marked nil, a Position with lower-case
    // names, a nil Position and numbers that do not parse. The item elements differ in name, since
    // their place in the list is what counts.
    const std::string xml = R"(<?xml version="1.0"?>
<SaveFile xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Objects>
    <PlacedObject><Tab>3</Tab><Y>-2.5</Y><X>1.25</X><Layer>7</Layer><Category>2</Category>
      <SpriteId>lamp_on</SpriteId><Name>lamp</Name><Unknown>ignored</Unknown></PlacedObject>
    <Item xsi:nil="true" />
    <Item><Name>moved</Name><X>9</X><Position><z>1</z><x>-4</x><y>5</y></Position></Item>
    <Item><Name>nil position</Name><X>2</X><Position xsi:nil="true" /></Item>
    <Item><Name>bad numbers</Name><X>INF</X><Y>abc</Y><Category>1.5</Category></Item>
  </Objects>
</SaveFile>)";
    LegacySaveFile legacy;
    ASSERT_TRUE(Parse(xml, legacy));
    ASSERT_EQ(legacy.Objects->size(), 5u);
    const auto& lamp = *(*legacy.Objects)[0];
    EXPECT_EQ(lamp.Name, "lamp");
    EXPECT_EQ(lamp.SpriteId, "lamp_on");
    EXPECT_EQ(lamp.Category, 2);
    EXPECT_EQ(lamp.Layer, 7);
    EXPECT_EQ(lamp.X, 1.25f);
    EXPECT_EQ(lamp.Y, -2.5f);
    EXPECT_EQ(lamp.Tab, 3);
    // A nil item keeps its place as a null entry, so code that walks the parsed list has to check
    // for null.
    EXPECT_FALSE((*legacy.Objects)[1]);
    ASSERT_TRUE((*legacy.Objects)[2]->Position);
    EXPECT_EQ((*legacy.Objects)[2]->Position->x, -4.0f);
    EXPECT_FALSE((*legacy.Objects)[3]->Position);
    const auto& bad = *(*legacy.Objects)[4];
    // INF, "abc" and a fraction in a whole-number field each fall back to 0, and the rest of the
    // record is kept.
    EXPECT_EQ(bad.X, 0.0f);
    EXPECT_EQ(bad.Y, 0.0f);
    EXPECT_EQ(bad.Category, 0);

    auto d = mireholt::SaveDataUpgrader::FromLegacy(&legacy);
    // The null entry is dropped, leaving 4 of 5, so later pieces move down by one: index 1 here
    // was index 2 in the parsed list.
    ASSERT_EQ(d->PlacedObjects->size(), 4u);
    EXPECT_EQ((*d->PlacedObjects)[1]->X, -4.0f) << "Position wins";
    EXPECT_EQ((*d->PlacedObjects)[1]->Z, 1.0f);
    // A nil Position does not override anything, so the record's own X of 2 stands.
    EXPECT_EQ((*d->PlacedObjects)[2]->X, 2.0f);
    EXPECT_EQ(d->BackgroundTab, 3);
}

TEST_F(SaveStorageLegacy, RefusesMoreRecordsThanTheLimitBeforeBuildingThem) {
    constexpr size_t kMax = mireholt::save_format::kMaxDocumentRecords;
    std::string items;
    // Empty elements are enough, since each one counts as a record; this keeps the text small at
    // the limit.
    for (size_t i = 0; i < kMax; ++i) items += "<i/>";
    LegacySaveFile legacy;
    ASSERT_TRUE(Parse(savetest::LegacyXml(items), legacy));
    EXPECT_EQ(legacy.Objects->size(), kMax);
    EXPECT_FALSE(Parse(savetest::LegacyXml(items + "<i/>"), legacy));
    // The object still held kMax records from the parse before, so a refusal must clear it and not
    // leave the old list behind.
    EXPECT_TRUE(legacy.Objects->empty());
}

TEST_F(SaveStorageLegacy, RefusesWhatIsNotAnXmlDocument) {
    LegacySaveFile legacy;
    EXPECT_FALSE(SaveStorage::ParseLegacyXml({}, legacy));
    EXPECT_FALSE(Parse("<a><b></a>", legacy));
    EXPECT_FALSE(Parse("plain text", legacy));
    // The entity is declared but not used, and the rest is a well-formed document with an empty
    // list; the DOCTYPE alone gets it refused.
    EXPECT_FALSE(Parse(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY e "boom">]><x><Objects/></x>)", legacy));
    EXPECT_TRUE(Parse("<Anything/>", legacy));
    EXPECT_TRUE(legacy.Objects->empty()) << "a document without a list has no pieces";
}

TEST_F(SaveStorageLegacy, ADoubledOlderLayoutIsHalvedOnLoad) {
    // Coordinates on both sides of zero are halved: -70 becomes -35 and 56 becomes 28. Both
    // records change together, which keeps the layout's proportions.
    std::string xml = savetest::LegacyXml(savetest::LegacyObject("a", -70, -50, 0, true) +
                                          savetest::LegacyObject("b", 60, 56, 0, true));
    savetest::WriteFile(XmlFile("Big"), xml);
    engine::LogCapture log;
    std::shared_ptr<SaveData> d;
    bool moved = false;
    ASSERT_TRUE(SaveStorage::TryLoad("Big", d, moved));
    EXPECT_EQ((*d->PlacedObjects)[0]->X, -35.0f);
    EXPECT_EQ((*d->PlacedObjects)[1]->Y, 28.0f);
    EXPECT_EQ((*d->PlacedObjects)[1]->Z, 0.5f);
}

TEST_F(SaveStorageLegacy, AnyFileReadsEitherForm) {
    // Both files carry the same extension, so the form has to be recognised from the content.
    std::string xml = Data() + "/a.mhsave";
    savetest::WriteFile(xml, savetest::LegacyXml(savetest::LegacyObject("a", 1, 1)));
    std::string sealed = Data() + "/b.mhsave";
    savetest::WriteFile(sealed, savetest::Encode(savetest::Layout(3)));
    EXPECT_EQ(FilePieces(xml), 1);
    EXPECT_EQ(FilePieces(sealed), 3);
    LegacySaveFile legacy;
    // The legacy reader takes XML alone: it returns false for a sealed file and for one that does
    // not exist.
    EXPECT_FALSE(SaveStorage::TryReadLegacyFile(sealed, legacy));
    EXPECT_FALSE(SaveStorage::TryReadLegacyFile(Data() + "/none.xml", legacy));
}

} // namespace
