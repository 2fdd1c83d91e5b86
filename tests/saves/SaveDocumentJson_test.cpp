/*
 * Checks the JSON writer and reader of save documents against two references. The first is the
 * engine's JSON utility, which handles the same document as plain records that Mirror fills from a
 * SaveData; the second is the general reader, which the canonical shortcut must match on whatever
 * it accepts. Random documents from fixed seeds feed the comparisons, so a failure repeats with
 * the same input. Mirror makes absent and empty parts look alike, so tests for absence look at the
 * pointers themselves. The remaining tests pin down limits: nesting depth, number of records and
 * malformed text.
 */
#include "saves/SaveDocumentJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/core/Debug.h"
#include "engine/io/JsonUtility.h"
#include "saves/SaveFileError.h"
#include "saves/SaveTestSupport.h"

using mireholt::CustomImageEntry;
using mireholt::HotbarEntry;
using mireholt::MakeBytes;
using mireholt::PlacedObjectData;
using mireholt::SaveData;
using mireholt::SaveDocumentJson;
using mireholt::SaveFileJson;

namespace {

// The same document as plain records of the engine's JSON utility: the writer and the reader
// must agree with it exactly.
struct MPlaced {
    // Field names and their order in the macro become the keys of the text, so they must match
    // what the writer emits. Equality compares floats by value: -0.0 equals 0.0, and a NaN would
    // never equal itself.
    std::string Name, SpriteId;
    int32_t Category = 0, Layer = 0;
    float X = 0, Y = 0, Z = 0;
    bool operator==(const MPlaced&) const = default;
    MIREHOLT_JSON_FIELDS(MPlaced, Name, SpriteId, Category, Layer, X, Y, Z)
};
struct MHotbar {
    std::string Name, SpriteId;
    int32_t Category = 0, Layer = 0;
    bool operator==(const MHotbar&) const = default;
    MIREHOLT_JSON_FIELDS(MHotbar, Name, SpriteId, Category, Layer)
};
struct MImage {
    std::string Name;
    int32_t Category = 0;
    std::vector<uint8_t> Png, VariantPng;
    bool operator==(const MImage&) const = default;
    MIREHOLT_JSON_FIELDS(MImage, Name, Category, Png, VariantPng)
};
// The order of the fields matters here as well, since the written texts are compared character by
// character; a new part of the document needs its place in this record, in its macro list and in
// Mirror.
struct MData {
    std::vector<uint8_t> Thumbnail;
    int32_t BackgroundTab = 0;
    std::vector<uint8_t> ReservedData;
    std::vector<MImage> CustomImages;
    std::vector<MPlaced> PlacedObjects;
    std::vector<MHotbar> HotbarEntries;
    bool operator==(const MData&) const = default;
    MIREHOLT_JSON_FIELDS(MData, Thumbnail, BackgroundTab, ReservedData, CustomImages, PlacedObjects, HotbarEntries)
};
struct MRoot {
    int32_t version = 0;
    MData data;
    MIREHOLT_JSON_FIELDS(MRoot, version, data)
};

std::vector<uint8_t> Vec(const mireholt::SharedBytes& b) { return b ? *b : std::vector<uint8_t>{}; }

MData Mirror(const SaveData& d) {
    MData m;
    m.Thumbnail = Vec(d.Thumbnail);
    m.BackgroundTab = d.BackgroundTab;
    m.ReservedData = Vec(d.ReservedData);
    // A null list ends up empty and a null entry becomes a record of defaults, the same result the
    // writer is expected to give.
    if (d.CustomImages)
        for (auto& e : *d.CustomImages) m.CustomImages.push_back(e ? MImage{e->Name, e->Category, Vec(e->Png), Vec(e->VariantPng)} : MImage{});
    if (d.PlacedObjects)
        for (auto& p : *d.PlacedObjects)
            m.PlacedObjects.push_back(p ? MPlaced{p->Name, p->SpriteId, p->Category, p->Layer, p->X, p->Y, p->Z} : MPlaced{});
    if (d.HotbarEntries)
        for (auto& h : *d.HotbarEntries) m.HotbarEntries.push_back(h ? MHotbar{h->Name, h->SpriteId, h->Category, h->Layer} : MHotbar{});
    return m;
}

std::string RandomText(std::mt19937& rng) {
    // Besides quotes, control characters and multi-byte characters the parts hold broken UTF-8: a
    // byte that is never valid and sequences cut short. Joined at random, a cut sequence can stand
    // before other text or at the very end.
    static const std::vector<std::string> parts = {"a", "Stone", "_", " ", "\"", "\\", "\n", "\t", "\x01", "\x1f",
                                                   "\x7f", "é", "中", "😀", "/", "\xff", "\xc3", "\xe2\x82"};
    std::string s;
    int n = static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) s += parts[rng() % parts.size()];
    return s;
}

float RandomFloat(std::mt19937& rng) {
    // Edge values of the format: both zeros, the largest finite and the smallest normal and
    // subnormal numbers, and 16777217, which a float can only hold as 16777216.
    static const float special[] = {0.0f, -0.0f, 0.1f, -39.0f, 40.0f, 1e-7f, 3.4028235e38f, -3.4028235e38f,
                                    1.17549435e-38f, 1e-45f, 123456789.0f, 16777217.0f, 0.3333333f, 1e20f};
    if (rng() % 2) return special[rng() % std::size(special)];
    uint32_t bits = rng();
    float f;
    // Any bit pattern may come up here. Those for NaN and infinity are replaced by 1.5, since the
    // writer turns them into 0 and the document would not read back unchanged.
    std::memcpy(&f, &bits, sizeof f);
    return std::isfinite(f) ? f : 1.5f;
}

SaveData RandomDocument(std::mt19937& rng) {
    SaveData d;
    auto bytes = [&](int most) {
        // most must be above 0; the length stays below it, so bytes(3) gives 0 to 2 bytes.
        std::vector<uint8_t> b(rng() % most);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        return MakeBytes(std::move(b));
    };
    d.Thumbnail = bytes(40);
    d.BackgroundTab = static_cast<int32_t>(rng());
    d.ReservedData = bytes(5);
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) {
        auto e = std::make_shared<CustomImageEntry>();
        e->Name = RandomText(rng);
        e->Category = static_cast<int32_t>(rng() % 5);
        e->Png = bytes(20);
        e->VariantPng = bytes(3);
        d.CustomImages->push_back(e);
    }
    for (int i = static_cast<int>(rng() % 6); i > 0; --i) {
        auto p = std::make_shared<PlacedObjectData>();
        p->Name = RandomText(rng);
        p->SpriteId = RandomText(rng);
        p->Category = static_cast<int32_t>(rng());
        p->Layer = -static_cast<int32_t>(rng() % 1000);
        p->X = RandomFloat(rng);
        p->Y = RandomFloat(rng);
        p->Z = RandomFloat(rng);
        d.PlacedObjects->push_back(p);
    }
    for (int i = static_cast<int>(rng() % 3); i > 0; --i) {
        auto h = std::make_shared<HotbarEntry>();
        h->Name = RandomText(rng);
        h->Category = 4;
        d.HotbarEntries->push_back(h);
    }
    return d;
}

TEST(SaveDocumentJsonWrite, MatchesTheEngineJsonUtilityExactly) {
    std::mt19937 rng(12345);
    for (int i = 0; i < 300; ++i) {
        SaveData d = RandomDocument(rng);
        MRoot mirror{3, Mirror(d)};
        // The names hold broken UTF-8, so both writers must also replace bad bytes in the same
        // way.
        ASSERT_EQ(SaveDocumentJson::Write(d, 3), engine::JsonUtility::ToJson(mirror)) << "document " << i;
    }
}

TEST(SaveDocumentJsonWrite, CompactFieldsInDeclarationOrder) {
    SaveData d;
    d.Thumbnail = MakeBytes({0, 9, 10, 99, 100, 255});
    d.BackgroundTab = 2;
    // Piece puts the text into both Name and SpriteId, so the quote has to be escaped twice. Whole
    // coordinates keep their .0, and 0.1f is written in its shortest form instead of 0.100000001.
    d.PlacedObjects->push_back(savetest::Piece(1.5f, -2.0f, "a\"b", 3, 7, 0.1f));
    EXPECT_EQ(SaveDocumentJson::Write(d, 3),
              R"({"version":3,"data":{"Thumbnail":[0,9,10,99,100,255],"BackgroundTab":2,"ReservedData":[],)"
              R"("CustomImages":[],"PlacedObjects":[{"Name":"a\"b","SpriteId":"a\"b","Category":3,"Layer":7,)"
              R"("X":1.5,"Y":-2.0,"Z":0.1}],"HotbarEntries":[]}})");
}

TEST(SaveDocumentJsonWrite, AbsentPartsAreWrittenEmptyAndNonFinitePositionsAsZero) {
    SaveData d;
    d.CustomImages.reset();
    d.HotbarEntries->push_back(nullptr);
    d.PlacedObjects->push_back(savetest::Piece(std::numeric_limits<float>::quiet_NaN(),
                                               std::numeric_limits<float>::infinity()));
    engine::LogCapture log;
    std::string text = SaveDocumentJson::Write(d, 3);
    EXPECT_NE(text.find(R"("Thumbnail":[],)"), std::string::npos);
    EXPECT_NE(text.find(R"("CustomImages":[],)"), std::string::npos);
    EXPECT_NE(text.find(R"("X":0,"Y":0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("HotbarEntries":[{"Name":"","SpriteId":"","Category":0,"Layer":0}])"), std::string::npos);
    // Two positions were replaced, yet the document gives one warning and not one for each.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST(SaveDocumentJsonRead, WrittenDocumentsReadBackUnchanged) {
    std::mt19937 rng(777);
    for (int i = 0; i < 300; ++i) {
        SaveData d = RandomDocument(rng);
        // Only valid UTF-8 reads back byte for byte; the writer replaces bad bytes.
        for (auto& p : *d.PlacedObjects) p->Name = p->SpriteId = "piece" + std::to_string(i);
        for (auto& e : *d.CustomImages) e->Name = "custom" + std::to_string(i);
        for (auto& h : *d.HotbarEntries) h->Name = "é中😀\n\"";
        SaveFileJson root;
        ASSERT_TRUE(SaveDocumentJson::Read(SaveDocumentJson::Write(d, 3), root)) << i;
        EXPECT_EQ(root.version, 3);
        ASSERT_TRUE(root.data);
        EXPECT_EQ(Mirror(*root.data), Mirror(d)) << i;
    }
}

TEST(SaveDocumentJsonRead, AbsentKeysLeavePartsAbsent) {
    SaveFileJson root;
    ASSERT_TRUE(SaveDocumentJson::Read(R"({"version":3,"data":{"CustomImages":[{"Name":"c1"}]}})", root));
    // A new SaveData comes with its lists, but one that was read must show what the text lacked:
    // absent keys give null, also for Png inside an entry. Code using the result has to expect
    // null until SaveDataUpgrader::Normalize has filled the gaps.
    ASSERT_TRUE(root.data);
    EXPECT_FALSE(root.data->Thumbnail);
    EXPECT_FALSE(root.data->ReservedData);
    EXPECT_FALSE(root.data->PlacedObjects);
    EXPECT_FALSE(root.data->HotbarEntries);
    ASSERT_TRUE(root.data->CustomImages);
    ASSERT_EQ(root.data->CustomImages->size(), 1u);
    EXPECT_EQ((*root.data->CustomImages)[0]->Name, "c1");
    EXPECT_FALSE((*root.data->CustomImages)[0]->Png);
}

// Each text is read by both readers; they must agree on success and on the document.
TEST(SaveDocumentJsonRead, FollowsTheEngineReadingRules) {
    // These are odd but readable: integers written as fractions or beyond their range, values of
    // the wrong type, unknown keys, 1e39 that is too large for a float, and a leading byte order
    // mark. No expected values are given; the engine's result is the standard.
    const char* texts[] = {
        R"({"version":3,"data":{}})",
        R"({"version":3.0,"data":{"BackgroundTab":-2}})",
        R"({"version":3.5,"data":{"BackgroundTab":2147483648}})",
        R"({"version":"3","data":{"BackgroundTab":true}})",
        R"({"version":18446744073709551615,"data":{"BackgroundTab":-2147483648}})",
        R"({"data":{"PlacedObjects":[{"X":1e39,"Y":-1e39,"Z":3.4028235e38,"Category":1.0,"Layer":"7"}]}})",
        R"({"data":{"PlacedObjects":[1,"x",null,[1,2],{"Name":5,"SpriteId":null,"X":"1"}]}})",
        R"({"data":{"Thumbnail":[0,255,256,-1,1.5,2.0,"7",null,[1],{"a":1},true]}})",
        R"({"data":{"Thumbnail":{"0":1},"ReservedData":"abc","CustomImages":{}}})",
        R"({"data":{"CustomImages":[{"Name":"c","Png":[1,2],"VariantPng":[],"Extra":[[[]]]}]}})",
        R"({"unknown":{"deep":[{"x":[1,2,{"y":null}]}]},"version":3,"data":{"HotbarEntries":[{"Layer":-1}]}})",
        R"({"version":3,"data":{"PlacedObjects":[{"X":-0.0,"Y":1E2,"Z":-1e-45}]}})",
        "\xEF\xBB\xBF{\"version\":3,\"data\":{}}",
    };
    for (const char* text : texts) {
        SaveFileJson mine;
        ASSERT_TRUE(SaveDocumentJson::Read(text, mine)) << text;
        MRoot theirs = engine::JsonUtility::FromJson<MRoot>(text);
        EXPECT_EQ(mine.version, theirs.version) << text;
        ASSERT_TRUE(mine.data) << text;
        EXPECT_EQ(Mirror(*mine.data), theirs.data) << text;
    }
}

TEST(SaveDocumentJsonRead, RefusesWhatIsNotAJsonObject) {
    // The object counts as a level: with 63 arrays inside it there are 64 levels, which is
    // accepted, with 64 arrays 65, which is not. deep has only 64 levels and is refused because
    // its root is an array.
    std::string deep = std::string(64, '[') + std::string(64, ']');
    std::string tooDeep = R"({"a":)" + std::string(64, '[') + std::string(64, ']') + "}";
    std::string deepEnough = R"({"a":)" + std::string(63, '[') + std::string(63, ']') + "}";
    const std::string refused[] = {
        "", "null", "3", "[]", "\"text\"", "{", "{\"version\":3,}", "{\"version\":3} x", "{\"a\":1e400}",
        "{\"a\":NaN}", "{\"a\":\"\xff\"}", "{\"a\":\"\xc0\xaf\"}", "{\"a\":\"\xed\xa0\x80\"}", std::string("{\"a\":\"\0\"}", 8),
        "{'a':1}", "{\"a\":1,/*c*/\"b\":2}", deep, tooDeep,
    };
    for (const std::string& text : refused) {
        SaveFileJson root;
        EXPECT_FALSE(SaveDocumentJson::Read(text, root)) << text;
        EXPECT_FALSE(root.data);
        bool engineRefuses = false;
        try {
            engine::JsonUtility::FromJson<MRoot>(text);
        } catch (const engine::JsonException&) {
            engineRefuses = true;
        }
        EXPECT_TRUE(engineRefuses) << text;
    }
    SaveFileJson root;
    EXPECT_TRUE(SaveDocumentJson::Read(deepEnough, root));
}

// More records than any board holds are refused on reaching the one too many, in the canonical
// form, in any other spelling and across the lists together; writing such a document is refused
// as well, so no slot is ever written that could not be read.
TEST(SaveDocumentJsonRead, RefusesMoreRecordsThanTheLimit) {
    constexpr size_t kMax = mireholt::save_format::kMaxDocumentRecords;
    SaveData d = savetest::Layout(0);
    // The added entries share one object, which keeps a list of this length cheap; the count goes
    // by entries, not by distinct objects.
    d.PlacedObjects->resize(kMax, std::make_shared<PlacedObjectData>());
    std::string atLimit = SaveDocumentJson::Write(d, 3);
    SaveFileJson root;
    ASSERT_TRUE(SaveDocumentJson::Read(atLimit, root));
    EXPECT_EQ(root.data->PlacedObjects->size(), kMax);
    EXPECT_NO_THROW(savetest::Encode(d));

    // One piece fewer and two hotbar entries make kMax + 1 records in all, though neither list
    // alone passes the limit.
    d.PlacedObjects->pop_back();
    d.HotbarEntries->push_back(std::make_shared<HotbarEntry>());
    d.HotbarEntries->push_back(std::make_shared<HotbarEntry>());
    std::string over = SaveDocumentJson::Write(d, 3);
    std::string emptyPieces = R"({"version":3,"data":{"PlacedObjects":[)";
    for (size_t i = 0; i <= kMax; ++i) emptyPieces += i ? ",{}" : "{}";
    emptyPieces += "]}}";
    // Numbers in place of objects count towards the limit as well, although they hold no record.
    std::string scalars = R"({"version":3,"data":{"PlacedObjects":[)";
    for (size_t i = 0; i <= kMax; ++i) scalars += i ? ",0" : "0";
    scalars += "]}}";
    for (const std::string* text : {&over, &emptyPieces, &scalars}) {
        EXPECT_FALSE(SaveDocumentJson::Read(*text, root)) << text->substr(0, 60);
        // root still held the document of the successful read above, so a refused read has to
        // clear it as well.
        EXPECT_FALSE(root.data);
    }
    EXPECT_THROW(savetest::Encode(d), mireholt::SaveFileError);
}

TEST(SaveDocumentJsonRead, DataThatIsNotAnObjectIsAbsent) {
    for (const char* text : {R"({"version":3})", R"({"version":3,"data":null})", R"({"version":3,"data":[]})",
                             R"({"version":3,"data":7})"}) {
        SaveFileJson root;
        ASSERT_TRUE(SaveDocumentJson::Read(text, root)) << text;
        // Success and presence are two answers: well-formed text gives true and its version even
        // when there is no data, so callers have to test data themselves.
        EXPECT_EQ(root.version, 3);
        EXPECT_FALSE(root.data) << text;
    }
}

} // namespace

namespace {

bool SameReading(const SaveFileJson& a, const SaveFileJson& b) {
    // The negations reduce the pointers to present or absent, so the test is for one having data
    // and the other not. Past this line both have it or both lack it.
    if (a.version != b.version || !a.data != !b.data) return false;
    return !a.data || Mirror(*a.data) == Mirror(*b.data);
}

// The canonical reader is a shortcut: whatever it takes, the general reader reads the same.
TEST(SaveDocumentJsonRead, TheCanonicalShortcutAgreesWithTheGeneralReader) {
    std::mt19937 rng(99);
    int taken = 0, mutatedTaken = 0;
    for (int i = 0; i < 400; ++i) {
        SaveData d = RandomDocument(rng);
        std::string text = SaveDocumentJson::Write(d, static_cast<int32_t>(rng() % 5));
        SaveFileJson fast, general;
        ASSERT_TRUE(SaveDocumentJson::ReadCanonical(text, fast)) << text;
        ASSERT_TRUE(SaveDocumentJson::ReadGeneral(text, general));
        ASSERT_TRUE(SameReading(fast, general)) << text;
        ++taken;
        // Damaged copies: a changed, dropped or doubled byte.
        for (int m = 0; m < 20; ++m) {
            std::string bad = text;
            size_t at = rng() % bad.size();
            switch (rng() % 3) {
            // 27 is the number of bytes in the string without its closing zero and has to change
            // with it; the last two bytes form one character and are put in singly, which can
            // break the UTF-8.
            case 0: bad[at] = "0123456789-.eE,\"\\u[]{}:x \xc3\xa9"[rng() % 27]; break;
            case 1: bad.erase(at, 1); break;
            default: bad.insert(at, 1, bad[at]); break;
            }
            SaveFileJson f, g;
            // Refusing a damaged copy is always allowed. One that is taken, say with one digit
            // changed to another, must read the same in the general reader, so the shortcut may
            // not be laxer.
            if (!SaveDocumentJson::ReadCanonical(bad, f)) continue;
            ++mutatedTaken;
            ASSERT_TRUE(SaveDocumentJson::ReadGeneral(bad, g)) << bad;
            ASSERT_TRUE(SameReading(f, g)) << bad;
        }
    }
    EXPECT_EQ(taken, 400);
    EXPECT_GT(mutatedTaken, 100) << "the damaged copies reach the shortcut's number and string paths";
}

TEST(SaveDocumentJsonRead, TheCanonicalShortcutLeavesOtherFormsToTheGeneralReader) {
    // Each text departs from the writer's form: missing keys, a leading space, a leading zero, a
    // byte above 255, a number beyond a double, a byte order mark.
    const char* others[] = {
        R"({"version":3,"data":{}})",
        R"( {"version":3,"data":{"Thumbnail":[],"BackgroundTab":0,"ReservedData":[],"CustomImages":[],"PlacedObjects":[],"HotbarEntries":[]}})",
        R"({"version":3,"data":{"Thumbnail":[01],"BackgroundTab":0,"ReservedData":[],"CustomImages":[],"PlacedObjects":[],"HotbarEntries":[]}})",
        R"({"version":3,"data":{"Thumbnail":[256],"BackgroundTab":0,"ReservedData":[],"CustomImages":[],"PlacedObjects":[],"HotbarEntries":[]}})",
        R"({"version":3,"data":{"Thumbnail":[],"BackgroundTab":0,"ReservedData":[],"CustomImages":[],"PlacedObjects":[{"Name":"\ud83d\ude00","SpriteId":"","Category":0,"Layer":0,"X":1e400,"Y":0,"Z":0}],"HotbarEntries":[]}})",
        "\xEF\xBB\xBF{\"version\":3,\"data\":{\"Thumbnail\":[],\"BackgroundTab\":0,\"ReservedData\":[],\"CustomImages\":[],\"PlacedObjects\":[],\"HotbarEntries\":[]}}",
    };
    for (const char* text : others) {
        SaveFileJson fast, read;
        EXPECT_FALSE(SaveDocumentJson::ReadCanonical(text, fast)) << text;
        // Only the success of the two readers is compared, because some of these texts, such as
        // the one with 1e400, are refused and give no document.
        EXPECT_EQ(SaveDocumentJson::Read(text, read), SaveDocumentJson::ReadGeneral(text, fast)) << text;
    }
}

} // namespace
