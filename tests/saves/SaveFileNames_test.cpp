/*
 * Pins down which slot names are accepted and how free text is turned into one. Sanitize repairs
 * text by dropping characters, cutting and trimming, while IsValid and Validate judge a name as it
 * stands and change nothing; both sides share the limits in save_format and the device-name rule
 * of IsReservedDeviceName. The later tests cover the UnicodeText and Utf8 helpers for folding,
 * trimming and counting, and the fixed names and extensions used on disk.
 */
#include "saves/SaveFileNames.h"

#include <gtest/gtest.h>

#include <ctime>

#include "saves/SaveFormat.h"
#include "saves/SaveStorage.h"
#include "engine/text/UnicodeText.h"
#include "engine/text/Utf8.h"

using mireholt::SaveFileNames;
using engine::UnicodeText;
namespace fmt = mireholt::save_format;

namespace {

TEST(SaveFileNamesSanitize, Table) {
    struct Case {
        std::string text, expected;
    };
    // Sanitize is stricter than IsValid: it drops the underscore of "Map_Copy" and the dots of
    // "a.b.c", though names with such characters are valid. Plain spaces inside the text stay, a
    // no-break space goes, and a device name gets " Slot" appended. Text with nothing usable gives
    // an empty result, which is not itself a valid name, so callers must handle it.
    const Case cases[] = {
        {"  My-Map #2!  ", "MyMap 2"},
        {"****", ""},
        {"", ""},
        {" \t\n ", ""},
        {"CON", "CON Slot"},
        {"nul", "nul Slot"},
        {"com5", "com5 Slot"},
        {"COM0", "COM0"},
        {"Map_Copy", "MapCopy"},
        {"a.b.c", "abc"},
        {"Straße Nummer 5", "Straße Nummer 5"},
        {"地図 ①", "地図"},
        {"ǅungla", "ǅungla"},
        {"x\x01y\x7fz", "xyz"},
        {"\xff\xfe" "bad", "bad"},
        {"  inner   spaces  ", "inner   spaces"},
        {"- leading", "leading"},
        {"Map\u00A0Two", "MapTwo"},
        // By general category: letters and decimal digits stay; letter numbers (Nl), other
        // numbers (No) and combining marks (Mn) go.
        {"Map \u216B", "Map"},
        {"\u3007\u3007 Town", "Town"},
        {"x\u00B2 \u00BD", "x"},
        {"Cafe\u0301", "Cafe"},
        {"Level \u0663", "Level \u0663"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveFileNames::Sanitize(c.text), c.expected) << c.text;
}

TEST(SaveFileNamesSanitize, CutsToTheLengthLimit) {
    std::string longAscii(300, 'a');
    EXPECT_EQ(SaveFileNames::Sanitize(longAscii), std::string(fmt::kMaxNameCharacters, 'a'));
    // 150 characters make 450 bytes, over both limits. A cut made purely by bytes could fall
    // inside a three-byte character, which the remainder check would catch.
    std::string longWide;
    for (int i = 0; i < 150; ++i) longWide += "地";  // three bytes each
    std::string cut = SaveFileNames::Sanitize(longWide);
    EXPECT_LE(cut.size(), fmt::kMaxNameBytes);
    EXPECT_EQ(cut.size() % 3, 0u) << "never inside a character";
    EXPECT_TRUE(SaveFileNames::IsValid(cut));
    // These are 101 characters. The cut to 100 leaves the space at the end, and a name ending in a
    // space is invalid, so trimming has to follow the cut.
    std::string spaceAtCut = std::string(99, 'b') + " c";
    EXPECT_EQ(SaveFileNames::Sanitize(spaceAtCut), std::string(99, 'b')) << "trimmed after the cut";
}

TEST(SaveFileNamesValidity, Table) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Dots are judged by the whole name: "." and ".." are refused, "..." is accepted. The length
    // rows sit on either side of the limit, 100 characters and 101.
    const Case cases[] = {
        {"Map", true},
        {"My.Map.v2", true},
        {"Map_Copy", true},
        {"地図", true},
        {"(1) ok, fine & good", true},
        {"Map ", false},
        {" Map", false},
        {"Map\t", false},
        {"", false},
        {"   ", false},
        {".", false},
        {"..", false},
        {"...", true},
        {"a|b", false},
        {"a:b", false},
        {"a/b", false},
        {"a\\b", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a\x01" "b", false},
        {"a\x7f" "b", false},
        {"a\u0085b", false},
        {"CON", false},
        {"lpt3.txt", false},
        {"\xff", false},
        {std::string(100, 'a'), true},
        {std::string(101, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFileNames::IsValid(c.name), c.valid) << c.name;
        // Validate hands back the name unchanged or throws; it does not repair it as Sanitize
        // does.
        if (c.valid) EXPECT_EQ(SaveFileNames::Validate(c.name), c.name);
        else EXPECT_THROW(SaveFileNames::Validate(c.name), std::invalid_argument) << c.name;
    }
    // 64 is well under the limit of 100 characters, so it is the byte limit that refuses this
    // name.
    std::string wide;
    for (int i = 0; i < 64; ++i) wide += "地";  // 64 characters, 192 bytes
    EXPECT_FALSE(SaveFileNames::IsValid(wide));
}

TEST(SaveFileNamesReserved, Table) {
    struct Case {
        const char* name;
        bool reserved;
    };
    // The part before the first dot decides, ignoring case and trailing spaces: "lpt5.tar.gz" is
    // judged as "lpt5". COM and LPT need exactly one digit from 1 to 9, so "COM0", "COM10" and
    // "COM" are free, and ".CON" has nothing before its dot.
    const Case cases[] = {
        {"CON", true},      {"prn", true},      {"Aux", true},        {"NUL", true},     {"COM1", true},
        {"COM9", true},     {"COM5", true},     {"com5", true},       {"COM5...", true}, {"COM5  ", true},
        {"COM5. . ", true}, {"COM5.save", true}, {"lpt5.tar.gz", true}, {"COM0", false},  {"LPT0", false},
        {"COM10", false},   {"COM", false},     {"CONSOLE", false},   {"CON5", false},   {"", false},
        {"   ", false},     {"xCON", false},    {".CON", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveFileNames::IsReservedDeviceName(c.name), c.reserved) << c.name;
}

TEST(SaveFileNamesLimits, EveryBackupNameFitsAFileSystem) {
    std::string longest(fmt::kMaxNameBytes / 2, 'x');
    // Each "é" takes two bytes, so the loop below stops at whichever limit comes first, characters
    // or bytes.
    std::string wide;
    while (engine::Utf8::Length(wide) < fmt::kMaxNameCharacters && wide.size() + 2 <= fmt::kMaxNameBytes) wide += "é";
    for (const std::string& name : {std::string(fmt::kMaxNameCharacters, 'a'), wide, longest}) {
        ASSERT_TRUE(SaveFileNames::IsValid(name)) << name;
        // The backup name adds 23 bytes: an underscore, a 15-character time and ".mhsave". A slot
        // name may therefore take at most 232 bytes if the whole is to stay within 255.
        std::string backup = mireholt::SaveStorage::BackupFileName(name, 2'000'000'000);
        EXPECT_LE(backup.size(), 255u) << name;
    }
}

TEST(UnicodeText, CaseFoldAndTrim) {
    EXPECT_TRUE(UnicodeText::EqualsIgnoreCase("Map", "mAP"));
    EXPECT_TRUE(UnicodeText::EqualsIgnoreCase("Straße", "STRAßE"));
    EXPECT_TRUE(UnicodeText::EqualsIgnoreCase("éte", "ÉTE"));
    EXPECT_TRUE(UnicodeText::EqualsIgnoreCase("карта", "КАРТА"));
    EXPECT_FALSE(UnicodeText::EqualsIgnoreCase("Map", "Maps"));
    // Malformed bytes must not be folded into one common replacement, or these two different
    // strings would compare equal.
    EXPECT_FALSE(UnicodeText::EqualsIgnoreCase("a\xff", "A\xfe"));
    EXPECT_TRUE(UnicodeText::StartsWithIgnoreCase("MAP_2024", "map_"));
    EXPECT_TRUE(UnicodeText::EndsWithIgnoreCase("x.MHSave", ".mhsave"));
    // By plain byte values "B" (0x42) sorts before "a" (0x61); the order holds because case is
    // folded first.
    EXPECT_LT(UnicodeText::CompareIgnoreCase("alpha", "BETA"), 0);
    EXPECT_EQ(UnicodeText::Trim("\u3000 \t a b \u2029\n"), "a b");
    EXPECT_EQ(UnicodeText::Trim("é"), "é");
    // The string is 1 + 2 + 3 + 4 = 10 bytes long, and the emoji counts once, so Length counts
    // code points.
    EXPECT_EQ(engine::Utf8::Length("aé地😀"), 4u);
}

} // namespace

namespace {

// Users' files are named so; a change would hide every existing slot and backup.
TEST(SaveFormat, NamesOnDiskAreFixed) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean 2 January 2024.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    tm.tm_hour = 3;
    tm.tm_min = 4;
    tm.tm_sec = 5;
    // -1 lets mktime work out daylight saving. mktime reads the fields as local time, so the
    // expected text comes out in any time zone as long as BackupFileName formats local time too.
    tm.tm_isdst = -1;
    EXPECT_EQ(mireholt::SaveStorage::BackupFileName("Map", std::mktime(&tm)), "Map_20240102-030405.mhsave");
    EXPECT_EQ(fmt::kSaveFileExtension, ".mhsave");
    EXPECT_EQ(fmt::kOlderFormExtension, ".xml");
    EXPECT_EQ(fmt::kSaveFolderName, "Saves");
    EXPECT_EQ(fmt::kSlotsFolderName, "Slots");
    EXPECT_EQ(fmt::kBackupFolderName, "Backups");
    EXPECT_EQ(fmt::kDocumentVersion, 3);
}

} // namespace
