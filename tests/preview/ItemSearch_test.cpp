// The item search: the scoring cascade both searches share, the ranking of a fixture catalogue,
// and the rows the panel keeps, rebuilds and hands over.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TMP_InputField.h"
#include "engine/ui/TMP_Text.h"
#include "preview/CatalogDatabaseHolder.h"
#include "preview/ItemSearchPanel.h"
#include "preview/ItemSlotComposer.h"
#include "PreviewFixture.h"

namespace mireholt {
namespace {

TEST(SearchTextTest, NormalFormsAndScores) {
    EXPECT_EQ(SearchText::Normalize("  Iron__Gauntlets - X "), "iron gauntlets x");
    EXPECT_EQ(SearchText::Normalize(""), "");
    EXPECT_EQ(SearchText::Normalize("a-b", {"b"}), "a");
    struct Case {
        const char* q;
        const char* e;
        size_t minEdit;
        int score;
    };
    const Case cases[] = {
        {"abc", "abc", 3, 10000},
        {"abc", "abc def", 3, 8993},     // every word, and the start
        {"abc", "zzz abc", 3, 8493},     // every word, not the start
        {"ab c", "ab cd", 3, 8995},      // both words, and the start
        {"ab", "abxyz", 3, 8995},
        {"bc", "xy bcd", 3, 8494},       // "bc" is in "bcd": every word holds before any prefix test
        {"ab x", "ab yz", 3, 1000 - 200},
        {"xyz", "abc", 3, 1000 - 300},
        {"xyq", "xab", 3, 800},          // three characters, two apart
        {"xy", "ab", 3, SearchText::NoMatch},
        {"xy", "ab", 0, 800},            // the editor's search scores every length
        {"", "ab", 0, SearchText::NoMatch},
        {"ab", "", 0, SearchText::NoMatch},
        {"qqqqqqqqqqqq", "ab", 3, 1000 - 1200},  // below zero is still a match
    };
    for (const Case& c : cases) EXPECT_EQ(SearchText::Score(c.q, c.e, c.minEdit), c.score) << c.q << " / " << c.e;
    // "sash" holds "sh": every word of the query occurs in it.
    EXPECT_EQ(SearchText::Score("sh", "plain sash", 3), 8490);
    EXPECT_EQ(SearchText::EditDistance("kitten", "sitting"), 3);
    EXPECT_EQ(SearchText::EditDistance("", "abc"), 3);
}

class ItemSearchTest : public PreviewFixture {
protected:
    void SetUp() override {
        PreviewFixture::SetUp();
        // Equal scores for "box": box_aa and box_bb (7 characters), box_c (5), box_ddd (7)...
        const std::string table = Table({TableRow(Key(3), "box_bb"), TableRow(Key(1), "box_aa"),
                                         TableRow(Key(1), "Box"), TableRow(Key(2), "box_c"),
                                         TableRow(Key(0), "zzz_box"), TableRow(Key(4), "fox"),
                                         TableRow(Key(5), "bx")});
        holder_ = engine::GameObject::New("Catalogue")->AddComponent<CatalogDatabaseHolder>();
        holder_->database = CatalogDatabase::Parse(table, holder_->transform());
        holder_->loaded = true;
        composer_ = engine::GameObject::New("Composer")->AddComponent<ItemSlotComposer>();

        engine::GameObject* field = engine::GameObject::NewWith<engine::RectTransform>("QueryInput");
        input_ = field->AddComponent<engine::TMP_InputField>();
        engine::GameObject* rows = engine::GameObject::NewWith<engine::RectTransform>("Rows");
        rows->SetActive(false);
        engine::GameObject* shelf = engine::GameObject::New("Shelf");
        engine::GameObject* row = engine::GameObject::NewWith<engine::RectTransform>("Row");
        row->transform()->SetParent(shelf->transform());
        row->AddComponent<engine::Button>();
        engine::GameObject* label = engine::GameObject::NewWith<engine::RectTransform>("Label");
        label->transform()->SetParent(row->transform());
        label->AddComponent<engine::TMP_Text>();
        shelf->SetActive(false);

        panel_ = engine::GameObject::New("Search")->AddComponent<ItemSearchPanel>();
        panel_->holder = holder_;
        panel_->composer = composer_;
        panel_->queryInput = input_;
        panel_->rowContainer = rows->transform();
        panel_->rowPrefab = row;
        Step(1);
    }

    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        for (const auto& r : panel_->rows) out.push_back(r->name());
        return out;
    }
    std::vector<std::string> Ranked(std::string_view q) const {
        std::vector<std::string> out;
        for (const SearchEntry* e : panel_->Rank(q)) out.push_back(e->text);
        return out;
    }

    CatalogDatabaseHolder* holder_ = nullptr;
    ItemSlotComposer* composer_ = nullptr;
    engine::TMP_InputField* input_ = nullptr;
    ItemSearchPanel* panel_ = nullptr;
};

TEST_F(ItemSearchTest, RanksByScoreThenIdLengthThenCategoryAndTableOrder) {
    input_->SetText("box");
    // Box equals the query; box_c, then the two seven-letter ids in category order, then the
    // one that holds "box" later; bx and fox by edit distance.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Box", "box_c", "box_aa", "box_bb", "zzz_box", "bx", "fox"}));
    EXPECT_TRUE(panel_->rowContainer->gameObject()->activeSelf());
    EXPECT_EQ(panel_->rows[1]->GetComponentInChildren<engine::TMP_Text>(true)->text(), "box_c");
    // Two characters: only what holds them; no edit distance.
    EXPECT_EQ(Ranked("bo"), (std::vector<std::string>{"Box", "box_c", "box_aa", "box_bb", "zzz_box"}));
    EXPECT_EQ(Ranked("qq"), std::vector<std::string>{});
    EXPECT_EQ(Ranked("qqq").size(), 7u);
}

TEST_F(ItemSearchTest, RowsStayWhileTheListIsTheSameAndAreRebuiltWhenItChanges) {
    input_->SetText("box");
    const std::vector<engine::Ref<engine::GameObject>> first = panel_->rows;
    input_->SetText("box ");  // the same query once trimmed: nothing happens
    input_->SetText("BOX");   // another query with the same list: the same objects
    EXPECT_EQ(panel_->rows, first);
    input_->SetText("boxa");
    EXPECT_NE(panel_->rows.front(), first.front());
    Step(1);
    for (const auto& row : first) EXPECT_FALSE(row) << "the old rows are gone";
    input_->SetText("");
    EXPECT_TRUE(panel_->rows.empty());
    EXPECT_FALSE(panel_->rowContainer->gameObject()->activeSelf());
}

TEST_F(ItemSearchTest, AClickedRowHandsItsItemOverAndClearsTheSearch) {
    auto fox = holder_->database->lists[4][0];
    fox->part[0] = engine::GameObject::New("FoxPart");
    fox->part[0]->SetActive(false);
    fox->inSlot[1] = true;
    input_->SetText("fox");
    ASSERT_EQ(panel_->rows.front()->name(), "fox");
    panel_->rows.front()->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(composer_->slots[1], fox);
    EXPECT_TRUE(fox->part[0]->activeSelf());
    EXPECT_EQ(input_->text(), "");
    EXPECT_TRUE(panel_->rows.empty());
    EXPECT_EQ(panel_->lastQuery, "");
    EXPECT_FALSE(panel_->rowContainer->gameObject()->activeSelf());
}

TEST_F(ItemSearchTest, WithoutACatalogueNothingIsListed) {
    panel_->database = nullptr;
    panel_->index.clear();
    input_->SetText("box");
    EXPECT_TRUE(panel_->rows.empty());
}

} // namespace
} // namespace mireholt
