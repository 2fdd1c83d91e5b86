/*
 * Exercises the resource store on two kinds of content: the folder the build made, and small
 * folders written by the tests themselves. The fixture's SetUp loads the built index before each
 * test, and a later LoadIndex replaces it completely, even when it fails. Loads go by key and
 * requested type, give the same object again while it lives, and give nothing for a wrong key or
 * kind. Many tests count log messages, so a LogCapture has to exist before the call whose messages
 * it counts.
 */
#include <algorithm>
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "AssetsFixture.h"
#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/core/ScriptableObject.h"
#include <stdexcept>

namespace engine {
namespace {

// Tests on the built content; its index is already loaded when a test body starts.
class ResourcesTest : public AssetsFixture {};

TEST_F(ResourcesTest, SpritesLoadByKeyIgnoringCaseAndShareTheirSheet) {
    auto stone = Resources::Load<Sprite>("Sprites/Items/Front_Stone");
    ASSERT_TRUE(stone);
    // A second load under another spelling must give the very sprite of the first, so case matters
    // neither to finding an asset nor to sharing it.
    EXPECT_EQ(Resources::Load<Sprite>("sprites/items/FRONT_STONE"), stone);
    EXPECT_EQ(stone->name(), "Front_Stone");
    EXPECT_EQ(stone->rect().width, 32.0f);
    EXPECT_EQ(stone->rect().height, 32.0f);
    EXPECT_EQ(stone->pixelsPerUnit(), 32.0f);
    EXPECT_EQ(stone->normalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(stone->texture()->filterMode(), FilterMode::Point);
    auto brick = Resources::Load<Sprite>("Sprites/Items/Front_Brick");
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->texture(), stone->texture());
    // The sheet also has a key of its own. Loading it after its sprites must find the texture they
    // already use, not make a second one.
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/Sheets/Items"), stone->texture());
}

// The ground strip's rows are textured, but a board picture's bands are checked against their
// mean colour: it stays exactly the band's.
TEST_F(ResourcesTest, GroundRowsAverageToTheirBandColours) {
    const std::pair<const char*, Color32> rows[] = {{"Sprites/Editor/GroundTop", {0x46, 0x39, 0x34, 255}},
                                                    {"Sprites/Editor/GroundMiddle", {0x79, 0x45, 0x34, 255}},
                                                    {"Sprites/Editor/GroundBottom", {0xBF, 0x42, 0x01, 255}}};
    for (const auto& [key, band] : rows) {
        auto sprite = Resources::Load<Sprite>(key);
        ASSERT_TRUE(sprite) << key;
        long sum[3] = {0, 0, 0};
        bool textured = false;
        // The sprite is a cell within a larger texture, so each pixel is read at an offset from
        // the rect's corner. This first pixel is what the others are compared with to detect
        // texture.
        const Color32 first = sprite->texture()->GetPixel32(static_cast<int>(sprite->rect().x), static_cast<int>(sprite->rect().y));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Color32 c = sprite->texture()->GetPixel32(static_cast<int>(sprite->rect().x) + x,
                                                                static_cast<int>(sprite->rect().y) + y);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                textured = textured || !(c == first);
            }
        // Comparing sums avoids the rounding of a division: 32 x 32 = 1024 pixels with a mean of
        // 0x46 = 70 must add up to exactly 71680. One pixel off by one already fails.
        EXPECT_EQ(sum[0], band.r * 1024L) << key;
        EXPECT_EQ(sum[1], band.g * 1024L) << key;
        EXPECT_EQ(sum[2], band.b * 1024L) << key;
        // A cell filled with nothing but the band's colour would pass the three sums above, so
        // variation is checked separately.
        EXPECT_TRUE(textured) << key << " is not a flat square";
    }
}

// The sprite's rect finds the drawn cell: a block is its fill colour in the middle, a disc is
// clear in its corners.
TEST_F(ResourcesTest, SpriteRectsPointAtTheirOwnCells) {
    // Reads a pixel by its offset from the rect's corner. In a 32 pixel cell, (16, 16) is the
    // middle, and (0, 0) and (31, 31) are opposite corners.
    auto middle = [](const Sprite& s, int dx, int dy) {
        return s.texture()->GetPixel32(static_cast<int>(s.rect().x) + dx, static_cast<int>(s.rect().y) + dy);
    };
    auto stone = Resources::Load<Sprite>("Sprites/Items/Front_Stone");
    auto lamp = Resources::Load<Sprite>("Sprites/Items/Detail_Lamp");
    ASSERT_TRUE(stone && lamp);
    // Fills are textured around their colour.
    auto near = [](Color32 a, Color32 b) {
        // Each colour channel may stray by 24 either way, so a grey of 0x8C = 140 accepts 116 to
        // 164. Alpha has to match exactly.
        return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24 && a.a == b.a;
    };
    EXPECT_TRUE(near(middle(*stone, 16, 16), Color32(0x8C, 0x8C, 0x8C, 255))) << middle(*stone, 16, 16);
    EXPECT_TRUE(near(middle(*lamp, 16, 16), Color32(0xF2, 0xC8, 0x4B, 255))) << middle(*lamp, 16, 16);
    EXPECT_EQ(middle(*lamp, 0, 0).a, 0);
    EXPECT_EQ(middle(*lamp, 31, 31).a, 0);
    // Front_Stone has a pivot of (0.5, 0.5) and 32 pixels per unit. A sprite with other values
    // shows that both come from its own entry.
    auto pivot = Resources::Load<Sprite>("Tests/Sprites/Pivot");
    ASSERT_TRUE(pivot);
    EXPECT_EQ(pivot->normalizedPivot(), Vector2(0.5f, 0.0f));
    EXPECT_EQ(pivot->pixelsPerUnit(), 16.0f);
}

TEST_F(ResourcesTest, KeysThatAreNoIndexKeysFindNothing) {
    const std::string real = "Sprites/Items/Front_Stone";
    // Paths that climb or start at the root, other spellings of a real key, names of files instead
    // of keys, and near misses. The strings with a NUL are built with explicit lengths; otherwise
    // they would end at the NUL, equal the real key and load.
    const std::string cases[] = {
        "",
        "..",
        "../index.json",
        "/" + real,
        "Sprites/../" + real,
        "Sprites/./Items/Front_Stone",
        "Sprites\\Items\\Front_Stone",
        "Sprites//Items/Front_Stone",
        real + "/",
        real + std::string("\0", 1),
        real + std::string("\0.png", 5),
        "sprites/items.png",
        "index.json",
        Resources::contentFolder() + "/sprites/items.png",
        "Sprites/Items/Front_Ston",
        "Sprites/Items",
    };
    for (const std::string& key : cases) {
        EXPECT_FALSE(Resources::Load<Sprite>(key)) << "'" << key << "'";
        EXPECT_FALSE(Resources::Load<Texture2D>(key)) << "'" << key << "'";
        EXPECT_FALSE(Resources::Load<TextAsset>(key)) << "'" << key << "'";
    }
    // The untouched key still loads, so the refusals above do not come from an empty store.
    EXPECT_TRUE(Resources::Load<Sprite>(real));
}

TEST_F(ResourcesTest, AKeyOfAnotherKindGivesNone) {
    // The key exists in each of these cases, but the requested type differs from the entry's kind.
    // A sprite's key does not even give its texture, which has to be loaded under the sheet's own
    // key.
    EXPECT_FALSE(Resources::Load<TextAsset>("Sprites/Items/Front_Stone"));
    EXPECT_FALSE(Resources::Load<Texture2D>("Sprites/Items/Front_Stone"));
    EXPECT_FALSE(Resources::Load<Sprite>("Textures/Sheets/Items"));
    EXPECT_FALSE(Resources::Load<GameObject>("Sprites/Items/Front_Stone"));
}

TEST_F(ResourcesTest, TextAssetsKeepTheirBytesAndReadAsText) {
    auto text = Resources::Load<TextAsset>("tests/text/sample");
    ASSERT_TRUE(text);
    ASSERT_GE(text->bytes().size(), 3u);
    EXPECT_EQ(text->bytes()[0], 0xEF);  // the file starts with a byte-order mark
    // The bytes keep the byte-order mark while the text drops it, so the expected string starts
    // directly with the A.
    EXPECT_EQ(text->text(), "A text asset the tests read: äöü.\n");
}

TEST_F(ResourcesTest, LoadAllTakesAWholeFolderInKeyOrder) {
    std::vector<std::string> names;
    for (const auto& s : Resources::LoadAll<Sprite>("Sprites/Items")) names.push_back(s->name());
    // The shipped content grows; what holds is the order and that the folder's sprites are all there.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* expected : {"Back_Brick", "Back_Stone", "Detail_Gem", "Detail_Lamp", "Front_Brick", "Front_Plank",
                                 "Front_Stone", "Middle_Glass", "Overlay_Mark"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // A folder may be written in any case and with a closing '/', although a closing '/' makes an
    // asset key invalid.
    EXPECT_EQ(Resources::LoadAll<Sprite>("sprites/items/").size(), names.size());
    EXPECT_TRUE(Resources::LoadAll<Sprite>("Sprites/It").empty()) << "a folder ends at a '/'";
    EXPECT_TRUE(Resources::LoadAll<Sprite>("../Sprites").empty());
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Sprites/Items").empty());
    // An empty folder name stands for the whole index, so it must give more sprites than this one
    // folder.
    EXPECT_GT(Resources::LoadAll<Sprite>("").size(), names.size());
    EXPECT_EQ(Resources::LoadAll<Sprite>("Sequences/Water").size(), 0u) << "frames are 'Water 0', not 'Water/0'";
    auto sequenceKeys = Resources::Keys("Sequences");
    EXPECT_GE(sequenceKeys.size(), 14u);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    for (const auto& k : sequenceKeys) EXPECT_EQ(k.rfind("Sequences/", 0), 0u) << k;
}

// Tests on prefabs registered in code, on top of the built content's index.
class PrefabTest : public AssetsFixture {};

TEST_F(PrefabTest, ABuilderRunsOnFirstLoadAndAgainOnlyOnceItsTemplateIsGone) {
    int builds = 0;
    ASSERT_TRUE(Resources::RegisterPrefab("Prefabs/Row", [&] {
        ++builds;
        return GameObject::NewTemplate("Row");
    }));
    Ref<GameObject> row = Resources::Load<GameObject>("prefabs/ROW");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isTemplate());
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Row"), row);
    // Two loads under different spellings have happened by now, so a count of 1 means that both
    // got the template of a single build.
    EXPECT_EQ(builds, 1);
    // The test still holds its reference to the row here. The store must notice that the template
    // was destroyed and run the builder again instead of handing out the dead object.
    Object::DestroyImmediate(row.get());
    EXPECT_TRUE(Resources::Load<GameObject>("Prefabs/Row"));
    EXPECT_EQ(builds, 2);
}

TEST_F(PrefabTest, KeysOfTheIndexAndInvalidKeysAreRefused) {
    LogCapture capture;
    // Three refusals with one error each: a valid key that belongs to a sprite of the index when
    // case is ignored, a key with a ".." segment, and an empty key.
    EXPECT_FALSE(Resources::RegisterPrefab("sprites/items/front_stone", [] { return GameObject::NewTemplate("X"); }));
    EXPECT_FALSE(Resources::RegisterPrefab("../Prefabs/X", [] { return GameObject::NewTemplate("X"); }));
    EXPECT_FALSE(Resources::RegisterPrefab("", [] { return GameObject::NewTemplate("X"); }));
    EXPECT_EQ(capture.Count(LogType::Error), 3);
}

TEST_F(PrefabTest, ATemplateObjectAndAFolderOfPrefabs) {
    GameObject* hidden = GameObject::NewTemplate("Hidden");
    Resources::RegisterPrefab("Prefabs/Menu/Hidden", hidden);
    Resources::RegisterPrefab("Prefabs/Menu/Button", [] { return GameObject::NewTemplate("Button"); });
    Resources::RegisterPrefab("Prefabs/Other", [] { return GameObject::NewTemplate("Other"); });
    // A template registered as an object is handed out as it is, with no builder and no copy.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Menu/Hidden").get(), hidden);
    std::vector<std::string> names;
    for (const auto& go : Resources::LoadAll<GameObject>("Prefabs/Menu")) names.push_back(go->name());
    // The order follows the keys, not the registration: Hidden was registered first but comes
    // second. "Prefabs/Other" lies outside the folder and is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Button", "Hidden"}));
}

TEST_F(PrefabTest, APrefabBuiltInASceneIsReported) {
    LogCapture capture;
    // New makes a live object where a builder should return a template. The load still succeeds,
    // and the mistake is reported by one warning.
    Resources::RegisterPrefab("Prefabs/Live", [] { return GameObject::New("Live"); });
    EXPECT_TRUE(Resources::Load<GameObject>("Prefabs/Live"));
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
}

// Tests that write their own content folder below the data folder and load it in place of the
// built one.
class HandMadeContentTest : public AssetsFixture {};

TEST_F(HandMadeContentTest, AMissingIndexLeavesNoAssetsAndOneWarning) {
    LogCapture capture;
    EXPECT_FALSE(Resources::LoadIndex(dataDir() + "/nothing-here"));
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    // SetUp had loaded an index with this key. A failed LoadIndex must not leave the old assets
    // reachable.
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Items/Front_Stone"));
}

TEST_F(HandMadeContentTest, BadEntriesAreLeftOutWithOneWarningAndTheRestLoads) {
    WriteFile("c/text/a.txt", "alpha");
    // Only the first entry is usable. The eight others are a duplicate when case is ignored, a
    // file outside the folder, an absolute path, an invalid key, an unknown type, a negative
    // width, a key that is not ASCII once its escape is read, and a number where an object
    // belongs.
    WriteFile("c/index.json", R"({"format":1,"assets":[
        {"key":"Text/A","type":"TextAsset","file":"text/a.txt"},
        {"key":"text/a","type":"TextAsset","file":"text/a.txt"},
        {"key":"Text/B","type":"TextAsset","file":"../outside.txt"},
        {"key":"Text/C","type":"TextAsset","file":"/etc/hostname"},
        {"key":"../Text/D","type":"TextAsset","file":"text/a.txt"},
        {"key":"Text/E","type":"Movie","file":"text/a.txt"},
        {"key":"Text/F","type":"Sprite","file":"text/a.txt","rect":[0,0,-1,32],"pivot":[0.5,0.5],"pixelsPerUnit":32},
        {"key":"Text/Gr\u00fcn","type":"TextAsset","file":"text/a.txt"},
        7
    ]})");
    LogCapture capture;
    EXPECT_TRUE(Resources::LoadIndex(dataDir() + "/c"));
    // Eight bad entries share a single warning, and LoadIndex still reports success because the
    // rest of the index is usable.
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    // Of two keys that differ only in case the first one stays, in its own spelling.
    EXPECT_EQ(Resources::Keys(""), std::vector<std::string>{"Text/A"});
    auto a = Resources::Load<TextAsset>("TEXT/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(), "alpha");
}

TEST_F(HandMadeContentTest, MaterialsAreAKeyAndAColourSharedByEveryLoad) {
    WriteFile("c/index.json", R"({"format":1,"assets":[
        {"key":"Materials/Iron","type":"Material","color":[0.5,0.25,1,1]},
        {"key":"Materials/Bad","type":"Material","color":[2,0,0,1]},
        {"key":"Materials/None","type":"Material"}
    ]})");
    LogCapture capture;
    ASSERT_TRUE(Resources::LoadIndex(dataDir() + "/c"));
    // One colour has a channel of 2, beyond the limit of 1, and one entry has no colour at all.
    // Both are left out under a single warning.
    EXPECT_EQ(capture.Count(LogType::Warning), 1);
    auto iron = Resources::Load<Material>("materials/IRON");
    ASSERT_TRUE(iron);
    // The name is the key's last segment as the index spells it, not as the caller typed it.
    EXPECT_EQ(iron->name(), "Iron");
    EXPECT_EQ(iron->color(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(Resources::Load<Material>("Materials/Iron"), iron);
    EXPECT_FALSE(Resources::Load<Sprite>("Materials/Iron"));
    EXPECT_FALSE(Resources::Load<Material>("Materials/Bad"));
    EXPECT_EQ(Resources::LoadAll<Material>("Materials").size(), 1u);
}

TEST_F(HandMadeContentTest, AMissingOrBrokenFileWarnsOnceAndStaysNone) {
    WriteFile("c/sprites/bad.png", "not a picture");
    WriteFile("c/index.json", R"({"format":1,"assets":[
        {"key":"Gone","type":"TextAsset","file":"text/gone.txt"},
        {"key":"Bad","type":"Sprite","file":"sprites/bad.png","rect":[0,0,32,32],"pivot":[0.5,0.5],"pixelsPerUnit":32}
    ]})");
    ASSERT_TRUE(Resources::LoadIndex(dataDir() + "/c"));
    // The capture starts after the index is loaded, so it counts only the warnings of the loads
    // below.
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<TextAsset>("Gone"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Gone"));
    EXPECT_FALSE(Resources::Load<Sprite>("Bad"));
    EXPECT_FALSE(Resources::Load<Sprite>("Bad"));
    // Four loads of two broken assets give two warnings: a failure is remembered, so the second
    // attempt stays silent.
    EXPECT_EQ(capture.Count(LogType::Warning), 2);
}

TEST_F(HandMadeContentTest, TheFirstUseReadsTheContentFolderOfTheApplication) {
    // Reset drops the index that SetUp loaded. The paths must be set before the next load, because
    // that load reads the index by itself from the configured folder.
    Resources::Reset();
    Application::ConfigurePaths(dataDir(), BuiltContent());
    EXPECT_TRUE(Resources::Load<Sprite>("Sprites/Items/Front_Stone"));
    EXPECT_EQ(Resources::contentFolder(), BuiltContent());
}

TEST_F(HandMadeContentTest, AnIndexThatIsNotOfThisFormatLoadsNothing) {
    // In turn: an empty file, an array instead of an object, another format number, no asset list,
    // and text that is not JSON.
    const char* texts[] = {"", "[]", "{\"format\":2,\"assets\":[]}", "{\"format\":1}", "{not json"};
    for (const char* text : texts) {
        WriteFile("c/index.json", text);
        // A new capture for each text starts the count at zero, so every failure has to give its
        // own single warning.
        LogCapture capture;
        EXPECT_FALSE(Resources::LoadIndex(dataDir() + "/c")) << text;
        EXPECT_EQ(capture.Count(LogType::Warning), 1) << text;
        EXPECT_TRUE(Resources::Keys("").empty());
    }
}


// A typed asset of this test: the text's length, read from a JSON object.
class LengthAsset : public ScriptableObject {
public:
    // Matched against the entry's "assetType"; a load as this type gives nothing when the two
    // names differ.
    static constexpr std::string_view AssetTypeName = "LengthAsset";
    size_t length = 0;
    static LengthAsset* ReadAsset(std::string_view text) {
        // Thrown before the instance is created, so refused text leaves no half-made asset behind.
        // The store turns the exception into a null result and a warning.
        if (text.empty() || text.front() != '{') throw std::runtime_error("no object");
        auto* a = ScriptableObject::CreateInstance<LengthAsset>();
        a->length = text.size();
        return a;
    }
};

TEST_F(HandMadeContentTest, TypedAssetsReadAsTheirTypeOnceAndBrokenOnesWarnOnce) {
    WriteFile("c/data/ok.json", "{\"n\": 1}");
    WriteFile("c/data/bad.json", "[1]");
    WriteFile("c/index.json", R"({"format":1,"assets":[
        {"key":"Data/Ok","type":"Data","file":"data/ok.json","assetType":"LengthAsset"},
        {"key":"Data/Bad","type":"Data","file":"data/bad.json","assetType":"LengthAsset"},
        {"key":"Data/Other","type":"Data","file":"data/ok.json","assetType":"OtherAsset"},
        {"key":"Data/Gone","type":"Data","file":"data/gone.json","assetType":"LengthAsset"},
        {"key":"Data/NoType","type":"Data","file":"data/ok.json"},
        {"key":"Data/BadType","type":"Data","file":"data/ok.json","assetType":"9 lives"}
    ]})");
    LogCapture capture;
    ASSERT_TRUE(Resources::LoadIndex(dataDir() + "/c"));
    EXPECT_EQ(capture.Count(LogType::Warning), 1) << "the two entries without a usable type";
    LengthAsset* ok = Resources::LoadAsset<LengthAsset>("data/OK");
    ASSERT_NE(ok, nullptr);
    // The eight characters of {"n": 1}, counting the space.
    EXPECT_EQ(ok->length, 8u);
    EXPECT_EQ(ok->name(), "Ok");
    EXPECT_EQ(Resources::LoadAsset<LengthAsset>("Data/Ok"), ok);
    // The file is readable and this type would accept it, but the entry names OtherAsset, so the
    // result is null.
    EXPECT_EQ(Resources::LoadAsset<LengthAsset>("Data/Other"), nullptr);
    EXPECT_FALSE(Resources::Load<TextAsset>("Data/Ok"));
    // A second capture, so the warning about the index does not mix with those of the loads below.
    LogCapture broken;
    EXPECT_EQ(Resources::LoadAsset<LengthAsset>("Data/Bad"), nullptr);
    EXPECT_EQ(Resources::LoadAsset<LengthAsset>("Data/Bad"), nullptr);
    EXPECT_EQ(Resources::LoadAsset<LengthAsset>("Data/Gone"), nullptr);
    EXPECT_EQ(Resources::LoadAsset<LengthAsset>("Data/Gone"), nullptr);
    // Data/Bad fails because its reader throws, Data/Gone because its file is missing. Each is
    // asked for twice and warns once.
    EXPECT_EQ(broken.Count(LogType::Warning), 2);
    // Destroyed, it is read again.
    Object::DestroyImmediate(ok);
    // The old pointer is dead after the destruction, so the asset is checked through the newly
    // returned one.
    LengthAsset* again = Resources::LoadAsset<LengthAsset>("Data/Ok");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->length, 8u);
    // The index writes the type and reads it back.
    ContentIndex index;
    // The type name is the last member in this list, so the colour before it has to be given too.
    index.entries.push_back({"Data/X", AssetKind::Data, "data/x.json", {}, {0.5f, 0.5f}, 32, {}, Color::white(), "LengthAsset"});
    ContentIndex back;
    std::vector<std::string> problems;
    ASSERT_TRUE(ContentIndex::FromJson(index.ToJson(), back, problems));
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].kind, AssetKind::Data);
    EXPECT_EQ(back.entries[0].assetType, "LengthAsset");
}

} // namespace
} // namespace engine
