// The catalogue table: how lines, cells, flags, headings and keys read, where parts are found,
// and how the holder loads the sealed table once.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "preview/CatalogDatabase.h"
#include "preview/CatalogDatabaseHolder.h"
#include "PreviewFixture.h"

namespace mireholt {
namespace {

using Db = CatalogDatabase;

// The ids come back in table order with duplicates kept, so comparing the result checks order as
// well as membership. The index is not range-checked.
std::vector<std::string> Ids(const Db& db, int list) {
    std::vector<std::string> out;
    for (const auto& item : db.lists[static_cast<size_t>(list)]) out.push_back(item->id);
    return out;
}

TEST(CatalogTableTest, LinesHeadingsAndCellCounts) {
    // Both rows belong to category 0, so list 0 shows every row the parser accepted.
    const std::string a = TableRow(Key(0), "a").Line(), b = TableRow(Key(0), "b").Line();
    std::string header = std::string(CatalogueNames::HeaderPrefix) + "\tid";
    // Cutting at the last tab drops exactly one cell, which turns a full row of 56 cells into one
    // of 55.
    std::string short55 = a.substr(0, a.rfind('\t'));
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> ids;
    };
    // The later heading-like line has 58 cells: the prefix, "id" and the 56 of a. It is therefore
    // long enough to be read, and is dropped only because its first cell names no category.
    const Case cases[] = {
        {"empty", "", {}},
        {"only a heading", header + "\n", {}},
        {"heading then rows", header + "\n" + a + "\n" + b, {"a", "b"}},
        {"a first line without the prefix is a row", a + "\n" + b, {"a", "b"}},
        {"a later heading-like line is a row of an unknown category", a + "\n" + header + "\t" + a, {"a"}},
        {"CR LF", a + "\r\n" + b + "\r\n", {"a", "b"}},
        {"CR", a + "\r" + b, {"a", "b"}},
        {"blank lines", "\n\n" + a + "\n\n\r\n" + b + "\n", {"a", "b"}},
        {"55 cells are skipped", short55 + "\n" + b, {"b"}},
        {"57 cells are read", a + "\textra\n", {"a"}},
        {"byte-order marks before the heading", "\xEF\xBB\xBF\xEF\xBB\xBF" + header + "\n" + a, {"a"}},
        {"two rows of one id", a + "\n" + a, {"a", "a"}},
    };
    for (const Case& c : cases) {
        auto db = Db::Parse(c.text, nullptr);
        ASSERT_TRUE(db) << c.what;
        EXPECT_EQ(Ids(*db, 0), c.ids) << c.what;
        // The count covers all the lists, so a row filed under some other category fails here even
        // when list 0 looks right.
        EXPECT_EQ(Db::CountItems(db.get()), static_cast<int>(c.ids.size())) << c.what;
    }
    EXPECT_EQ(Db::CountItems(nullptr), 0);
}

TEST(CatalogTableTest, AByteOrderMarkInsideTheTextStaysInItsCell) {
    // The mark sits in the second cell, after the key and a tab. Only marks at the very start of
    // the text are stripped, so this one must survive as part of the id.
    auto db = Db::Parse(TableRow(Key(0), "\xEF\xBB\xBFmid").Line(), nullptr);
    ASSERT_EQ(db->lists[0].size(), 1u);
    EXPECT_EQ(db->lists[0][0]->id, "\xEF\xBB\xBFmid");
}

TEST(CatalogTableTest, CategoryKeysAreExact) {
    const std::string key(Key(5));
    std::string upper = key;
    // This shift gives the capital only if the key starts with a lower-case ASCII letter.
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    auto db = Db::Parse(Table({TableRow(key, "kept"), TableRow(key + " ", "padded"), TableRow(upper, "cased"),
                               TableRow("nothing", "unknown"), TableRow(Key(23), "last")}),
                        nullptr);
    EXPECT_EQ(Ids(*db, 5), std::vector<std::string>{"kept"});
    EXPECT_EQ(Ids(*db, 23), std::vector<std::string>{"last"});
    // Five rows went in and two were kept. The padded, cased and unknown keys are dropped rather
    // than trimmed, folded or moved to a default list.
    EXPECT_EQ(Db::CountItems(db.get()), 2);
    Db added;
    // Add applies the same rule as Parse: an item with an unknown key is discarded without an
    // error.
    added.Add("nothing", std::make_shared<CatalogItem>());
    EXPECT_EQ(Db::CountItems(&added), 0);
}

// Flag cells are matched whole, with no trimming, and only "yes" ignores case. Unescape replaces
// one kind of escape after another: in x, backslash, backslash, t, y the second backslash pairs
// with the t, leaving x, backslash, tab, y. A single left-to-right pass would have kept the t.
TEST(CatalogTableTest, FlagsAndEscapes) {
    const std::pair<const char*, bool> flags[] = {{"1", true},  {"yes", true}, {"YES", true}, {"yEs", true},
                                                  {" 1", false}, {"1 ", false}, {"01", false}, {"2", false},
                                                  {"", false},  {"true", false}, {"yes ", false}};
    for (const auto& [cell, expected] : flags) EXPECT_EQ(Db::ParseFlag(cell), expected) << "'" << cell << "'";
    EXPECT_EQ(Db::Unescape(""), "");
    EXPECT_EQ(Db::Unescape("a\\tb\\nc\\\\d"), "a\tb\nc\\d");
    // In order: a "\\" written before "t" still becomes a tab first.
    EXPECT_EQ(Db::Unescape("x\\\\ty"), "x\\\ty");
}

TEST(CatalogTableTest, EveryColumnGoesToItsField) {
    // The first three cells are category, id and icon path. Then come nine parts (3 to 11), the
    // material flag (12), three materials (13 to 15), nine base flags (16 to 24), 23 slots (25 to
    // 47) and eight rule flags (48 to 55).
    TableRow row(Key(7), "id\\tx", "Icons/A");
    for (int k = 0; k < 9; ++k) row.Set(3 + static_cast<size_t>(k), "P" + std::to_string(k));
    row.Set(12, "1").Set(13, "M0").Set(14, "M1").Set(15, "M2");
    row.Set(16 + 2, "1").Set(24, "yes");
    // Cells 25 and 47 are the first and last slot, right beside base flag 24 and rule flag 48, so
    // a range that is off by one shows up in a neighbouring array.
    row.Set(25 + 0, "1").Set(25 + 22, "1").Set(25 + 11, "1");
    row.Set(48 + 0, "1").Set(48 + 7, "YES");
    auto db = Db::Parse(row.Line(), nullptr);
    ASSERT_EQ(db->lists[7].size(), 1u);
    const CatalogItem& item = *db->lists[7][0];
    // Cells are split before they are unescaped; otherwise the tab in this id would have shifted
    // each later column by one.
    EXPECT_EQ(item.id, "id\tx");
    EXPECT_EQ(item.iconPath, "Icons/A");
    for (int k = 0; k < 9; ++k) EXPECT_EQ(item.partPath[static_cast<size_t>(k)], "P" + std::to_string(k));
    EXPECT_TRUE(item.usesOwnMaterial);
    EXPECT_EQ(item.materialPath, (std::array<std::string, 3>{"M0", "M1", "M2"}));
    for (int k = 0; k < 9; ++k) EXPECT_EQ(item.hidesBase[static_cast<size_t>(k)], k == 2 || k == 8) << k;
    for (int k = 0; k < 23; ++k) EXPECT_EQ(item.inSlot[static_cast<size_t>(k)], k == 0 || k == 11 || k == 22) << k;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(item.ruleFlag[static_cast<size_t>(k)], k == 0 || k == 7) << k;
    // Parsing only stores paths. The sprite and the parts stay empty until GetIcon or ResolveParts
    // is called.
    EXPECT_FALSE(item.icon);
    EXPECT_FALSE(item.partsResolved);
}

class CatalogPartsTest : public PreviewFixture {};

TEST_F(CatalogPartsTest, PartsAreFoundUnderTheRootThenFromASceneRootAndMissingOnesStayMissing) {
    engine::GameObject* holder = engine::GameObject::New("Holder");
    engine::GameObject* local = engine::GameObject::New("Local");
    local->transform()->SetParent(holder->transform());
    engine::GameObject* figure = engine::GameObject::New("Figure");
    engine::GameObject* arm = engine::GameObject::New("Arm");
    arm->transform()->SetParent(figure->transform());
    arm->SetActive(false);  // inactive objects are parts too

    TableRow row(Key(0), "item");
    // The four paths cover a child of the root, a path from a scene root, an existing scene root
    // with no such child, and a name found nowhere.
    row.Set(3, "Local").Set(4, "Figure/Arm").Set(5, "Figure/Leg").Set(6, "Nowhere");
    auto db = Db::Parse(row.Line(), holder->transform());
    CatalogItem& item = *db->lists[0][0];
    item.ResolveParts();
    EXPECT_EQ(item.part[0].get(), local);
    EXPECT_EQ(item.part[1].get(), arm);
    EXPECT_FALSE(item.part[2]);
    EXPECT_FALSE(item.part[3]);
    // The flag means the lookup was made, not that it found everything: two of these parts are
    // still null.
    EXPECT_TRUE(item.partsResolved);
    // Looked up once: a part made later is not found.
    engine::GameObject::New("Nowhere");
    item.ResolveParts();
    EXPECT_FALSE(item.part[3]);
    // Local is a child of Holder, not a scene root, so without a root to search under its bare
    // name finds nothing.
    EXPECT_EQ(Db::FindSceneObject(nullptr, "Local"), nullptr);
    EXPECT_EQ(Db::FindSceneObject(holder->transform(), ""), nullptr);
}

TEST_F(CatalogPartsTest, IconsAndMaterialsLoadWhenFirstAskedFor) {
    TableRow row(Key(0), "item", "Preview/Icons/linen_tunic");
    // Cell 15 stays unset, so GetMaterial1 meets a path that does not load and GetMaterial2 an
    // empty one.
    row.Set(13, "Preview/Materials/Iron").Set(14, "Preview/Materials/Missing");
    auto db = Db::Parse(Table({row, TableRow(Key(0), "bare")}), nullptr);
    CatalogItem& item = *db->lists[0][0];
    auto icon = item.GetIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(item.GetIcon(), icon);
    auto iron = item.GetMaterial0();
    ASSERT_TRUE(iron);
    EXPECT_EQ(iron->name(), "Iron");
    EXPECT_EQ(engine::Color32(iron->color()), engine::Color32(0x8A, 0x94, 0x9E, 0xFF));
    EXPECT_FALSE(item.GetMaterial1());
    EXPECT_FALSE(item.GetMaterial2());

    // No icon path: none, and the routine answers in its first step.
    CatalogItem& bare = *db->lists[0][1];
    EXPECT_FALSE(bare.GetIcon());
    auto* host = engine::GameObject::New("Host")->AddComponent<CoroutineHost>();
    int calls = 0;
    // No frame is stepped before the count is checked, so the callback must run inside
    // StartCoroutine, and it must run even when there is no sprite to deliver.
    host->StartCoroutine(bare.LoadIconRoutine([&](const CatalogItem::SpritePtr& s) {
        ++calls;
        EXPECT_FALSE(s);
    }));
    EXPECT_EQ(calls, 1);
}

TEST_F(CatalogPartsTest, TheHolderLoadsTheSealedTableOnceAndAMissingOneWarnsOnce) {
    auto* holder = engine::GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
    holder->tableKey = std::string(CatalogueNames::TableKey);
    holder->EnsureLoaded();
    ASSERT_TRUE(holder->HasItems());
    EXPECT_TRUE(holder->loaded);
    for (int k = 0; k < CatalogueNames::CategoryCount; ++k)
        EXPECT_FALSE(holder->database->lists[static_cast<size_t>(k)].empty()) << "category " << k;
    // A second parse would create another database object, so an equal pointer proves the table
    // was not read again.
    auto first = holder->database;
    holder->EnsureLoaded();
    EXPECT_EQ(holder->database, first);

    auto* missing = engine::GameObject::New("Other")->AddComponent<CatalogDatabaseHolder>();
    missing->tableKey = "Preview/NoSuchTable";
    // The capture starts before both calls, so a warning repeated by the second one would be
    // counted.
    engine::LogCapture capture;
    missing->EnsureLoaded();
    missing->EnsureLoaded();
    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
    // A failed load also sets loaded, which is what stops a retry. Callers must ask HasItems to
    // learn whether there is a catalogue.
    EXPECT_TRUE(missing->loaded);
    EXPECT_FALSE(missing->database);
    EXPECT_FALSE(missing->HasItems());
}

} // namespace
} // namespace mireholt
