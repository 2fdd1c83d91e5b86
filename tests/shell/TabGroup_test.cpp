/*
 * Drives a tab group of three pages and checks which page is active, which button is locked and
 * whether the page change was reported. SelectTab takes a position in the page list, while the
 * button to lock is looked up by the page's name and by position when no name fits. The
 * page-changed callback marks the save controller dirty, so the tests read that flag to learn
 * whether it fired.
 */
#include "shell/TabGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "saves/WorldSaveController.h"

namespace mireholt {
namespace {

// Three pages; their buttons are named after them but listed in another order, with a gap.
class TabGroupTest : public engine::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        auto* go = engine::GameObject::New("Tabs");
        tabs_ = go->AddComponent<TabGroup>();
        // As the editor wires it.
        tabs_->PageChanged = [] { WorldSaveController::MarkDirty(); };
        for (const char* name : {"Items", "Colours", "Notes"}) {
            auto* page = engine::GameObject::New(name);
            // Pages start hidden, so an active page was switched on by the test or by the group.
            page->SetActive(false);
            tabs_->Pages.emplace_back(page->transform());
        }
        // No button shares its position with its page: Items is page 0 but button 1, Colours page
        // 1 but button 2, Notes page 2 but button 0. A lookup by position would lock the wrong
        // one.
        for (const char* name : {"NotesTabButton", "ItemsTabButton", "ColoursTabButton"})
            tabs_->Buttons.emplace_back(engine::GameObject::New(name)->AddComponent<engine::Button>());
        controller_ = engine::GameObject::New("World")->AddComponent<WorldSaveController>();
        controller_->SetReady(true);
    }

    // Which pages are active, and the names of the buttons that cannot be clicked.
    std::vector<bool> ActivePages() const {
        std::vector<bool> out;
        for (const auto& p : tabs_->Pages) out.push_back(p->gameObject()->activeSelf());
        return out;
    }
    std::vector<std::string> LockedButtons() const {
        std::vector<std::string> out;
        // Entries that no longer hold a button are passed over, so the list can be read after one
        // was destroyed.
        for (const auto& b : tabs_->Buttons)
            if (b && !b->interactable()) out.push_back(b->gameObject()->name());
        return out;
    }

    TabGroup* tabs_ = nullptr;
    WorldSaveController* controller_ = nullptr;
};

struct SelectCase {
    const char* name;
    int current;  // CurrentIndex before, with that page shown
    int select;
    int currentAfter;
    std::vector<bool> pagesAfter;
    std::vector<std::string> lockedAfter;
    bool marksDirty;
};

class TabGroupSelect : public TabGroupTest, public testing::WithParamInterface<SelectCase> {};

TEST_P(TabGroupSelect, ShowsThePageAndLocksItsButton) {
    const SelectCase& c = GetParam();
    // The starting state is set by hand, so the one SelectTab below is the change under test.
    tabs_->CurrentIndex = c.current;
    tabs_->Pages[static_cast<size_t>(c.current)]->gameObject()->SetActive(true);
    tabs_->SelectTab(c.select);
    EXPECT_EQ(tabs_->CurrentIndex, c.currentAfter);
    EXPECT_EQ(ActivePages(), c.pagesAfter);
    EXPECT_EQ(LockedButtons(), c.lockedAfter);
    EXPECT_EQ(controller_->IsDirty(), c.marksDirty);
}

// Valid positions are 0 to 2. Selecting -1 or 3 keeps the index and the page yet still locks the
// current page's button, and like selecting the current page again it leaves the controller
// unmarked.
INSTANTIATE_TEST_SUITE_P(
    Table, TabGroupSelect,
    testing::Values(
        SelectCase{"ToAnotherPage", 0, 2, 2, {false, false, true}, {"NotesTabButton"}, true},
        SelectCase{"ByNameNotByPosition", 2, 1, 1, {false, true, false}, {"ColoursTabButton"}, true},
        SelectCase{"TheCurrentPageAgain", 1, 1, 1, {false, true, false}, {"ColoursTabButton"}, false},
        SelectCase{"MinusOne", 0, -1, 0, {true, false, false}, {"ItemsTabButton"}, false},
        SelectCase{"OnePastTheEnd", 2, 3, 2, {false, false, true}, {"NotesTabButton"}, false}),
    [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

TEST_F(TabGroupTest, WithoutANameMatchTheButtonAtTheCurrentPositionIsLocked) {
    // With every button called "Plain" no name fits, so page 1 falls back to button 1.
    for (auto& b : tabs_->Buttons) b->gameObject()->SetName("Plain");
    tabs_->SelectTab(1);
    ASSERT_EQ(tabs_->FindButtonForCurrentTab(), tabs_->Buttons[1].get());
    EXPECT_FALSE(tabs_->Buttons[1]->interactable());
    EXPECT_TRUE(tabs_->Buttons[0]->interactable());
    EXPECT_TRUE(tabs_->Buttons[2]->interactable());
}

TEST_F(TabGroupTest, MissingPagesAndButtonsAreSkipped) {
    // The destroyed objects keep their places in both lists, so the positions used below do not
    // shift.
    engine::Object::DestroyImmediate(tabs_->Pages[1]->gameObject());
    engine::Object::DestroyImmediate(tabs_->Buttons[0]->gameObject());
    tabs_->SelectTab(1);
    EXPECT_EQ(tabs_->CurrentIndex, 1) << "the index moves even though its page is gone";
    EXPECT_FALSE(tabs_->Pages[0]->gameObject()->activeSelf());
    EXPECT_EQ(tabs_->FindButtonForCurrentTab(), nullptr);
    // No button is found for a missing page, so position 1 is the locked one.
    EXPECT_FALSE(tabs_->Buttons[1]->interactable());
    // Button 2 was made for the destroyed page, but with the page's name gone nothing leads to it.
    EXPECT_TRUE(tabs_->Buttons[2]->interactable());
}

TEST_F(TabGroupTest, AClickedButtonIsTheLockedOneWhateverThePage) {
    // The lock follows the button passed in, here the last in the list, although no page was
    // selected before.
    tabs_->OnTabButtonClicked(tabs_->Buttons[2].get());
    EXPECT_EQ(LockedButtons(), std::vector<std::string>{"ColoursTabButton"});
}

} // namespace
} // namespace mireholt
