// The editor's search: scoring, ranking, rows and choosing, over lists of our own and the catalogue.
#include "editor_ui/SearchPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaletteFixture.h"
#include "editor_ui/NamedItemButton.h"
#include "engine/core/ScriptableObject.h"

namespace mireholt {
namespace {

// An equal name scores 10000, a name that starts with the query 9000 less its length, and one that
// holds the query's words in any order 8500 less its length. Otherwise the score is 1000 less 100
// for each edit: "lamq" is two edits from "lamps", so 800. Brackets are dropped, underscore and
// hyphen count alike, and a query or name with nothing left never matches.
TEST(SearchScore, FollowsTheRankingRulesOverNormalisedNames) {
    struct Case {
        const char* query;
        const char* name;
        int score;
    } cases[] = {
        {"lamp", "Lamp", 10000},
        {"lamp", "Lamp Post", 9000 - 9},
        {"lamp", "Street Lamp", 8500 - 11},
        {"lamq", "lamp", 900},
        {"lamq", "lamps", 800},
        {"st wa", "Stone Wall", 8500 - 10},
        {"stone w", "Stone Wall", 9000 - 10},
        {"post lamp", "Lamp Post", 8500 - 9},
        {"x", "ab", 1000 - 200},
        {"(lamp)", "Lamp", 10000},
        {"STONE_WALL", "Stone-Wall", 10000},
        {"()", "Lamp", SearchText::NoMatch},
        {"lamp", "...", SearchText::NoMatch},
    };
    for (const Case& c : cases) {
        // The candidate carries its name already normalised, while the query goes in raw and is
        // normalised by ScoreMatch.
        const SearchCandidate candidate{{}, c.name, SearchPanel::Normalize(c.name)};
        EXPECT_EQ(SearchPanel::ScoreMatch(c.query, candidate), c.score) << c.query << " / " << c.name;
    }
}

class SearchPanelTest : public PaletteFixture {
protected:
    SearchPanel* Search() const { return palette_.search; }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        for (const auto& r : Search()->ResultRows) out.push_back(r->name());
        return out;
    }
    bool Shown() const { return Search()->ResultsContainer->gameObject()->activeSelf(); }
    // Lists of our own in place of the catalogue's.
    void UseLists(const std::vector<std::vector<std::string>>& names) {
        // The entries share one sprite key because scoring looks only at names.
        for (size_t t = 0; t < names.size(); ++t) {
            auto* list = engine::ScriptableObject::CreateInstance<CategoryItemList>();
            for (const std::string& n : names[t]) {
                ItemListEntry e;
                e.DisplayName = n;
                e.AssetKey = "Sprites/Tiles/Front/Stone";
                list->Add(e);
            }
            Search()->TabLists[t] = list;
        }
        // Clears the remaining tabs, or catalogue items would compete with the test's names for
        // the ten rows.
        for (size_t t = names.size(); t < 5; ++t) Search()->TabLists[t] = nullptr;
        // The panel searches a prepared candidate list, so changed lists have no effect until it
        // is rebuilt.
        Search()->RebuildCandidates();
    }
};

TEST_F(SearchPanelTest, TheTenBestShowAsRowsOrderedByScoreThenLengthThenListOrder) {
    Frame();
    UseLists({{"lamp post", "bb", "street lamp"}, {"aa", "lamp"}, {"b", "c", "d", "e", "f", "g", "h", "i"}});
    // The scores are 10000 for "lamp", 8991 for "lamp post", 8489 for "street lamp", 700 for "aa"
    // and 600 for the rest. Thirteen candidates compete for ten rows, so "h", "i" and "bb" fall
    // off the end.
    Search()->OnQueryChanged("lamp");
    // Then by edit distance: "aa" is 3 from "lamp", the rest 4, shortest names first.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"lamp", "lamp post", "street lamp", "aa", "b", "c", "d", "e", "f", "g"}));
    EXPECT_TRUE(Shown());
    // One character scores every candidate: ten rows.
    Search()->OnQueryChanged("z");
    EXPECT_EQ(Search()->ResultRows.size(), 10u);
    // Equal scores and lengths keep list order: "bb" (first list) before "aa".
    Search()->OnQueryChanged("q");
    // The single letters are one edit away and score 900, while "bb" and "aa" need two and score
    // 800.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"b", "c", "d", "e", "f", "g", "h", "i", "bb", "aa"}));
}

TEST_F(SearchPanelTest, BlanksTheSameTextAndDeletedStringsBehaveAsTheyShould) {
    Frame();
    UseLists({{"Stone", "Stone Wall"}});
    Search()->OnQueryChanged("stone");
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"Stone", "Stone Wall"}));
    // Kept only to compare addresses: the same pointer after the next search shows that the row
    // was reused, not made again.
    const engine::GameObject* first = Search()->ResultRows[0].get();
    // Extra blanks: nothing happens. Another letter case: a new search with the same rows kept.
    Search()->OnQueryChanged("  stone ");
    Search()->OnQueryChanged("STONE");
    EXPECT_EQ(Search()->LastQuery, "STONE");
    EXPECT_EQ(Search()->ResultRows[0].get(), first);
    // Only deleted strings: no row can match, the container hides.
    Search()->OnQueryChanged("(.)");
    EXPECT_TRUE(Search()->ResultRows.empty());
    EXPECT_FALSE(Shown());
    // Brings the rows back, so that the blank query has something to clear.
    Search()->OnQueryChanged("stone");
    Search()->OnQueryChanged("   ");
    EXPECT_TRUE(Search()->ResultRows.empty());
    EXPECT_FALSE(Shown());
    // The query is cut at 64 characters.
    Search()->OnQueryChanged(std::string(80, 'x'));
    EXPECT_EQ(Search()->LastQuery, std::string(64, 'x'));
}

TEST_F(SearchPanelTest, ChoosingARowMakesItsOwnItemCurrentAndEmptiesTheSearch) {
    Frame();
    // Two lines of one name: each row is bound to its own.
    auto* front = engine::ScriptableObject::CreateInstance<CategoryItemList>();
    auto* back = engine::ScriptableObject::CreateInstance<CategoryItemList>();
    ItemListEntry a{"Twin", "Sprites/Tiles/Front/Stone", "", ItemCategory::Front, 7};
    ItemListEntry b{"Twin", "Sprites/Tiles/Back/Stone Wall", "", ItemCategory::Back, 1};
    front->Add(a);
    back->Add(b);
    // Slots 0 and 2 are the Front and Back tabs. Both twins score 10000 at equal length, so list
    // order puts the Back one in the second row.
    Search()->TabLists = {front, nullptr, back, nullptr, nullptr};
    Search()->RebuildCandidates();
    Search()->QueryField->SetText("twin");
    ASSERT_EQ(Search()->ResultRows.size(), 2u);
    // Click aims at the row's screen rectangle, so the new rows get a frame before the press.
    Frame();
    engine::GameObject* second = Search()->ResultRows[1].get();
    Click(second);
    ASSERT_TRUE(placement_->CurrentItem);
    // A choice made by name alone would find the Front twin first.
    EXPECT_EQ(placement_->CurrentItem->category(), ItemCategory::Back);
    EXPECT_EQ(Search()->QueryField->text(), "");
    EXPECT_TRUE(Search()->ResultRows.empty());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Search()->LastQuery, "");
}

TEST_F(SearchPanelTest, TypingIntoTheBoxSearchesAndCountsAsTheDisplaysTyping) {
    Frame();
    // The display watches this very field, which is why typing a search also holds back the
    // editor's shortcuts.
    EXPECT_EQ(tools_.hud->InputField.get(), Search()->QueryField.get());
    // The click gives the field the focus, without which the text event would have no receiver.
    Click(Search()->QueryField->gameObject());
    Queue(engine::InputEvent::TextInput("stone wa"));
    Frame(2);
    EXPECT_TRUE(tools_.hud->IsTyping);
    ASSERT_FALSE(Search()->ResultRows.empty());
    EXPECT_EQ(Search()->ResultRows[0]->name(), "Stone Wall");
}

// Needs display names that stay distinct once normalised: two equal ones would tie at 10000, and
// the later entry would fail the check against its own address.
TEST_F(SearchPanelTest, EveryCatalogueItemIsTheFirstResultOfItsOwnName) {
    Frame();
    for (const auto& list : palette_.lists)
        for (const PaletteEntry& e : list->Entries) {
            Search()->OnQueryChanged(e.DisplayName);
            ASSERT_FALSE(Search()->ResultRows.empty()) << e.DisplayName;
            EXPECT_EQ(Search()->ResultRows[0]->name(), e.DisplayName);
            auto* named = Search()->ResultRows[0]->GetComponent<NamedItemButton>();
            ASSERT_NE(named, nullptr);
            // The loop variable is a reference, so this is the address of the list's own element.
            // With a copy the comparison would always fail.
            EXPECT_EQ(named->Entry.get(), &e);
        }
}

} // namespace
} // namespace mireholt
