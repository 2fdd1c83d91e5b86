/*
 * Checks the rules for asset keys and for the index that maps keys to files, using plain tables
 * and no fixture. The key tests cover validity, case folding and comparison without case. The
 * index tests fill entries in memory or write JSON by hand, pass it through FromJson and look at
 * both outputs: the entries kept and the problems collected. Keys and file names follow separate
 * rules, so a space may stand inside a key but not in a file name.
 */
#include "engine/assets/AssetKey.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentIndex.h"

namespace engine {
namespace {

TEST(AssetKeyTest, ValidKeysAreRelativePrintableAsciiWithoutDotSegments) {
    struct Case {
        std::string key;
        bool valid;
    };
    // Dots are refused only as a whole segment, so "..Items" passes and ".." does not. A space may
    // stand inside a segment ("Water 0") but not at its edge. The explicit length 11 keeps the NUL
    // and the B after it, which a plain literal would lose. 256 characters still pass, 257 do not.
    const Case cases[] = {
        {"Sprites/Items/Front_Stone", true},
        {"Sequences/Water 0", true},
        {"A", true},
        {"Sprites/Items/Front.Stone", true},
        {"Sprites/..Items/x", true},
        {"", false},
        {"/Sprites/A", false},
        {"Sprites/A/", false},
        {"Sprites//A", false},
        {"Sprites/../A", false},
        {"Sprites/./A", false},
        {"..", false},
        {"Sprites\\A", false},
        {std::string("Sprites/A\0B", 11), false},
        {"Sprites/Gr\xC3\xBCn", false},
        {"Sprites/A\tB", false},
        {"Sprites/A|B", false},
        {" Sprites/A", false},
        {"Sprites /A", false},
        {"Sprites/A ", false},
        {std::string(256, 'a'), true},
        {std::string(257, 'a'), false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(AssetKey::IsValid(c.key, &why), c.valid) << "'" << c.key << "'";
        // The reason must stay empty for a valid key, so a caller can tell from it alone whether
        // the key was refused.
        EXPECT_EQ(why.empty(), c.valid) << "'" << c.key << "' explains itself when refused";
    }
}

TEST(AssetKeyTest, FoldingTouchesAsciiLettersOnly) {
    EXPECT_EQ(AssetKey::Fold("Sprites/Items/Front_Stone 12"), "sprites/items/front_stone 12");
    // These two bytes are one UTF-8 letter, a capital U with umlaut. Changing either byte would
    // turn it into another character, so both must pass through unfolded.
    EXPECT_EQ(AssetKey::Fold("\xC3\x9C"), "\xC3\x9C");
    EXPECT_TRUE(AssetKey::EqualsIgnoreCase("Tables/Catalog", "TABLES/catalog"));
    EXPECT_FALSE(AssetKey::EqualsIgnoreCase("Tables/Catalog", "Tables/Catalo"));
    EXPECT_FALSE(AssetKey::EqualsIgnoreCase("[", "{"));  // 0x5B and 0x7B differ by the case bit only
}

TEST(ContentIndexTest, SafeFileNamesStayInsideTheContentFolder) {
    struct Case {
        const char* file;
        bool safe;
    };
    const Case cases[] = {
        {"sprites/items.png", true}, {"tables/a-b_c.bytes", true}, {"a", true},
        {"", false},                 {"/etc/passwd", false},       {"../x", false},
        {"sprites/../../x", false},  {"sprites/./x", false},       {"sprites//x", false},
        {"sprites/", false},         {"sprites\\x", false},        {"sp rites/x", false},
        {"C:x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ContentIndex::IsSafeFileName(c.file), c.safe) << c.file;
}

TEST(ContentIndexTest, WhatIsWrittenReadsBack) {
    ContentIndex index;
    index.entries.push_back(
        {"Sprites/A", AssetKind::Sprite, "sprites/s.png", Rect(32, 0, 32, 32), {0.25f, 0.0f}, 16, {4, 5, 6, 7}});
    index.entries.push_back({"Textures/S", AssetKind::Texture2D, "sprites/s.png", {}, {0.5f, 0.5f}, 32, {}});
    index.entries.push_back({"Tables/T", AssetKind::TextAsset, "tables/t.bytes", {}, {0.5f, 0.5f}, 32, {}});
    ContentEntry material;
    material.key = "Materials/M";
    material.kind = AssetKind::Material;
    // Quarters and halves are exact in binary, so the values can be compared for equality after
    // their trip through JSON text.
    material.color = Color(0.25f, 0.5f, 1.0f, 0.75f);
    index.entries.push_back(material);
    ContentIndex back;
    std::vector<std::string> problems;
    ASSERT_TRUE(ContentIndex::FromJson(index.ToJson(), back, problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(back.entries.size(), 4u);
    EXPECT_EQ(back.entries[3].kind, AssetKind::Material);
    EXPECT_EQ(back.entries[3].color, material.color);
    // A material has no file behind it, and reading one back without a file name must not count as
    // a problem.
    EXPECT_EQ(back.entries[3].file, "");
    EXPECT_EQ(back.entries[0].key, "Sprites/A");
    EXPECT_EQ(back.entries[0].rect, Rect(32, 0, 32, 32));
    EXPECT_EQ(back.entries[0].pivot, Vector2(0.25f, 0.0f));
    EXPECT_EQ(back.entries[0].pixelsPerUnit, 16.0f);
    EXPECT_EQ(back.entries[0].border, Vector4(4, 5, 6, 7));
    EXPECT_EQ(back.entries[1].kind, AssetKind::Texture2D);
    EXPECT_EQ(back.entries[2].file, "tables/t.bytes");
}

TEST(ContentIndexTest, ABorderThatDoesNotFitItsSpriteIsAProblem) {
    // In turn: a negative side, sides of 20 + 20 = 40 on a sprite only 32 wide, three numbers
    // instead of four, and a string among the numbers.
    for (const char* border : {"[-1, 0, 0, 0]", "[20, 0, 20, 0]", "[0, 0, 0]", "[0, \"a\", 0, 0]"}) {
        const std::string json = std::string(R"({"format": )") + std::to_string(ContentIndex::FormatVersion) +
                                 R"(, "assets": [{"key": "S", "type": "Sprite", "file": "s.png", "rect": [0, 0, 32, 32],)" +
                                 R"( "pivot": [0.5, 0.5], "pixelsPerUnit": 32, "border": )" + border + "}]}";
        ContentIndex back;
        std::vector<std::string> problems;
        // The result is not checked here. A refused entry shows in the two outputs: no entry kept,
        // one problem added.
        ContentIndex::FromJson(json, back, problems);
        EXPECT_TRUE(back.entries.empty()) << border;
        EXPECT_EQ(problems.size(), 1u) << border;
    }
}

} // namespace
} // namespace engine
